// Writes .hex fonts for the font reader's fuzzing corpus: one with an 8x16 glyph for every
// character of code page 437 (patterned, digits in either case, 16-pixel-wide glyphs and other
// characters between), the same lacking one, and the same with a glyph given twice, so that the
// fuzzer starts from fonts the reader takes. Usage: make_hex_font_seeds FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

#include "console/cp437.hpp"

namespace {

std::string hex(unsigned value, int digits, bool lower) {
    char text[16];
    std::snprintf(text, sizeof text, lower ? "%0*x" : "%0*X", digits, value);
    return text;
}

// A line of the font for `character`: 32 hex digits for an 8-pixel glyph, 64 for a wide one.
std::string glyph_line(char32_t character, bool wide, bool lower) {
    std::string line = hex(static_cast<unsigned>(character), 4, lower) + ":";
    for (int row = 0; row < (wide ? 32 : 16); ++row)
        line +=
            hex((static_cast<unsigned>(character) * 37 + static_cast<unsigned>(row) * 11) & 0xFF, 2,
                lower);
    return line + "\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_hex_font_seeds FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    std::set<char32_t> characters;
    for (int code = 0; code < 256; ++code)
        characters.insert(orva::cp437_to_unicode(static_cast<std::uint8_t>(code)));
    const char32_t dropped = orva::cp437_to_unicode(0xDB);
    for (const char* name : {"complete.hex", "lacking-one.hex", "given-twice.hex"}) {
        const std::string kind = name;
        std::ofstream out(folder / name, std::ios::binary);
        out << "0100:" << std::string(64, 'F') << "\n";  // a character the page does not hold
        int count = 0;
        for (const char32_t character : characters) {
            ++count;
            if (kind == "lacking-one.hex" && character == dropped) continue;
            if (count % 17 == 0) out << glyph_line(character, true, false);  // wide: passed over
            out << glyph_line(character, false, count % 2 == 0);
            if (kind == "given-twice.hex" && count % 50 == 0)
                out << glyph_line(character + 1, false, true);
        }
    }
    return 0;
}
