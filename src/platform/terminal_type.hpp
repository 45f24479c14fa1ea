#pragma once

namespace orva {

// Refuses, with a FatalError, a terminal type (TERM) that is unset, unknown, or cannot place the
// cursor, before curses takes the terminal on `output_fd`.
void check_terminal_type(int output_fd);

}  // namespace orva
