#pragma once

#include <span>
#include <string_view>

namespace orva {

class Console;

// How a text is written after `locate`: with print_line (the cursor moves to the next row) or
// with print_text (it stays after the text).
enum class How { kLine, kInline };

inline constexpr int kKeepColour = -1;

// One row of a scene's text table: where, in which colours (kKeepColour: unchanged; a foreground
// alone is set_color with one number), how, and what.
struct ScreenText {
    int row;
    int column;
    int foreground;
    int background;
    How how;
    std::string_view text;
};

// Draws a table of texts in order: set_color when a colour is given, locate, then print.
void draw_texts(Console& console, std::span<const ScreenText> texts);

}  // namespace orva
