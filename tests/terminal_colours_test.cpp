/*
 * Checks how a terminal's colour depth is chosen and how CGA attributes become the parameters of
 * its colour sequences. The table of 256-colour entries is held against xterm's palette,
 * recomputed here, by squared distance. The choice is then tried on combinations of terminfo,
 * environment, terminal answers and the user's own wish, and the resulting depth decides the form
 * of the parameters. The recomputed palette also serves the last test, which measures the contrast
 * of the status line.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "platform/terminal/terminal_colours.hpp"

namespace orva {
namespace {

// xterm's own 256-colour table, written out as its documentation gives it.
Rgb xterm_entry(int entry) {
    // The last 24 entries are a grey ramp from 8 to 238 in steps of 10; entry 240 is 8 + 10 * 8 =
    // 88. Callers must pass 16 to 255, since a lower entry would give a negative index into the
    // levels below.
    if (entry >= 232) {
        const int grey = 8 + 10 * (entry - 232);
        return {static_cast<std::uint8_t>(grey), static_cast<std::uint8_t>(grey),
                static_cast<std::uint8_t>(grey)};
    }
    const int levels[] = {0, 0x5f, 0x87, 0xaf, 0xd7, 0xff};
    // The offset is a three-digit number in base 6, red first and blue last. Entry 130 gives 114,
    // digits 3, 1, 0, hence AF5F00.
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
        // Squared distance is enough, as only the order matters. For CGA grey 7, entry 248
        // (A8A8A8) gives 3 * 4 = 12 and entry 145 (AFAFAF) gives 3 * 25 = 75.
        const auto distance = [&](int entry) {
            const Rgb x = xterm_entry(entry);
            return (x.red - cga.red) * (x.red - cga.red) +
                   (x.green - cga.green) * (x.green - cga.green) +
                   (x.blue - cga.blue) * (x.blue - cga.blue);
        };
        // Starts at 16 because users and themes commonly change the first sixteen entries, so
        // their colours can't be relied on.
        for (int entry = 16; entry < 256; ++entry)
            EXPECT_LE(distance(kXterm256Colours[i]), distance(entry))
                << "CGA colour " << i << " is nearer to entry " << entry;
    }
}

TEST(TerminalColours, TheChoiceFollowsWhatTheTerminalSays) {
    using enum TerminalColours;
    struct Case {
        const char* what;
        int terminfo;
        const char* term;
        const char* colorterm;
        int answers;
        int device_class;  // 0: none given
        bool palette_256;
        std::optional<TerminalColours> asked;
        TerminalColours expected;
    };
    // The rows fix which fact wins. With terminfo at 8, COLORTERM or the palette answer raises the
    // choice to 256; failing those, class 62 gives sixteen under an unknown name, while class 1 or
    // 6 needs a known family name too. A family name with no answer stays at eight, and terminfo's
    // 0 outweighs even truecolor.
    const Case cases[] = {
        {"terminfo's 256", 256, "xterm-256color", "", 0, 0, false, {}, k256},
        {"terminfo's 16", 16, "xterm-16color", "", 0, 0, false, {}, kSixteen},
        {"a 24-bit terminal has the 256", 8, "xterm", "truecolor", 1, 65, false, {}, k256},
        {"COLORTERM=24bit", 8, "xterm", "24bit", 0, 0, false, {}, k256},
        {"the palette's 256th entry answered", 8, "xterm", "", 2, 64, true, {}, k256},
        {"xterm without its 256 (a VT420)", 8, "xterm", "", 2, 64, false, {}, kSixteen},
        {"a VT220-class answer, any name", 8, "ansi", "", 1, 62, false, {}, kSixteen},
        {"tmux as screen (a VT100 answer)", 8, "screen", "", 1, 1, false, {}, kSixteen},
        {"the Linux console (a VT102 answer)", 8, "linux", "", 1, 6, false, {}, kSixteen},
        {"PuTTY as xterm", 8, "xterm", "", 1, 6, false, {}, kSixteen},
        {"a family name without an answer", 8, "xterm", "", 0, 0, false, {}, kEight},
        {"an answer from an unknown family", 8, "ansi", "", 1, 1, false, {}, kEight},
        {"a terminal without colours", 0, "vt100", "truecolor", 1, 64, true, {}, kNone},
        {"--colours 8", 256, "xterm-256color", "", 0, 0, false, kEight, kEight},
        {"--colours 16", 8, "xterm", "", 0, 0, false, kSixteen, kSixteen},
        {"--colours 256", 8, "xterm", "", 0, 0, false, k256, k256},
    };
    for (const Case& c : cases) {
        ColourFacts facts;
        facts.terminfo_colours = c.terminfo;
        facts.term = c.term;
        facts.colorterm = c.colorterm;
        facts.answered = c.answers > 0;
        // Left empty for 0, so that a missing answer does not look like a device class.
        if (c.device_class != 0) facts.device_class = c.device_class;
        facts.palette_256 = c.palette_256;
        facts.asked = c.asked;
        EXPECT_EQ(choose_colours(facts), c.expected) << c.what;
    }
}

// The leading 0 resets earlier attributes, so bold from one cell does not leak into the next.
TEST(TerminalColours, BrightIsBoldOnlyWithEightColours) {
    using enum TerminalColours;
    const std::uint8_t yellow_on_blue = make_attribute(14, 1, true);  // blinking: not sent
    const std::uint8_t brown_on_blue = make_attribute(6, 1, false);
    // CGA and ANSI swap the red and blue bits: CGA 6 becomes ANSI 3 and CGA 1 becomes ANSI 4.
    // Yellow, 14, is the bright form of 6, so it is 93 with sixteen colours and 33 plus bold with
    // eight. With 256 the numbers come from the table: entries 227 and 19.
    EXPECT_EQ(colour_parameters(yellow_on_blue, k256), "0;38;5;227;48;5;19");
    EXPECT_EQ(colour_parameters(yellow_on_blue, kSixteen), "0;93;44");
    EXPECT_EQ(colour_parameters(brown_on_blue, kSixteen), "0;33;44");
    EXPECT_EQ(colour_parameters(yellow_on_blue, kEight), "0;33;44;1");
    EXPECT_EQ(colour_parameters(brown_on_blue, kEight), "0;33;44");
    EXPECT_EQ(colour_parameters(make_attribute(8, 0, false), kSixteen), "0;90;40");
    EXPECT_EQ(colour_parameters(yellow_on_blue, kNone), "");
}

// WCAG's relative luminance and contrast ratio.
double luminance(const Rgb& colour) {
    // Turns a gamma-coded level into linear light, which the weights below require; dividing by
    // 255.0 keeps the fraction.
    const auto channel = [](std::uint8_t level) {
        const double c = level / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red) + 0.7152 * channel(colour.green) +
           0.0722 * channel(colour.blue);
}
double contrast(const Rgb& a, const Rgb& b) {
    const double la = luminance(a), lb = luminance(b);
    // Lighter over darker, so the order of arguments does not matter. The 0.05 keeps black from
    // dividing by zero; white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(TerminalColours, TheStatusLineReadsAtFourAndAHalfToOneInEveryDepth) {
    EXPECT_EQ(status_parameters(TerminalColours::k256), "0;38;5;244;48;5;16");
    // Entry 244 is grey 128, with a luminance of about 0.216, so on black it reads at about 0.266
    // / 0.05 = 5.3.
    EXPECT_GE(contrast(xterm_entry(kStatusXterm256), xterm_entry(kBlackXterm256)), 4.5);
    // With 16 or 8 colours: the palette's white (ANSI 7) on its black, in the palettes of the
    // common terminals.
    EXPECT_EQ(status_parameters(TerminalColours::kSixteen), "0;37;40");
    EXPECT_EQ(status_parameters(TerminalColours::kEight), "0;37;40");
    struct Palette {
        const char* name;
        Rgb black, white;
    };
    // Parameters 37 and 40 only name palette slots and each terminal picks the real colours, so
    // the ratio has to be checked palette by palette.
    const Palette palettes[] = {
        {"xterm", {0, 0, 0}, {0xE5, 0xE5, 0xE5}},
        {"VTE (Tango)", {0x2E, 0x34, 0x36}, {0xD3, 0xD7, 0xCF}},
        {"Linux console, PuTTY", {0, 0, 0}, {0xAA, 0xAA, 0xAA}},
        {"Konsole", {0, 0, 0}, {0xB2, 0xB2, 0xB2}},
        {"rxvt", {0, 0, 0}, {0xFA, 0xEB, 0xD7}},
        {"tmux and screen through a VGA palette", {0, 0, 0}, {0xC0, 0xC0, 0xC0}},
    };
    // Tango's black is not pure, which raises the divisor above 0.05 and lowers the ratio, yet it
    // still comes to about 8.7.
    for (const Palette& palette : palettes)
        EXPECT_GE(contrast(palette.white, palette.black), 4.5) << palette.name;
    // The grey it replaces read at about 3 : 1.
    EXPECT_LT(contrast(xterm_entry(240), xterm_entry(16)), 3.5);
}

}  // namespace
}  // namespace orva
