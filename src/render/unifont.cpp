/*
 * Finds the font file and picks from it the glyphs for the 256 character codes. load_unifont_cp437
 * first collects the code points it needs, then gathers their bitmaps in one pass over the lines,
 * and last arranges them by code, failing on the first one that is absent.
 */
#include "render/unifont.hpp"

#include <sstream>
#include <string>
#include <system_error>
#include <unordered_map>

#include "console/cp437.hpp"
#include "console/portable_files.hpp"
#include "console/printable_text.hpp"
#include "console/regular_file.hpp"

namespace orva {
namespace {

// Gives -1 for a character that is not a hex digit; callers must check before using the value.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::filesystem::path default_unifont_path() {
    const std::filesystem::path program = program_file();
    if (!program.empty()) {
        const std::filesystem::path beside = program.parent_path() / kUnifontFileName;
        // With an error code, a failed check counts as "not there" and leads to the default path
        // instead of throwing. The default itself is not checked here.
        std::error_code error;
        if (std::filesystem::is_regular_file(beside, error)) return beside;
    }
    return kDefaultUnifontPath;
}

Cp437Font load_unifont_cp437(const std::filesystem::path& path) {
    std::unordered_map<char32_t, int> wanted;  // code point -> how many codes still need it
    for (int code = 0; code < 256; ++code)
        ++wanted[cp437_to_unicode(static_cast<std::uint8_t>(code))];

    std::istringstream in(read_bounded_file(path, kLongestFontFile));
    std::unordered_map<char32_t, GlyphRows> found;
    std::string line;
    // Only wanted code points enter found, so equal sizes mean that nothing is missing and the
    // rest of the file can be skipped.
    while (std::getline(in, line) && found.size() < wanted.size()) {
        const auto colon = line.find(':');
        if (colon == std::string::npos || colon == 0 || colon > 6) continue;
        char32_t code_point = 0;
        bool valid = true;
        for (std::size_t i = 0; i < colon; ++i) {
            const int digit = hex_digit(line[i]);
            valid = valid && digit >= 0;
            code_point = code_point * 16 + static_cast<char32_t>(digit < 0 ? 0 : digit);
        }
        // Only 8-pixel-wide glyphs (32 hex digits) fit a text cell without scaling.
        if (!valid || !wanted.contains(code_point) || line.size() - colon - 1 < 32) continue;
        // The length must match exactly: a 16-pixel-wide glyph has 64 digits and is passed over.
        if (line.size() - colon - 1 != 2 * kGlyphHeight) continue;
        GlyphRows rows{};
        for (int row = 0; row < kGlyphHeight && valid; ++row) {
            const int high = hex_digit(line[colon + 1 + 2 * row]);
            const int low = hex_digit(line[colon + 2 + 2 * row]);
            valid = high >= 0 && low >= 0;
            // A bad digit makes this byte meaningless, but valid is then false, which ends the
            // loop and keeps the rows out of found.
            rows[static_cast<std::size_t>(row)] = static_cast<std::uint8_t>(high * 16 + low);
        }
        if (valid) found[code_point] = rows;
    }
    Cp437Font font{};
    for (int code = 0; code < 256; ++code) {
        const char32_t code_point = cp437_to_unicode(static_cast<std::uint8_t>(code));
        const auto glyph = found.find(code_point);
        if (glyph == found.end()) {
            std::ostringstream message;
            // std::hex applies only from here on, so the code prints in decimal and the code point
            // in hex: code 65 reads "code 65 (U+41)".
            message << printable_text(path_text(path)) << ": no 8x16 glyph for code " << code
                    << " (U+" << std::hex << std::uppercase
                    << static_cast<unsigned long>(code_point) << ")";
            throw std::runtime_error(message.str());
        }
        font[static_cast<std::size_t>(code)] = glyph->second;
    }
    return font;
}

}  // namespace orva
