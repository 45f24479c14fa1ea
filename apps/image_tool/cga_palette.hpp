#pragma once

#include <array>
#include <cstdint>

namespace orva {

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
};

// The 16 colours of the CGA text palette, indexed by the attribute's colour number.
inline constexpr std::array<Rgb, 16> kCgaPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// The parts of an attribute byte: bits 0..3 foreground, 4..6 background, 7 blinking.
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
