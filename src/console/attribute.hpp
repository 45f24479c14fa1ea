#pragma once

#include <cstdint>
#include <optional>

namespace orva {

// A cell's attribute byte: bits 0..3 foreground colour, 4..6 background colour, 7 blinking.
inline constexpr std::uint8_t make_attribute(int foreground, int background, bool blink) {
    return static_cast<std::uint8_t>((blink ? 0x80 : 0) | ((background & 0x07) << 4) |
                                     (foreground & 0x0F));
}
// The attribute byte of set_color's colour numbers: foreground 16..31 blinks, background 8..15
// shows as 0..7.
inline constexpr std::uint8_t attribute_of_colours(int foreground, int background) {
    return make_attribute(foreground % 16, background % 8, foreground >= 16);
}
// Whether set_color takes the colours: foreground 0..31, background 0..15; a left-out one is.
inline constexpr bool colours_in_range(std::optional<int> foreground,
                                       std::optional<int> background) {
    return (!foreground || (*foreground >= 0 && *foreground <= 31)) &&
           (!background || (*background >= 0 && *background <= 15));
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
