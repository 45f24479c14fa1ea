#pragma once

#include "console/console.hpp"

namespace orva {

inline constexpr int kSirenTonesPerSweep = 33;
inline constexpr double kSirenToneTicks = 0.3;

// Tone k of a sweep: up from 130 Hz to 770 Hz and back down to 150 Hz in steps of 40.
constexpr int siren_sweep_hz(int k) {
    const int from_top = 650 - 40 * k;
    return 780 - (from_top < 0 ? -from_top : from_top);
}

// The DX alert: rising and falling sweeps for about four seconds.
void sound_siren(Console& console);

}  // namespace orva
