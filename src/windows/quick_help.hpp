#pragma once

#include "console/console.hpp"

namespace orva {

// The ORVANE screens that have a quick help box.
enum class HelpScreenOf { kDatabase, kClusterSpots, kTerminal, kStatus };

// Paints the "QUICK HELP SCREEN" box of one ORVANE screen straight onto page 0 and waits for any
// key (ESC included; it does not end the program) at `wait`. The box stays standing for the caller
// to remove; the view is left as the whole screen. Returns 0.
double show_quick_help(Console& console, HelpScreenOf screen_of, const KeyWait& wait);

}  // namespace orva
