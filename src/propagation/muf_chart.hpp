#pragma once

#include <optional>

#include "console/console.hpp"
#include "propagation/wwv_report.hpp"

namespace orva {

// The full-screen 24-hour short-path MUF chart of the example path, for the date of the clock.
// Clears the whole screen in the current colours, draws the axes and, unless the DX latitude lies
// beyond a pole, the header, the hourly plot and the arrows under the current hour; sets the sun
// times of `state`. Takes keys at `wait` until ESC, then puts page 2 back with the whole screen as
// the view.
void show_muf_chart(Console& console, WwvReportState& state, const KeyWait& wait);

// The chart row (5..22) on which a whole-MHz value is plotted, or nothing for a negative value.
std::optional<int> muf_chart_row(int mhz);

}  // namespace orva
