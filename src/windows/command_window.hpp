#pragma once

#include <string_view>

#include "console/console.hpp"

namespace orva {

// Draws the cluster command window (rows 3..15, columns 8..39) over page 0 with the connect
// target after "Connect ", and returns at once without reading a key. Leaves the cursor hidden and
// the colours at light red on blue. Returns 0.
double show_command_window(Console& console, std::string_view connect_target);

}  // namespace orva
