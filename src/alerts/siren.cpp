#include "alerts/siren.hpp"

namespace orva {

namespace {

constexpr float kSirenSeconds = 4;

void play_sweep(Console& console) {
    for (int k = 0; k < kSirenTonesPerSweep; ++k)
        console.play_tone(siren_sweep_hz(k), kSirenToneTicks);
}

}  // namespace

void sound_siren(Console& console) {
    const float start = console.seconds_since_midnight();
    // Tested only before each sweep, so the siren always ends on a whole sweep.
    while (elapsed_seconds(start, console.seconds_since_midnight()) < kSirenSeconds)
        play_sweep(console);
}

}  // namespace orva
