#pragma once

#include <ctime>

#include "console/platform.hpp"

namespace orva {

inline Micros clock_micros(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<Micros>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1'000;
}

// The host's monotonic clock, shared by the key waits and the speaker.
inline Micros monotonic_micros() {
    return clock_micros(CLOCK_MONOTONIC);
}

}  // namespace orva
