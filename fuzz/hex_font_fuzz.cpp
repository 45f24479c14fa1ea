// The .hex font reader (orvabsv png and the glyph atlas): a font is taken only when every code of
// code page 437 has an 8x16 glyph in the file, each glyph it gives is one the file holds for that
// code's character, and a file lacking one is refused with a message naming the code.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/cp437.hpp"
#include "fuzz/write_bytes.hpp"
#include "render/unifont.hpp"
#include "tests/scratch_folder.hpp"

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The glyphs the file holds for each character: lines of one to six hex digits, a colon and 32
// hex digits.
std::map<char32_t, std::set<orva::GlyphRows>> glyphs_in(std::string_view file) {
    std::map<char32_t, std::set<orva::GlyphRows>> glyphs;
    std::size_t start = 0;
    while (start < file.size()) {
        const std::size_t end = std::min(file.find('\n', start), file.size());
        const std::string_view line = file.substr(start, end - start);
        start = end + 1;
        const std::size_t colon = line.find(':');
        if (colon == line.npos || colon < 1 || colon > 6 || line.size() != colon + 33) continue;
        char32_t character = 0;
        orva::GlyphRows rows{};
        bool valid = true;
        for (std::size_t i = 0; i < colon; ++i) {
            valid = valid && hex_value(line[i]) >= 0;
            character = character * 16 + static_cast<char32_t>(std::max(0, hex_value(line[i])));
        }
        for (std::size_t row = 0; row < rows.size(); ++row) {
            const int high = hex_value(line[colon + 1 + 2 * row]);
            const int low = hex_value(line[colon + 2 + 2 * row]);
            valid = valid && high >= 0 && low >= 0;
            rows[row] = static_cast<std::uint8_t>(std::max(0, high) * 16 + std::max(0, low));
        }
        if (valid) glyphs[character].insert(rows);
    }
    return glyphs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const orva::testing::ScratchFolder scratch("orva-fuzz-hex-font",
                                                      orva::testing::memory_scratch_root());
    const auto path = scratch.path() / "font.hex";
    orva::fuzz::write_bytes(path, data, size);
    const auto glyphs = glyphs_in({reinterpret_cast<const char*>(data), size});
    bool complete = true;
    for (int code = 0; code < 256; ++code)
        complete =
            complete && glyphs.contains(orva::cp437_to_unicode(static_cast<std::uint8_t>(code)));
    orva::Cp437Font font{};
    try {
        font = orva::load_unifont_cp437(path);
    } catch (const std::runtime_error& error) {
        if (complete ||
            std::string_view(error.what()).find("no 8x16 glyph for code") == std::string_view::npos)
            std::abort();
        return 0;
    }
    if (!complete) std::abort();
    for (int code = 0; code < 256; ++code) {
        const auto& held = glyphs.at(orva::cp437_to_unicode(static_cast<std::uint8_t>(code)));
        if (!held.contains(font[static_cast<std::size_t>(code)])) std::abort();
    }
    return 0;
}
