#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace orva {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

// An 8x16 bitmap per code-page-437 code: one byte per scan line, bit 7 the leftmost pixel.
using GlyphRows = std::array<std::uint8_t, kGlyphHeight>;
using Cp437Font = std::array<GlyphRows, 256>;

// The longest font file read: a few times the whole of GNU Unifont's plane 0.
inline constexpr std::size_t kLongestFontFile = std::size_t{16} << 20;

inline constexpr const char* kDefaultUnifontPath = "/usr/share/unifont/unifont.hex";
inline constexpr const char* kUnifontFileName = "unifont.hex";

// The font the programs draw with when none is named: unifont.hex beside the program where it
// comes with one (the Windows programs' folder), else the system's (kDefaultUnifontPath).
std::filesystem::path default_unifont_path();

// Reads the glyphs of all 256 codes from a GNU Unifont .hex file. Throws std::runtime_error when
// the file cannot be read or lacks an 8x16 glyph for one of them.
Cp437Font load_unifont_cp437(const std::filesystem::path& path);

}  // namespace orva
