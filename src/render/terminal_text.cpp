/*
 * Turns a text page into UTF-8 with SGR colour sequences. terminal_text walks the cells and asks
 * attribute_sgr for a sequence where the attribute changes; that joins a foreground and a
 * background part from colour_sequence.
 */
#include "render/terminal_text.hpp"

#include <array>

#include "console/cga_palette.hpp"
#include "console/cp437.hpp"
#include "platform/terminal/terminal_colours.hpp"

namespace orva {
namespace {

// Returns only the parameters, such as "38;5;n", without the escape prefix or the final "m".
std::string colour_sequence(int colour, bool foreground, ColourDepth depth) {
    const auto index = static_cast<std::size_t>(colour);
    switch (depth) {
        case ColourDepth::kTrueColour: {
            const Rgb rgb = kCgaPalette[index];
            return std::string(foreground ? "38" : "48") + ";2;" + std::to_string(rgb.red) + ";" +
                   std::to_string(rgb.green) + ";" + std::to_string(rgb.blue);
        }
        case ColourDepth::k256:
            return std::string(foreground ? "38" : "48") + ";5;" +
                   std::to_string(kXterm256Colours[index]);
        case ColourDepth::k16:
            break;
    }
    // Foreground 12 gives 90 plus table entry 4, foreground 4 gives 30 plus the same entry.
    // Backgrounds use base 40 whatever the colour.
    const int base = foreground ? (colour >= 8 ? 90 : 30) : 40;
    return std::to_string(base + kAnsiColourNumbers[index % 8]);
}

}  // namespace

std::string attribute_sgr(std::uint8_t attribute, ColourDepth depth) {
    // The leading 0 clears earlier blinking, since 5 is added only for cells that blink.
    return "\x1b[0;" + colour_sequence(foreground_of(attribute), true, depth) + ";" +
           colour_sequence(background_of(attribute), false, depth) +
           (blinks(attribute) ? ";5m" : "m");
}

std::string terminal_text(const ScreenPage& page, ColourDepth depth) {
    std::string out;
    for (int row = 1; row <= kRows; ++row) {
        // No byte equals -1, so each row's first cell sends its colours again after the reset that
        // ended the row before.
        int previous = -1;
        for (int column = 1; column <= kColumns; ++column) {
            const std::size_t cell = cell_offset(row, column);
            const std::uint8_t attribute = page[cell + 1];
            if (attribute != previous) {
                out += attribute_sgr(attribute, depth);
                previous = attribute;
            }
            // Every code has a printable glyph (code 0 a blank), so nothing acts on the terminal.
            out += cp437_to_utf8(page[cell]);
        }
        out += "\x1b[0m\n";
    }
    return out;
}

}  // namespace orva
