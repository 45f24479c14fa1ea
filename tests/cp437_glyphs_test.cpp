/*
 * Checks the glyph constants against the code page 437 decoder, and the joining of glyphs and
 * literals into one text. The first test sends each constant through cp437_to_unicode and compares
 * the character that comes back with the one written beside it. The second compares glyph_text
 * results with bytes written out by hand.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "console/cp437.hpp"

namespace orva {
namespace {

// Each name stands for the code whose glyph it says.
TEST(Cp437Glyphs, NamesShowTheirGlyphs) {
    struct Case {
        char code;
        char32_t shown;
    };
    const Case cases[] = {
        {glyph::kDoubleTopLeft, U'╔'},
        {glyph::kDoubleTopRight, U'╗'},
        {glyph::kDoubleBottomLeft, U'╚'},
        {glyph::kDoubleBottomRight, U'╝'},
        {glyph::kDoubleRule, U'═'},
        {glyph::kDoubleSide, U'║'},
        {glyph::kSingleTopLeft, U'┌'},
        {glyph::kSingleTopRight, U'┐'},
        {glyph::kSingleBottomLeft, U'└'},
        {glyph::kSingleBottomRight, U'┘'},
        {glyph::kSingleRule, U'─'},
        {glyph::kSingleSide, U'│'},
        {glyph::kDoubleRuleTopLeft, U'╒'},
        {glyph::kDoubleRuleTopRight, U'╕'},
        {glyph::kDoubleRuleBottomLeft, U'╘'},
        {glyph::kDoubleRuleBottomRight, U'╛'},
        {glyph::kFullBlock, U'█'},
        {glyph::kLowerHalf, U'▄'},
        {glyph::kUpperHalf, U'▀'},
        {glyph::kLightShade, U'░'},
        {glyph::kMediumShade, U'▒'},
        {glyph::kDarkShade, U'▓'},
        {glyph::kThickBar, U'▬'},
        {glyph::kUpArrow, U'↑'},
        {glyph::kDownArrow, U'↓'},
        {glyph::kRightArrow, U'→'},
        {glyph::kLeftArrow, U'←'},
        {glyph::kRightPointer, U'►'},
        {glyph::kLeftPointer, U'◄'},
        {glyph::kSun, U'☼'},
        {glyph::kCheckMark, U'√'},
        {glyph::kDegree, U'°'},
        {glyph::kYen, U'¥'},
    };
    // Plain char may be signed, so kDegree, 0xF8, could otherwise widen to -8 instead of 248. The
    // further cast to int makes a failure print the code as a number, not as a raw character.
    for (const Case& c : cases)
        EXPECT_EQ(cp437_to_unicode(static_cast<std::uint8_t>(c.code)), c.shown)
            << static_cast<int>(static_cast<std::uint8_t>(c.code));
}

TEST(Cp437Glyphs, GlyphTextJoinsLiteralsAndGlyphsInOrder) {
    EXPECT_EQ(glyph_text<glyph::kDegree>, "\xF8");
    EXPECT_EQ((glyph_text<glyph::kUpArrow, " F3-Top ", glyph::kUpArrow>), "\x18 F3-Top \x18");
    EXPECT_EQ((glyph_text<"[", glyph::kLeftArrow, "", glyph::kRightArrow, "]">), "[\x1B\x1A]");
    // The size counts blank, sun and blank, with no terminating null.
    constexpr std::string_view kWithBlank = glyph_text<" ", glyph::kSun, " ">;
    EXPECT_EQ(kWithBlank.size(), 3u);
}

}  // namespace
}  // namespace orva
