#pragma once

#include "console/console.hpp"
#include "console/program_variables.hpp"

namespace orva {

// The tour's stretches, in the order run_tour plays them.
void run_opening_tour(Console& console, ProgramVariables& vars);
void run_cluster_arrival(Console& console, ProgramVariables& vars);

}  // namespace orva
