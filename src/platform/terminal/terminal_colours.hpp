#pragma once

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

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

// The status line's grey on the 256-colour terminal: quieter than the screen's light grey, and
// still 5.3 : 1 on black (the darker CGA grey gives 3 : 1). With 16 or 8 colours it is the
// palette's white (ANSI 7), the only grey every palette keeps far enough from black.
inline constexpr short kStatusXterm256 = 244;
inline constexpr short kBlackXterm256 = 16;

// How a terminal is given the PC's colours.
enum class TerminalColours {
    kNone,     // none: bright as bold, any background as reverse
    kEight,    // the eight ANSI colours, bright foregrounds as bold
    kSixteen,  // the sixteen of the terminal's palette: bright foregrounds as SGR 90..97
    k256,      // the nearest entries of the xterm 256-colour cube and grey ramp
};

// What is known of a terminal's colours when it is taken.
struct ColourFacts {
    int terminfo_colours = 0;
    std::string_view term;       // TERM
    std::string_view colorterm;  // COLORTERM
    // The terminal's answer to the device attributes query: how many came, and the first number.
    bool answered = false;
    std::optional<int> device_class;
    bool palette_256 = false;              // it told the colour of palette entry 255
    std::optional<TerminalColours> asked;  // --colours
};

// The most colours the terminal shows for sure: what --colours asks; else 256 where terminfo,
// COLORTERM (24-bit terminals all have the 256) or the palette's answer say so; else 16 where
// terminfo says so, or where it says 8 but the terminal answered as a VT220 or later (as xterm-like
// terminals do) or answered at all with a TERM of a family that has them; else what terminfo says.
TerminalColours choose_colours(const ColourFacts& facts);

// The SGR parameters (between ESC [ and m) that set a cell's colours afresh: foreground and
// background of the attribute byte; its blink bit is not sent (the program blinks by itself).
// Empty for kNone, whose cells are drawn with terminfo's bold and reverse.
std::string colour_parameters(std::uint8_t attribute, TerminalColours colours);

// The SGR parameters of the status line.
std::string status_parameters(TerminalColours colours);

}  // namespace orva
