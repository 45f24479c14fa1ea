#pragma once

#include "console/console.hpp"

namespace orva {

// Foreground of a zone's time for its hour 0..23: black at night, grey in the sunrise and sunset
// hours (the gray line), bright white by day.
int gray_line_foreground(int zone_hour);

// Fills in the world-time strip of the cluster screen from the clock, taken as UTC: the UTC and
// local clocks on row 9, the date on row 8 and the ten zone times on row 2. Draws once, leaves
// the cursor hidden and the colours at yellow on black. Returns 0.
double show_world_time(Console& console);

}  // namespace orva
