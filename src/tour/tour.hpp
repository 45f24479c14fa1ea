#pragma once

#include "console/console.hpp"
#include "tour/program_variables.hpp"

namespace orva {

// The guided tour from the title picture to its end. Ends by throwing ProgramEnd (ESC at a key
// wait, or the closing scene) or FatalError.
void run_tour(Console& console, ProgramVariables& vars);

}  // namespace orva
