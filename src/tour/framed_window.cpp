/*
 * Draws the framed message window, blanks rows and waits for keys. open_window stores the colours
 * and last row in ProgramVariables and draw_text_frame reads them there, so a direct call needs
 * those fields set first. Drawing and blanking count in the shared vars.loop_row, so a caller
 * cannot keep its own count there across a call.
 */
#include "tour/framed_window.hpp"

#include <cmath>
#include <string>

#include "console/cp437.hpp"
#include "console/errors.hpp"
#include "console/keys.hpp"
#include "tour/program_variables.hpp"

namespace orva {
namespace {

// Double rules, single sides.
constexpr char kFrameTopLeft = glyph::kDoubleRuleTopLeft;
constexpr char kFrameTopRight = glyph::kDoubleRuleTopRight;
constexpr char kFrameBottomLeft = glyph::kDoubleRuleBottomLeft;
constexpr char kFrameBottomRight = glyph::kDoubleRuleBottomRight;
constexpr char kFrameRule = glyph::kDoubleRule;
constexpr char kFrameSide = glyph::kSingleSide;
constexpr int kFrameTopRow = 10;
constexpr int kFrameLeftColumn = 19;
constexpr int kFrameRightColumn = 60;

// Halves round away from zero, so 14.5 gives 15.
int nearest(double value) {
    return static_cast<int>(std::lround(value));
}

void draw_frame_rule(Console& console, ProgramVariables& vars, int row, char left, char right) {
    console.locate(row, kFrameLeftColumn);
    console.print_text(std::string(1, left));
    console.locate(row, kFrameLeftColumn + 1);
    // loop_row counts columns here, from 20 to 59, and is left at 60.
    for (vars.loop_row = kFrameLeftColumn + 1; vars.loop_row < kFrameRightColumn; ++vars.loop_row)
        console.print_text(std::string(1, kFrameRule));
    console.locate(row, kFrameRightColumn);
    console.print_text(std::string(1, right));
}

}  // namespace

void wait_key(Console& console, ProgramVariables& vars, const KeyWait& wait) {
    vars.last_key = console.wait_for_any_key(wait);
    // last_key is stored before the throw, and code after a wait runs only for other keys.
    if (vars.last_key == std::string(1, kEscKey)) {
        console.clear_screen();
        throw ProgramEnd{};
    }
}

void draw_text_frame(Console& console, ProgramVariables& vars) {
    console.set_color(nearest(vars.frame_foreground), nearest(vars.frame_background));
    draw_frame_rule(console, vars, kFrameTopRow, kFrameTopLeft, kFrameTopRight);
    const int last_inner_row = nearest(vars.frame_last_row);
    // The 40 blanks fill columns 20 to 59, so the closing side falls on column 60; the count must
    // follow the column constants.
    const std::string inner_row = std::string(1, kFrameSide) + std::string(40, ' ') + kFrameSide;
    for (vars.loop_row = kFrameTopRow + 1; vars.loop_row <= last_inner_row; ++vars.loop_row) {
        console.locate(vars.loop_row, kFrameLeftColumn);
        console.print_text(inner_row);
    }
    // With frame_last_row 15 the sides fill rows 11 to 15 and this rule lands on row 16.
    draw_frame_rule(console, vars, nearest(vars.frame_last_row + 1), kFrameBottomLeft,
                    kFrameBottomRight);
}

void open_window(Console& console, ProgramVariables& vars, const WindowFrame& frame) {
    vars.frame_foreground = frame.foreground;
    vars.frame_background = frame.background;
    vars.frame_last_row = frame.last_row;
    draw_text_frame(console, vars);
}

void blank_rows(Console& console, ProgramVariables& vars, int first_row, int last_row, int column,
                int width) {
    // width must not be negative, since the cast would turn it into a huge length.
    const std::string blanks(static_cast<std::size_t>(width), ' ');
    for (vars.loop_row = static_cast<std::int16_t>(first_row); vars.loop_row <= last_row;
         ++vars.loop_row) {
        console.locate(vars.loop_row, column);
        console.print_text(blanks);
    }
}

}  // namespace orva
