#include "alerts/morse.hpp"

namespace orva {

namespace {

constexpr double kMorseHz = 800;
constexpr double kSilenceHz = 0;
constexpr double kDotTicks = 0.5;
// Five dots long rather than the usual three.
constexpr double kDashTicks = 2.5;
constexpr double kGapTicks = 0.5;

}  // namespace

void play_morse(Console& console, std::string_view rendering) {
    for (const char element : rendering) {
        if (element == '.') {
            console.play_tone(kMorseHz, kDotTicks);
        } else if (element == '-') {
            console.play_tone(kMorseHz, kDashTicks);
        } else if (element == ' ') {
            console.play_tone(kSilenceHz, kGapTicks);
        }
    }
}

}  // namespace orva
