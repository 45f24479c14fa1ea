#pragma once

#include "console/console.hpp"
#include "console/page_canvas.hpp"

namespace orva {

// A box on the screen by the rows and columns of its frame.
struct Box {
    int top_row;
    int left_column;
    int bottom_row;
    int right_column;
};

enum class BoxStyle { kDouble, kSingle };

// Frames the box in the style and blanks its inside, all in the current colours, one row at a
// time from the top; the cursor ends after the bottom right corner.
void draw_box(Console& console, const Box& box, BoxStyle style);
void draw_box(PageCanvas& canvas, const Box& box, BoxStyle style);

// A rule of the style across the inside of the box on `row`; the sides stay as they are.
void draw_divider(Console& console, const Box& box, int row, BoxStyle style);
void draw_divider(PageCanvas& canvas, const Box& box, int row, BoxStyle style);

// A run of columns: the first one and how many.
struct Columns {
    int first;
    int width;
};

// Columns 2..79: inside the border the screens draw on columns 1 and 80.
inline constexpr Columns kInsideBorder{2, 78};

// Writes blanks over `columns` on each of the rows first_row..last_row, in the current colours.
void blank_band(Console& console, int first_row, int last_row, Columns columns);
void blank_band(PageCanvas& canvas, int first_row, int last_row, Columns columns);

}  // namespace orva
