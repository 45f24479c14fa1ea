#pragma once

namespace orva {

// Refuses, with a FatalError, a terminal type (TERM) that is unset, unknown, or cannot place the
// cursor, before curses takes the terminal on `output_fd`.
void check_terminal_type(int output_fd);

}  // namespace orva

namespace orva {

// Whether the terminal curses drives now keeps a screen of its own for full-screen programs.
bool has_alternate_screen();

}  // namespace orva
