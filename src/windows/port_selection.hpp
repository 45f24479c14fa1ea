#pragma once

#include "console/console.hpp"
#include "console/program_variables.hpp"

namespace orva {

// The guided walk through the port, options and radio menus, with its two split-screen displays;
// returns with the CW keyboard split screen on display. Page 1 must hold the clean talk screen;
// pages 2 and 3 are used as scratch. Returns 0.
double select_ports(Console& console, PortOptions& port_options);

}  // namespace orva
