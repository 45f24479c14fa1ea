#pragma once

#include "console/console.hpp"

namespace orva {

// Paints the "QUICK HELP SCREEN" box of one ORVANE screen straight onto page 0 and waits for any
// key (ESC included; it does not end the program). Selector 2 is the cluster spot screen, 3 the
// terminal screen, 4 the status screen; every other value gives the database screen. The box stays
// standing for the caller to remove; the view is left as the whole screen. Returns 0.
double show_quick_help(Console& console, double selector);

}  // namespace orva
