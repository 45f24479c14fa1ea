#pragma once

#include <functional>
#include <string>

#include "console/platform.hpp"

namespace orva {

// The live side of the viewer: the machine the tour runs on, which also lets the viewer hear keys
// before the tour does, wait for a key with a time limit, show a status line and turn the sound
// off.
class FrontEnd : public Platform {
  public:
    // Sees every key before the tour: true keeps it from the tour and ends the wait in progress.
    using KeyFilter = std::function<bool(const std::string& key)>;

    virtual void wait_for_key_until(Micros deadline) = 0;
    virtual void set_key_filter(KeyFilter filter) = 0;
    // A line of code-page-437 text beside the screen, where there is room for one.
    virtual void set_status(std::string text) = 0;
    virtual void set_muted(bool muted) = 0;
    // Why no tone can sound, or empty while tones can.
    virtual std::string sound_problem() const = 0;
};

}  // namespace orva
