// The glyphs outside UTF-8: ASCII or the alternate character set's lines, never above 127.
#include "platform/terminal/narrow_glyphs.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace orva {
namespace {

TEST(NarrowGlyphs, EveryCodeHasAPrintableAsciiStandIn) {
    // The VT100 letters curses names its alternate characters by.
    constexpr std::string_view kAlternateLetters = "`afghjklmnopqrstuvwxyz{|}~+,-.0";
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end.
    for (int code = 0; code < 256; ++code) {
        const NarrowGlyph glyph = narrow_glyph(static_cast<std::uint8_t>(code));
        EXPECT_TRUE(glyph.ascii >= 32 && glyph.ascii <= 126) << "code " << code;
        // An alternate of 0 means the code has no line-drawing letter, only its ASCII form. It
        // must be skipped, since the string view leaves out the literal's closing zero and the
        // search would fail.
        if (glyph.alternate != 0) {
            EXPECT_NE(kAlternateLetters.find(glyph.alternate), std::string_view::npos)
                << "code " << code;
        }
    }
}

TEST(NarrowGlyphs, LinesGoThroughTheAlternateSetAndTextStaysText) {
    struct Case {
        std::uint8_t code;
        char ascii;
        char alternate;
    };
    // Double, single and mixed corners share one letter: 0xC9, 0xDA and 0xD5 all give 'l'. Only
    // the ASCII form of the horizontals tells double from single, '=' against '-'.
    const Case cases[] = {
        {'A', 'A', 0},    {' ', ' ', 0},    {'~', '~', 0},    {0x00, ' ', 0},
        {0xC9, '+', 'l'}, {0xBB, '+', 'k'}, {0xC8, '+', 'm'}, {0xBC, '+', 'j'},  // double corners
        {0xDA, '+', 'l'}, {0xBF, '+', 'k'}, {0xC0, '+', 'm'}, {0xD9, '+', 'j'},  // single corners
        {0xCD, '=', 'q'}, {0xC4, '-', 'q'}, {0xBA, '|', 'x'}, {0xB3, '|', 'x'},
        {0xCE, '+', 'n'}, {0xC5, '+', 'n'}, {0xD5, '+', 'l'}, {0xB5, '+', 'u'},
        {0xDB, '#', '0'}, {0xB1, '#', 'a'}, {0xF8, 'o', 'f'}, {0xF1, '+', 'g'},
        {0x82, 'e', 0},   {0x81, 'u', 0},   {0xE1, 'B', 0},   {0x10, '>', 0},
    };
    for (const Case& c : cases) {
        const NarrowGlyph glyph = narrow_glyph(c.code);
        // The cast makes a failure print the code as a number, as a std::uint8_t streams as a
        // character.
        EXPECT_EQ(glyph.ascii, c.ascii) << "code " << int(c.code);
        EXPECT_EQ(glyph.alternate, c.alternate) << "code " << int(c.code);
    }
}

}  // namespace
}  // namespace orva
