#pragma once

#include <cstddef>

#include "platform/headless/headless_platform.hpp"
#include "viewer/silent_stage.hpp"

namespace orva {

// Types the guided path's first keys on the headless platform's virtual clock, as the replay
// does, so that the tour reaches a pause along the path exactly as the replay shows it.
class PathFastForward final : public SilentStage {
  public:
    // `keys`: how many of the path's keys; `utc_start`: the UTC clock as the tour starts.
    PathFastForward(std::size_t keys, Micros utc_start);

    std::optional<Micros> monotonic_now() override { return machine_.monotonic_now(); }
    std::optional<Micros> utc_now() override { return machine_.utc_now(); }
    std::optional<std::string> read_key() override { return machine_.read_key(); }
    bool wait_for_key() override;
    void sleep_until(Micros deadline) override { machine_.sleep_until(deadline); }
    TourClocks clocks_at_end(const TourClocks& last) override;

  private:
    HeadlessPlatform machine_;
};

}  // namespace orva
