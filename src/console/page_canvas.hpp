#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "console/display_memory.hpp"

namespace orva {

// The shown cells of a page buffer (a page of display memory, or a copy of the screen held apart
// from it), drawn on as the console draws on page 0 but with no view and no scrolling: the drawing
// kit takes it in place of a Console. The buffer must outlive the canvas.
class PageCanvas {
  public:
    explicit PageCanvas(std::span<std::uint8_t, kPageShownBytes> cells) : cells_(cells) {}
    // A page of display memory: its shown cells.
    explicit PageCanvas(std::span<std::uint8_t, kPageBytes> page)
        : cells_(page.first<kPageShownBytes>()) {}

    // Row 1..25, column 1..80.
    void locate(int row, int column);
    // As Console::set_color: foreground 0..31 (16..31 blink), background 0..15 (shown modulo 8).
    void set_color(std::optional<int> foreground, std::optional<int> background = std::nullopt);
    // Every byte as its glyph, in the current colours; what reaches past column 80 is cut off.
    void print_text(std::string_view text);
    void print_glyphs(std::string_view text) { print_text(text); }
    // print_text, then the cursor goes to column 1 of the next row (it stays on row 25).
    void print_line(std::string_view text = {});

    int row() const { return row_; }
    int column() const { return column_; }
    // The attribute byte that text written now receives.
    std::uint8_t current_attribute() const;

  private:
    std::span<std::uint8_t, kPageShownBytes> cells_;
    int row_ = 1;
    int column_ = 1;
    int foreground_ = 7;
    int background_ = 0;
};

}  // namespace orva
