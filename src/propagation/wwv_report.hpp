#pragma once

#include <optional>

#include "console/console.hpp"
#include "console/program_variables.hpp"

namespace orva {

// The WWV report window over the cluster screen (a clean copy of which the caller keeps on page
// 2), and from it, with M, the full-screen short-path MUF chart. ESC pending on entry restores
// page 2 at once; after the table the window stays drawn for the caller to remove; the chart
// restores page 2 itself when ESC closes it. Returns 0.
double show_wwv_report(Console& console, ProgramVariables& vars);

// The chart row (5..22) on which a whole-MHz value is plotted, or nothing for a negative value.
std::optional<int> muf_chart_row(int mhz);

}  // namespace orva
