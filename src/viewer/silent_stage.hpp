#pragma once

#include <optional>
#include <string>

#include "console/platform.hpp"

namespace orva {

// The tour's two clocks as a run hands over to the front end: the run goes on from them.
struct TourClocks {
    std::optional<Micros> monotonic;
    std::optional<Micros> utc;
};

// A way of taking the tour forward without a screen or a sound, up to where it goes live: each
// call answers as the tour's machine would, or with nothing once this stage has run its course.
class SilentStage {
  public:
    virtual ~SilentStage() = default;
    virtual std::optional<Micros> monotonic_now() = 0;
    virtual std::optional<Micros> utc_now() = 0;
    virtual std::optional<std::string> read_key() = 0;
    // False: the tour waits for a key this stage has not got.
    virtual bool wait_for_key() = 0;
    virtual void sleep_until(Micros deadline) = 0;
    // Where the tour's clocks stand as the stage ends (`last` the last readings the tour took).
    virtual TourClocks clocks_at_end(const TourClocks& last) = 0;
};

}  // namespace orva
