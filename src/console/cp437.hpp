#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orva {

// Code-page-437 characters the screens draw with, by name.
namespace glyph {
// Double box: corners, rule and side.
inline constexpr char kDoubleTopLeft = '\xC9';      // ╔
inline constexpr char kDoubleTopRight = '\xBB';     // ╗
inline constexpr char kDoubleBottomLeft = '\xC8';   // ╚
inline constexpr char kDoubleBottomRight = '\xBC';  // ╝
inline constexpr char kDoubleRule = '\xCD';         // ═
inline constexpr char kDoubleSide = '\xBA';         // ║
// Single box.
inline constexpr char kSingleTopLeft = '\xDA';      // ┌
inline constexpr char kSingleTopRight = '\xBF';     // ┐
inline constexpr char kSingleBottomLeft = '\xC0';   // └
inline constexpr char kSingleBottomRight = '\xD9';  // ┘
inline constexpr char kSingleRule = '\xC4';         // ─
inline constexpr char kSingleSide = '\xB3';         // │
// Corners that join a double rule to a single side.
inline constexpr char kDoubleRuleTopLeft = '\xD5';      // ╒
inline constexpr char kDoubleRuleTopRight = '\xB8';     // ╕
inline constexpr char kDoubleRuleBottomLeft = '\xD4';   // ╘
inline constexpr char kDoubleRuleBottomRight = '\xBE';  // ╛
// Blocks and shades.
inline constexpr char kFullBlock = '\xDB';    // █
inline constexpr char kLowerHalf = '\xDC';    // ▄
inline constexpr char kUpperHalf = '\xDF';    // ▀
inline constexpr char kLightShade = '\xB0';   // ░
inline constexpr char kMediumShade = '\xB1';  // ▒
inline constexpr char kDarkShade = '\xB2';    // ▓
inline constexpr char kThickBar = '\x16';     // ▬
// Arrows and pointers.
inline constexpr char kUpArrow = '\x18';       // ↑
inline constexpr char kDownArrow = '\x19';     // ↓
inline constexpr char kRightArrow = '\x1A';    // →
inline constexpr char kLeftArrow = '\x1B';     // ←
inline constexpr char kRightPointer = '\x10';  // ►
inline constexpr char kLeftPointer = '\x11';   // ◄
// Signs.
inline constexpr char kSun = '\x0F';        // ☼
inline constexpr char kCheckMark = '\xFB';  // √
inline constexpr char kDegree = '\xF8';     // °
inline constexpr char kMiddleDot = '\xFA';  // ·
inline constexpr char kYen = '\x9D';        // ¥
}  // namespace glyph

// One piece of a glyph_text: a string literal or a single glyph.
template <std::size_t N>
struct TextPart {
    std::array<char, N> chars{};
    consteval TextPart(const char (&text)[N + 1]) { std::copy_n(text, N, chars.begin()); }
    consteval TextPart(char code) requires(N == 1) { chars[0] = code; }
};
template <std::size_t M>
TextPart(const char (&)[M]) -> TextPart<M - 1>;
TextPart(char)->TextPart<1>;

template <TextPart... Pieces>
struct JoinedText {
    static constexpr auto chars = [] {
        std::array<char, (Pieces.chars.size() + ...)> all{};
        auto out = all.begin();
        ((out = std::copy(Pieces.chars.begin(), Pieces.chars.end(), out)), ...);
        return all;
    }();
};

// Literal texts and named glyphs joined into one text at compile time, e.g.
// glyph_text<glyph::kUpArrow, " F3-Top ", glyph::kUpArrow>.
template <TextPart... Pieces>
inline constexpr std::string_view glyph_text{JoinedText<Pieces...>::chars.data(),
                                             JoinedText<Pieces...>::chars.size()};

// The glyph of a code-page-437 character as a Unicode code point. Codes 1..31 and 127 give their
// graphic glyphs (smileys, arrows, ...); code 0 shows as a blank and code 255 as a no-break space.
char32_t cp437_to_unicode(std::uint8_t code);

// The code-page-437 character whose glyph is `glyph`, if there is one.
std::optional<std::uint8_t> unicode_to_cp437(char32_t glyph);

// UTF-8 text of one code point.
std::string utf8_encode(char32_t code_point);

// The glyph of `code` as UTF-8 text.
inline std::string cp437_to_utf8(std::uint8_t code) {
    return utf8_encode(cp437_to_unicode(code));
}

}  // namespace orva
