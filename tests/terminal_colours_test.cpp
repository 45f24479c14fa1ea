/*
 * Checks the table that maps the 16 CGA colours to xterm entries in two ways: against a fixed
 * list, and by a search proving that no entry from 16 to 255 lies closer in RGB.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/terminal/terminal_colours.hpp"

namespace orva {
namespace {

// xterm's own 256-colour table, written out as its documentation gives it.
Rgb xterm_entry(int entry) {
    // Callers must pass 16 to 255: a lower entry would index the levels below zero. The grey ramp
    // runs from 8 at 232 to 238 at 255.
    if (entry >= 232) {
        const int grey = 8 + 10 * (entry - 232);
        return {static_cast<std::uint8_t>(grey), static_cast<std::uint8_t>(grey),
                static_cast<std::uint8_t>(grey)};
    }
    const int levels[] = {0, 0x5f, 0x87, 0xaf, 0xd7, 0xff};
    // Base-6 digits, red first: entry 130 gives 114, so levels 3, 1, 0 and the colour AF5F00.
    const int cube = entry - 16;
    return {static_cast<std::uint8_t>(levels[cube / 36]),
            static_cast<std::uint8_t>(levels[cube / 6 % 6]),
            static_cast<std::uint8_t>(levels[cube % 6])};
}

TEST(TerminalColours, EachCgaColourIsItsNearestXtermEntry) {
    // Grey 7 (AAAAAA) is nearest to 248 and grey 8 (555555) to 240, not 145 and 59.
    constexpr std::array<short, 16> kExpected = {16,  19, 34, 37, 124, 127, 130, 248,
                                                 240, 63, 83, 87, 203, 207, 227, 231};
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(kXterm256Colours[i], kExpected[i]) << "CGA colour " << i;
        const Rgb cga = kCgaPalette[i];
        // Squared distance keeps the order without a root: AAAAAA is 12 from entry 248 (A8A8A8)
        // but 75 from 145 (AFAFAF).
        const auto distance = [&](int entry) {
            const Rgb x = xterm_entry(entry);
            return (x.red - cga.red) * (x.red - cga.red) +
                   (x.green - cga.green) * (x.green - cga.green) +
                   (x.blue - cga.blue) * (x.blue - cga.blue);
        };
        // A tie passes here, so the fixed list alone decides between equally near entries.
        for (int entry = 16; entry < 256; ++entry)
            EXPECT_LE(distance(kXterm256Colours[i]), distance(entry))
                << "CGA colour " << i << " is nearer to entry " << entry;
    }
}

}  // namespace
}  // namespace orva
