#include "console/box_drawing.hpp"

#include <string>

#include "console/cp437.hpp"

namespace orva {
namespace {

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

std::size_t inside_width(const Box& box) {
    return static_cast<std::size_t>(box.right_column - box.left_column - 1);
}

}  // namespace

void draw_box(Console& console, const Box& box, BoxStyle style) {
    const Frame frame = frame_of(style);
    const std::size_t width = inside_width(box);
    const auto draw_row = [&](int row, char left, char inside, char right) {
        console.locate(row, box.left_column);
        console.print_text(left + std::string(width, inside) + right);
    };
    draw_row(box.top_row, frame.top_left, frame.rule, frame.top_right);
    for (int row = box.top_row + 1; row < box.bottom_row; ++row)
        draw_row(row, frame.side, ' ', frame.side);
    draw_row(box.bottom_row, frame.bottom_left, frame.rule, frame.bottom_right);
}

void draw_divider(Console& console, const Box& box, int row, BoxStyle style) {
    console.locate(row, box.left_column + 1);
    console.print_text(std::string(inside_width(box), frame_of(style).rule));
}

void blank_band(Console& console, int first_row, int last_row, Columns columns) {
    const std::string blanks(static_cast<std::size_t>(columns.width), ' ');
    for (int row = first_row; row <= last_row; ++row) {
        console.locate(row, columns.first);
        console.print_text(blanks);
    }
}

}  // namespace orva
