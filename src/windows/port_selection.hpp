#pragma once

#include <array>
#include <string>

#include "console/console.hpp"

namespace orva {

// The station's port and option settings, as the port selection reads and sets them.
struct PortOptions {
    std::string baud_rate_text;
    double dx_port = 0;  // 0 reads as COM1, 2 as COM2
    double remote_terminal_on = 0;
    double printer_on = 0;
    double cw_keyboard_on = 0;
    double rotor_on = 0;
};

// Where the port selection waits: the prompts for port 6 and option 1, and the eleven screens
// after them that any key moves on from.
struct PortSelectionWaits {
    const KeyWait& port_six;
    const KeyWait& port_one;
    std::array<const KeyWait*, 11> walk;
};

// The guided walk through the port, options and radio menus, with its two split-screen displays;
// returns with the CW keyboard split screen on display. Page 1 must hold the clean talk screen;
// pages 2 and 3 are used as scratch. Returns 0.
double select_ports(Console& console, PortOptions& port_options, const PortSelectionWaits& waits);

}  // namespace orva
