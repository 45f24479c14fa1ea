/*
 * Turns a Morse rendering into speaker tones and, the other way round, finds the character for a
 * run of elements. The two share no state: the table serves only the lookup.
 */
#include "alerts/morse.hpp"

#include <array>
#include <utility>

namespace orva {

namespace {

constexpr double kMorseHz = 800;
constexpr double kSilenceHz = 0;
constexpr double kDotTicks = 0.5;
// Five dots long rather than the usual three.
constexpr double kDashTicks = 2.5;
constexpr double kGapTicks = 0.5;

constexpr std::array<std::pair<char, std::string_view>, 36> kMorseCode = {{
    {'A', ".-"},    {'B', "-..."},  {'C', "-.-."},  {'D', "-.."},   {'E', "."},     {'F', "..-."},
    {'G', "--."},   {'H', "...."},  {'I', ".."},    {'J', ".---"},  {'K', "-.-"},   {'L', ".-.."},
    {'M', "--"},    {'N', "-."},    {'O', "---"},   {'P', ".--."},  {'Q', "--.-"},  {'R', ".-."},
    {'S', "..."},   {'T', "-"},     {'U', "..-"},   {'V', "...-"},  {'W', ".--"},   {'X', "-..-"},
    {'Y', "-.--"},  {'Z', "--.."},  {'0', "-----"}, {'1', ".----"}, {'2', "..---"}, {'3', "...--"},
    {'4', "....-"}, {'5', "....."}, {'6', "-...."}, {'7', "--..."}, {'8', "---.."}, {'9', "----."},
}};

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

char morse_character(std::string_view elements) {
    for (const auto& [character, code] : kMorseCode)
        if (code == elements) return character;
    // An empty run ends here too, since no table entry is empty.
    return '?';
}

}  // namespace orva
