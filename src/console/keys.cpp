/*
 * Turns key numbers, letters and script names into the strings the program reads as keys.
 * key_from_name tries a single character first, then the table of names, then F with digits, then
 * ALT- with one character, handing the last two to function_key and alt_key. A name that fits none
 * of these gives nullopt.
 */
#include "console/keys.hpp"

#include <array>
#include <cctype>
#include <utility>

#include "console/letter_case.hpp"

namespace orva {

std::optional<std::string> function_key(int number) {
    // F1 to F10 have consecutive scan codes, so 10 gives 59 + 9 = 68; F11 and F12 lie apart from
    // them.
    if (number >= 1 && number <= 10)
        return extended_key(static_cast<std::uint8_t>(scan::kF1 + number - 1));
    if (number == 11) return extended_key(scan::kF11);
    if (number == 12) return extended_key(scan::kF12);
    return std::nullopt;
}

std::optional<std::string> alt_key(char letter) {
    // Scan codes of the letter keys, by keyboard row.
    static constexpr std::array<std::uint8_t, 26> kLetterScanCodes = {
        30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A..M
        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N..Z
    };
    const int upper = std::toupper(static_cast<unsigned char>(letter));
    if (upper < 'A' || upper > 'Z') return std::nullopt;
    // The table runs in alphabetical order: 'b' becomes 'B', index 1, scan code 48.
    return extended_key(kLetterScanCodes[static_cast<std::size_t>(upper - 'A')]);
}

std::optional<std::string> key_from_name(std::string_view name) {
    // A single character is a key of its own, so "a" and "A" stay apart; names go by any case.
    if (name.size() == 1) return std::string(name);
    // A positive code is the character itself; a negative one is a scan code with its sign
    // flipped, which the loop turns back for extended_key.
    static constexpr std::array<std::pair<std::string_view, int>, 16> kNamed = {{
        {"ESC", 27},
        {"ENTER", 13},
        {"SPACE", ' '},
        {"TAB", 9},
        {"BKSP", 8},
        {"COMMA", ','},
        {"UP", -scan::kUp},
        {"DOWN", -scan::kDown},
        {"LEFT", -scan::kLeft},
        {"RIGHT", -scan::kRight},
        {"PGUP", -scan::kPageUp},
        {"PGDN", -scan::kPageDown},
        {"HOME", -scan::kHome},
        {"END", -scan::kEnd},
        {"INS", -scan::kInsert},
        {"DEL", -scan::kDelete},
    }};
    for (const auto& [key_name, code] : kNamed) {
        if (!same_ignoring_case(name, key_name)) continue;
        if (code > 0) return std::string(1, static_cast<char>(code));
        return extended_key(static_cast<std::uint8_t>(-code));
    }
    // "F12" gives number 12; a number out of range, as in "F0" or "F13", gets nullopt from
    // function_key.
    if (name.size() >= 2 && name.size() <= 3 && (name[0] == 'F' || name[0] == 'f')) {
        int number = 0;
        for (char digit : name.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(digit))) return std::nullopt;
            number = number * 10 + (digit - '0');
        }
        return function_key(number);
    }
    if (name.size() == 5 && same_ignoring_case(name.substr(0, 4), "ALT-")) return alt_key(name[4]);
    return std::nullopt;
}

}  // namespace orva
