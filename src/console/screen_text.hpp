#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "console/cga_colours.hpp"

namespace orva {

class Console;
class PageCanvas;

// The colours a text is written in, as set_color takes them; a colour left out carries on.
struct Colours {
    std::optional<int> foreground = std::nullopt;
    std::optional<int> background = std::nullopt;
};

// Both current colours carry on.
inline constexpr Colours kKeep{};

// set_color with the colours; a no-op for kKeep.
void set_colours(Console& console, Colours colours);
void set_colours(PageCanvas& canvas, Colours colours);

// How a text is written after `locate`: with print_text (the cursor stays after the text), with
// print_line (the cursor moves to the start of the next row) or, for text read from a file, with
// print_glyphs (as print_text, but control codes are shown, never acted on).
enum class How { kInline, kLine, kGlyphs };
inline constexpr How kInline = How::kInline;
inline constexpr How kLine = How::kLine;
inline constexpr How kGlyphs = How::kGlyphs;

// One text of a scene: where it goes, what it says, how it is written and in which colours.
// Written as {row, column, text, how, colours} or, inline, {row, column, text, colours}.
struct ScreenText {
    int row = 1;
    int column = 1;
    std::string_view text;
    How how = kInline;
    Colours colours = kKeep;

    constexpr ScreenText() = default;
    constexpr ScreenText(int row_, int column_, std::string_view text_, How how_, Colours colours_)
        : row(row_), column(column_), text(text_), how(how_), colours(colours_) {}
    constexpr ScreenText(int row_, int column_, std::string_view text_, Colours colours_)
        : ScreenText(row_, column_, text_, kInline, colours_) {}
};

// set_colours, locate, then print_text, print_line or print_glyphs.
void draw_text(Console& console, const ScreenText& text);
void draw_text(PageCanvas& canvas, const ScreenText& text);

// Draws the texts in order, each as draw_text does.
void draw_texts(Console& console, std::span<const ScreenText> texts);
void draw_texts(PageCanvas& canvas, std::span<const ScreenText> texts);

}  // namespace orva
