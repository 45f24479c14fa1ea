#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/display_memory.hpp"
#include "console/screen_image.hpp"

namespace orva {

// One full text page: 2000 cells of character byte then attribute byte, row by row.
using ScreenPage = std::array<std::uint8_t, kPageShownBytes>;

// Glyphs the source text uses for the two codes whose cp437 glyph reads as a plain blank.
inline constexpr char32_t kNullCellGlyph = U'\u2400';          // code 0
inline constexpr char32_t kNoBreakSpaceCellGlyph = U'\u237D';  // code 255

// A source text that does not describe a screen image. what() reads "line N: reason".
class SourceError : public std::runtime_error {
  public:
    SourceError(int line, const std::string& reason);
    int line() const { return line_; }

  private:
    int line_;
};

struct ImageSource {
    std::string name;  // the file the source compiles to
    ScreenPage page{};
};

// Parses the readable source of a screen image (docs/screen-images.md); throws SourceError.
ImageSource parse_image_source(std::string_view text);

// The readable source of `page`, compiling to `name`. Throws std::runtime_error when the page
// uses more attributes than there are legend letters.
std::string write_image_source(std::string_view name, const ScreenPage& page);

// True when `name` may stand on the `image` line: letters, digits, '.', '_' and '-'.
bool is_image_name(std::string_view name);

// The longest screen image file: its header and the most data bytes a header can promise.
inline constexpr std::size_t kLongestScreenImageFile = kScreenImageHeaderBytes + 0xFFFF;
// The longest readable source the tool reads: many times what a screen with remarks needs.
inline constexpr std::size_t kLongestImageSource = std::size_t{1} << 20;

// Page 0 as it stands after loading the screen image file at `path` into blank display memory.
// Throws std::runtime_error for an unreadable file, one without the FDh header, one shorter than
// its header says, or one that would load outside display memory.
ScreenPage read_screen_image_file(const std::filesystem::path& path);

// Writes `bytes` to a temporary file beside `path` and renames it over `path`, so a failed write
// never leaves a partial file. An existing `path` that is not a regular file (a device, FIFO,
// folder or link) is refused. Throws std::runtime_error.
void write_file_whole(const std::filesystem::path& path, std::string_view bytes);

}  // namespace orva
