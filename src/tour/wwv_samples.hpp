#pragma once

#include "tour/program_variables.hpp"

namespace orva {

// Fills the WWV report table with its header and the five sample reports.
void set_up_wwv_table(ProgramVariables& vars);

}  // namespace orva
