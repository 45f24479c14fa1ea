/*
 * Draws frames, dividing rules and blank bands as plain text, so they take whatever colours are
 * current on the surface. Each public pair, one for the console and one for a page canvas,
 * forwards to a shared template that needs only locate and print_text. The templates keep no state
 * and check no ranges: the caller supplies boxes and columns that fit.
 */
#include "console/box_drawing.hpp"

#include <string>

#include "console/cp437.hpp"

namespace orva {
namespace {

// The glyphs of one style; rule serves the top edge, the bottom edge and dividers, side both the
// left and the right.
struct Frame {
    char top_left, top_right, bottom_left, bottom_right, rule, side;
};

constexpr Frame frame_of(BoxStyle style) {
    if (style == BoxStyle::kSingle)
        return {glyph::kSingleTopLeft,     glyph::kSingleTopRight, glyph::kSingleBottomLeft,
                glyph::kSingleBottomRight, glyph::kSingleRule,     glyph::kSingleSide};
    return {glyph::kDoubleTopLeft,     glyph::kDoubleTopRight, glyph::kDoubleBottomLeft,
            glyph::kDoubleBottomRight, glyph::kDoubleRule,     glyph::kDoubleSide};
}

// The two frame columns do not count: columns 1 and 80 leave 78. The right column must lie beyond
// the left one, since a negative result would turn into a huge unsigned width.
std::size_t inside_width(const Box& box) {
    return static_cast<std::size_t>(box.right_column - box.left_column - 1);
}

// The console and a page canvas draw alike through locate and print_text.
template <class Surface>
void draw_box_on(Surface& surface, const Box& box, BoxStyle style) {
    const Frame frame = frame_of(style);
    const std::size_t width = inside_width(box);
    const auto draw_row = [&](int row, char left, char inside, char right) {
        surface.locate(row, box.left_column);
        surface.print_text(left + std::string(width, inside) + right);
    };
    draw_row(box.top_row, frame.top_left, frame.rule, frame.top_right);
    // Starts below the top row and stops above the bottom one, so a box two rows high gets no
    // inside rows.
    for (int row = box.top_row + 1; row < box.bottom_row; ++row)
        draw_row(row, frame.side, ' ', frame.side);
    draw_row(box.bottom_row, frame.bottom_left, frame.rule, frame.bottom_right);
}

template <class Surface>
void draw_divider_on(Surface& surface, const Box& box, int row, BoxStyle style) {
    surface.locate(row, box.left_column + 1);
    surface.print_text(std::string(inside_width(box), frame_of(style).rule));
}

// With first_row past last_row the loop writes nothing and the cursor stays where it was.
template <class Surface>
void blank_band_on(Surface& surface, int first_row, int last_row, Columns columns) {
    const std::string blanks(static_cast<std::size_t>(columns.width), ' ');
    for (int row = first_row; row <= last_row; ++row) {
        surface.locate(row, columns.first);
        surface.print_text(blanks);
    }
}

}  // namespace

void draw_box(Console& console, const Box& box, BoxStyle style) {
    draw_box_on(console, box, style);
}
void draw_box(PageCanvas& canvas, const Box& box, BoxStyle style) {
    draw_box_on(canvas, box, style);
}

void draw_divider(Console& console, const Box& box, int row, BoxStyle style) {
    draw_divider_on(console, box, row, style);
}
void draw_divider(PageCanvas& canvas, const Box& box, int row, BoxStyle style) {
    draw_divider_on(canvas, box, row, style);
}

void blank_band(Console& console, int first_row, int last_row, Columns columns) {
    blank_band_on(console, first_row, last_row, columns);
}
void blank_band(PageCanvas& canvas, int first_row, int last_row, Columns columns) {
    blank_band_on(canvas, first_row, last_row, columns);
}

}  // namespace orva
