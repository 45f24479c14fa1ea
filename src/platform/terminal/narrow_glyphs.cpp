/*
 * Builds, at compile time, a 256-entry table that gives each character code a plain ASCII
 * character and, where one is listed, a line-drawing letter, and answers lookups from it.
 */
#include "platform/terminal/narrow_glyphs.hpp"

#include <array>
#include <string_view>

namespace orva {
namespace {

// ASCII stand-ins for codes 0..31 and 127..255; codes 32..126 are themselves.
constexpr std::string_view kLowStandIns = " oo****ooooofdd*><|!PS_|^v><L-^v";
// The first character is for code 127, and each row after it covers sixteen codes from 128 on, so
// row and column follow the code's two hexadecimal digits.
constexpr std::string_view kHighStandIns =
    "^"
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--24!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFTOd8fen"
    "=+><()/~o..vn2# ";

struct AlternateGlyph {
    std::uint8_t code;
    char letter;
};

// Single and double lines alike become the alternate set's lines, which have one weight.
constexpr AlternateGlyph kAlternateGlyphs[] = {
    {0x04, '`'}, {0x07, '~'}, {0x18, '-'}, {0x19, '.'}, {0x1A, '+'}, {0x1B, ','}, {0x9C, '}'},
    {0xB0, 'h'}, {0xB1, 'a'}, {0xB2, 'a'}, {0xB3, 'x'}, {0xB4, 'u'}, {0xB5, 'u'}, {0xB6, 'u'},
    {0xB7, 'k'}, {0xB8, 'k'}, {0xB9, 'u'}, {0xBA, 'x'}, {0xBB, 'k'}, {0xBC, 'j'}, {0xBD, 'j'},
    {0xBE, 'j'}, {0xBF, 'k'}, {0xC0, 'm'}, {0xC1, 'v'}, {0xC2, 'w'}, {0xC3, 't'}, {0xC4, 'q'},
    {0xC5, 'n'}, {0xC6, 't'}, {0xC7, 't'}, {0xC8, 'm'}, {0xC9, 'l'}, {0xCA, 'v'}, {0xCB, 'w'},
    {0xCC, 't'}, {0xCD, 'q'}, {0xCE, 'n'}, {0xCF, 'v'}, {0xD0, 'v'}, {0xD1, 'w'}, {0xD2, 'w'},
    {0xD3, 'm'}, {0xD4, 'm'}, {0xD5, 'l'}, {0xD6, 'l'}, {0xD7, 'n'}, {0xD8, 'n'}, {0xD9, 'j'},
    {0xDA, 'l'}, {0xDB, '0'}, {0xDC, '0'}, {0xDD, '0'}, {0xDE, '0'}, {0xDF, '0'}, {0xE3, '{'},
    {0xF1, 'g'}, {0xF2, 'z'}, {0xF3, 'y'}, {0xF8, 'f'}, {0xF9, '~'}, {0xFA, '~'}, {0xFE, '~'},
};

constexpr std::array<NarrowGlyph, 256> make_table() {
    std::array<NarrowGlyph, 256> table{};
    for (int code = 0; code < 256; ++code) {
        char ascii = static_cast<char>(code);
        if (code < 32) ascii = kLowStandIns[static_cast<std::size_t>(code)];
        if (code >= 127) ascii = kHighStandIns[static_cast<std::size_t>(code - 127)];
        table[static_cast<std::size_t>(code)] = {ascii, 0};
    }
    // A second pass, so codes absent from the list keep alternate 0 and callers fall back on the
    // ASCII character.
    for (const AlternateGlyph& glyph : kAlternateGlyphs) table[glyph.code].alternate = glyph.letter;
    return table;
}

constexpr std::array<NarrowGlyph, 256> kNarrowGlyphs = make_table();

// 129 is 1 for code 127 plus eight rows of 16. A surplus character would otherwise still compile
// while shifting every code after it.
static_assert(kLowStandIns.size() == 32 && kHighStandIns.size() == 129);

}  // namespace

// The argument's type ends at 255, so the index needs no range check.
NarrowGlyph narrow_glyph(std::uint8_t code) {
    return kNarrowGlyphs[code];
}

}  // namespace orva
