// orvademo-glyphs: the page's glyph atlas, made at build time from the font the image tool draws
// with, so that the page's canvas and `orvabsv png` show the same pixels.
// Writes 256 glyphs of 16 rows (one byte a row, bit 7 leftmost), then for each code page 437
// code its Unicode character (two bytes, little-endian) for the page's text of the screen, then
// the 16 colours of the CGA palette (red, green, blue), so that the page has no copy of its own.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "console/cga_palette.hpp"
#include "console/cp437.hpp"
#include "render/unifont.hpp"

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--font")) {
        std::cerr << "usage: orvademo-glyphs OUTPUT [--font UNIFONT.hex]\n";
        return 2;
    }
    try {
        const orva::Cp437Font font =
            orva::load_unifont_cp437(argc == 4 ? argv[3] : orva::kDefaultUnifontPath);
        std::string atlas;
        for (const orva::GlyphRows& glyph : font)
            for (const std::uint8_t row : glyph) atlas += static_cast<char>(row);
        for (int code = 0; code < 256; ++code) {
            const char32_t character = orva::cp437_to_unicode(static_cast<std::uint8_t>(code));
            atlas += static_cast<char>(character & 0xFF);
            atlas += static_cast<char>((character >> 8) & 0xFF);
        }
        for (const orva::Rgb& colour : orva::kCgaPalette) {
            atlas += static_cast<char>(colour.red);
            atlas += static_cast<char>(colour.green);
            atlas += static_cast<char>(colour.blue);
        }
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out.write(atlas.data(), static_cast<std::streamsize>(atlas.size()));
        out.close();
        if (!out) throw std::runtime_error(std::string(argv[1]) + ": cannot write file");
    } catch (const std::exception& failure) {
        std::cerr << "orvademo-glyphs: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}
