#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orva {

// Keys as the program reads them: an ordinary key is one character, an extended key (function,
// cursor and Alt keys) is two: NUL followed by the PC keyboard scan code.
inline constexpr char kEscKey = 27;
inline constexpr char kEnterKey = 13;

inline std::string extended_key(std::uint8_t scan_code) {
    return std::string{'\0', static_cast<char>(scan_code)};
}

// Scan codes of the extended keys the front ends produce.
namespace scan {
inline constexpr std::uint8_t kF1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;
}  // namespace scan

// F1..F12 as extended keys; number outside 1..12 gives nullopt.
std::optional<std::string> function_key(int number);

// Alt with a letter (either case) as an extended key; nullopt for anything but a letter.
std::optional<std::string> alt_key(char letter);

// A key named the way scripts name keys: a single character types itself; ESC, ENTER, SPACE, TAB,
// BKSP, F1..F12, UP, DOWN, LEFT, RIGHT, PGUP, PGDN, HOME, END, INS, DEL, ALT-x and COMMA, in any
// letter case.
std::optional<std::string> key_from_name(std::string_view name);

}  // namespace orva
