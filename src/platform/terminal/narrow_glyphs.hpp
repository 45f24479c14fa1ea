#pragma once

#include <cstdint>

namespace orva {

// How a code-page-437 character is shown on a terminal whose character set is not UTF-8, with
// nothing above code 127: a line-drawing character of the terminal's alternate character set
// (named by its VT100 letter, as curses' ACS_ names are), or else a plain ASCII stand-in.
struct NarrowGlyph {
    char ascii;
    char alternate;  // 0 when the alternate character set has nothing for it
};

NarrowGlyph narrow_glyph(std::uint8_t code);

}  // namespace orva
