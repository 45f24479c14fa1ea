#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "propagation/wwv_report.hpp"
#include "windows/comms_halted.hpp"
#include "windows/port_selection.hpp"

namespace orva {

// The demonstration's program-wide variables: they start as 0 or empty, live for the whole run,
// and are handed by reference to the modules that read or change them.
struct ProgramVariables {
    // Parameters of the next framed message window.
    double frame_foreground = 0;
    double frame_background = 0;
    double frame_last_row = 0;
    // The tour's shared row counter; a 16-bit integer on purpose.
    std::int16_t loop_row = 0;
    std::string last_key;

    // The WWV report's table, DX position and sun times.
    WwvReportState wwv;

    // Port and option settings for the port selection; the WWV window reads dx_port too.
    PortOptions port_options;

    // Alert settings for the spot alert window; never assigned, so empty.
    std::string band_alert_setting;
    std::string dx_alert_setting;

    // Passed to the communications-halted window; never assigned.
    std::array<std::string, 25> packet_history;
    ScreenToRestore screen_to_restore = ScreenToRestore::kReturnScreen;

    // Morse rendering to be sounded, and the plain text of the CW demonstration.
    std::string morse_text;
    std::string cw_plain_text;

    // Argument of the command window; never assigned.
    std::string connect_target;
    // Rotator bearing of the status line; never assigned, so it shows 0.
    double rotor_bearing = 0;
};

}  // namespace orva
