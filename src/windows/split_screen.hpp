#pragma once

#include "console/console.hpp"
#include "windows/port_selection.hpp"

namespace orva {

// ORVANE's talk screen split in two, painted over the talk screen on page 0: a top window on
// rows 2..9 for the second device and a divider on row 10 above the cluster traffic. Both leave
// row 1, columns 1 and 80, and rows 11..25 as they were (the CW variant rewrites rows 22..24).

// The split with a second TNC; the CW keyboard labels appear only when that option is on.
// The foot of the screen is left to the caller.
void draw_two_tnc_split_screen(Console& console, const PortOptions& port_options);

// The split in CW keyboard mode: key legend, speed scale and three lines of explanation.
void draw_cw_keyboard_split_screen(Console& console);

}  // namespace orva
