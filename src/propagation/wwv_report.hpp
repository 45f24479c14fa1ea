#pragma once

#include <array>
#include <string>

#include "console/console.hpp"

namespace orva {

// What the WWV report window shows and what its chart finds out.
struct WwvReportState {
    // Header and five reports, newest first; 6..11 stay empty.
    std::array<std::string, 12> table;
    std::string dx_latitude_text;
    std::string dx_longitude_text;
    // Set by the chart from the operator's sunrise and sunset.
    std::string sunrise_text;
    std::string sunset_text;
};

// Where the WWV report waits: at the table, and at the MUF chart drawn from it.
struct WwvReportWaits {
    const KeyWait& table;
    const KeyWait& chart;
};

// The WWV report window over the cluster screen (a clean copy of which the caller keeps on page
// 2), and from it, with M, the full-screen MUF chart of propagation/muf_chart.hpp. ESC pending on
// entry restores page 2 at once; after the table the window stays drawn for the caller to remove;
// the chart restores page 2 itself when ESC closes it. Returns 0.
double show_wwv_report(Console& console, WwvReportState& state, const WwvReportWaits& waits);

}  // namespace orva
