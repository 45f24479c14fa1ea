#pragma once

#include <array>
#include <cstdlib>

#include "console/cga_palette.hpp"

namespace orva {

namespace terminal_colours_detail {

// Channel level of an xterm 256-colour entry: 16..231 a 6 x 6 x 6 cube, 232..255 a grey ramp.
constexpr Rgb xterm_rgb(int entry) {
    if (entry >= 232) {
        const auto grey = static_cast<std::uint8_t>(8 + 10 * (entry - 232));
        return {grey, grey, grey};
    }
    constexpr std::array<std::uint8_t, 6> kLevels = {0, 95, 135, 175, 215, 255};
    const int cube = entry - 16;
    return {kLevels[static_cast<std::size_t>(cube / 36)],
            kLevels[static_cast<std::size_t>(cube / 6 % 6)],
            kLevels[static_cast<std::size_t>(cube % 6)]};
}

constexpr int distance(const Rgb& a, const Rgb& b) {
    const auto square = [](int d) { return d * d; };
    return square(a.red - b.red) + square(a.green - b.green) + square(a.blue - b.blue);
}

// The xterm entry (16..255: the first 16 are themable) nearest to a colour.
constexpr short nearest_xterm(const Rgb& colour) {
    int best = 16;
    for (int entry = 17; entry < 256; ++entry)
        if (distance(xterm_rgb(entry), colour) < distance(xterm_rgb(best), colour)) best = entry;
    return static_cast<short>(best);
}

constexpr std::array<short, 16> nearest_xterm_colours() {
    std::array<short, 16> entries{};
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = nearest_xterm(kCgaPalette[i]);
    return entries;
}

}  // namespace terminal_colours_detail

// The CGA colours as their nearest xterm 256-colour entries, for every front end that writes
// 256-colour output (the terminal, the image tool's text view).
inline constexpr std::array<short, 16> kXterm256Colours =
    terminal_colours_detail::nearest_xterm_colours();

// ANSI colour numbers of CGA colours 0..7: the two palettes order red and blue differently.
inline constexpr std::array<short, 8> kAnsiColourNumbers = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace orva
