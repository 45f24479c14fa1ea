#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orva {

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
