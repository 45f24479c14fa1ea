#pragma once

#include <array>
#include <string_view>

#include "console/console.hpp"
#include "tour/program_variables.hpp"

namespace orva {

// The guided tour from the title picture to its end. Ends by throwing ProgramEnd (ESC at a key
// wait, or the closing scene) or FatalError.
void run_tour(Console& console, ProgramVariables& vars);

// The screen images the tour loads; a folder holding them all holds the demonstration's files.
inline constexpr std::array<std::string_view, 7> kScreenImageFiles = {
    "intro.BSV", "FILE.BSV", "MAIN.BSV", "CLUSTER.BSV", "view.bsv", "ORVALOG.bsv", "talk.bsv"};

}  // namespace orva
