#include "alerts/klaxon.hpp"

namespace orva {

void sound_klaxon(Console& console) {
    constexpr int kCycles = 7;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        console.play_tone(987, 2);
        console.play_tone(329, 7);
    }
}

}  // namespace orva
