#pragma once

#include "console/console.hpp"
#include "tour/program_variables.hpp"

namespace orva {

// Lists the newest entries of the log book file "logbook.ex" over the log screen, explains the
// screen in a framed window and writes its command bar.
void show_log_book(Console& console, ProgramVariables& vars);

}  // namespace orva
