#pragma once

// How much room UTF-8 text takes on a terminal's row: most characters one column, the East Asian
// wide ones (kana, kanji, full-width forms) two.

#include <cstddef>
#include <string>
#include <string_view>

namespace orva {

// The code point that starts at `text[at]`, and how many bytes it takes; a byte that starts no
// well-formed character is U+FFFD, one byte long.
struct DecodedCharacter {
    char32_t code;
    std::size_t length;
};
DecodedCharacter decode_utf8_at(std::string_view text, std::size_t at);

// The columns one character takes: 2 for the East Asian wide and full-width, else 1.
std::size_t character_columns(char32_t code);

// The columns the text takes.
std::size_t text_columns(std::string_view text);

// The longest start of `text` that fits in `columns`, never cutting a character: its length in
// bytes.
std::size_t prefix_within_columns(std::string_view text, std::size_t columns);

// Where a line of `text` may end within `columns`: the byte where the text is to be broken, the
// last blank that fits, or in text without blanks (Japanese) the last place next to a wide
// character that fits, though never before a closing mark (、。）」); the whole length where it
// all fits; 0 where no place fits.
std::size_t line_break_within(std::string_view text, std::size_t columns);

// The text in code page 437, a column a character: dashes and curly quotes as the plain marks they
// stand for, any other character the code page lacks "?", a wide one "??", so that it keeps its
// room.
std::string utf8_to_cp437(std::string_view text);

}  // namespace orva
