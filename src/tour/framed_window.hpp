#pragma once

#include "console/console.hpp"
#include "tour/program_variables.hpp"

namespace orva {

// Waits for any key into last_key at `wait`; ESC clears the text view and ends the program.
void wait_key(Console& console, ProgramVariables& vars, const KeyWait& wait);

// The framed message window on rows 10..frame_last_row + 1, columns 19..60, in the frame colours,
// which stay set for the texts that follow.
void draw_text_frame(Console& console, ProgramVariables& vars);

// A framed message window's colours, kept for the texts written in it, and its last inside row.
struct WindowFrame {
    int foreground;
    int background;
    int last_row;
};

// Sets the frame parameters and draws the window.
void open_window(Console& console, ProgramVariables& vars, const WindowFrame& frame);

// Writes `width` blanks from `column` on rows first..last, in the current colours.
void blank_rows(Console& console, ProgramVariables& vars, int first_row, int last_row, int column,
                int width);

}  // namespace orva
