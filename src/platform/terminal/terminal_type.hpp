#pragma once

#include <string>

namespace orva {

// What terminfo says of the terminal TERM names, read once before the terminal is taken. Every
// string is ready to send: padding left out (no emulator needs it), empty where the terminal has
// no such capability.
struct TerminalType {
    std::string move_cursor;   // cup, a format for cursor_to()
    std::string enter_screen;  // smcup: the screen of its own for full-screen programs
    std::string leave_screen;  // rmcup
    std::string clear;
    std::string hide_cursor;          // civis
    std::string show_cursor;          // cnorm
    std::string very_visible_cursor;  // cvvis
    std::string plain;                // sgr0
    std::string bold;
    std::string reverse;
    std::string enable_line_set;  // enacs
    std::string line_set_on;      // smacs
    std::string line_set_off;     // rmacs
    std::string line_glyphs;      // acsc: pairs of a VT100 letter and the terminal's character
    std::string cursor_style;     // Ss (DECSCUSR), a format of one number
    int colours = 0;
};

// Reads the type of the terminal on `output_fd`. Refuses, with a FatalError, a type (TERM) that is
// unset, unknown, or cannot place the cursor.
TerminalType read_terminal_type(int output_fd);

// The cup format filled in for a 0-based row and column.
std::string cursor_to(const TerminalType& type, int row, int column);

// The cursor_style format for a DECSCUSR shape number.
std::string cursor_shape(const TerminalType& type, int shape);

}  // namespace orva
