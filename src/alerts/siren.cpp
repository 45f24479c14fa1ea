#include "alerts/siren.hpp"

#include <cstdlib>

namespace orva {

namespace {

constexpr float kSirenSeconds = 4;
constexpr int kTonesPerSweep = 33;
constexpr double kSweepToneTicks = 0.3;

// Up from 130 Hz to 770 Hz and back down to 150 Hz in steps of 40.
void play_sweep(Console& console) {
    for (int k = 0; k < kTonesPerSweep; ++k)
        console.play_tone(780 - std::abs(650 - 40 * k), kSweepToneTicks);
}

}  // namespace

void sound_siren(Console& console) {
    const float start = console.seconds_since_midnight();
    // Tested only before each sweep, so the siren always ends on a whole sweep.
    while (elapsed_seconds(start, console.seconds_since_midnight()) < kSirenSeconds)
        play_sweep(console);
}

}  // namespace orva
