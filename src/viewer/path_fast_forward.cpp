/*
 * Turns a number of keys into a script for a headless machine, which then serves the tour's
 * clocks, keys and sleeps until the script is spent.
 */
#include "viewer/path_fast_forward.hpp"

#include <vector>

#include "console/keys.hpp"
#include "tour/guided_path.hpp"

namespace orva {
namespace {

std::vector<ScriptedKey> path_script(std::size_t keys) {
    std::vector<ScriptedKey> script;
    for (std::size_t i = 0; i < keys && i < kGuidedPath.size(); ++i)
        script.push_back({key_from_name(kGuidedPath[i]->path_key).value()});
    return script;
}

}  // namespace

PathFastForward::PathFastForward(std::size_t keys, Micros utc_start)
    : machine_(utc_start, path_script(keys)) {
    // Nothing of the way there is kept.
    machine_.send_key_screens_to(
        [](std::size_t, std::span<const std::uint8_t, kPageShownBytes>) {});
}

// False once the script is spent, without waiting on the machine.
bool PathFastForward::wait_for_key() {
    if (!machine_.keys_left()) return false;
    machine_.wait_for_key();
    return true;
}

// The machine has clocks of its own, so the last readings passed in are not needed.
TourClocks PathFastForward::clocks_at_end(const TourClocks&) {
    return {machine_.monotonic_now(), machine_.utc_now()};
}

}  // namespace orva
