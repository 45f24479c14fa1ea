#pragma once

#include <cstdint>

namespace orva {

// A cell's attribute byte: bits 0..3 foreground colour, 4..6 background colour, 7 blinking.
inline constexpr std::uint8_t make_attribute(int foreground, int background, bool blink) {
    return static_cast<std::uint8_t>((blink ? 0x80 : 0) | ((background & 0x07) << 4) |
                                     (foreground & 0x0F));
}
inline constexpr int foreground_of(std::uint8_t attribute) {
    return attribute & 0x0F;
}
inline constexpr int background_of(std::uint8_t attribute) {
    return (attribute >> 4) & 0x07;
}
inline constexpr bool blinks(std::uint8_t attribute) {
    return (attribute & 0x80) != 0;
}

}  // namespace orva
