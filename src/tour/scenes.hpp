#pragma once

#include <string_view>

#include "console/console.hpp"
#include "tour/program_variables.hpp"

namespace orva {

// The tour's stretches, in the order run_tour plays them.
void run_opening_tour(Console& console, ProgramVariables& vars);
void run_cluster_arrival(Console& console, ProgramVariables& vars);
void run_cluster_tour(Console& console, ProgramVariables& vars);
void run_talk_tour(Console& console, ProgramVariables& vars);
// Never returns: ends the program by throwing ProgramEnd, printing the order form on ENTER.
[[noreturn]] void run_closing(Console& console, ProgramVariables& vars);

// Page 1 holds the clean copy of the screen a stretch of the tour works on.
inline constexpr int kCleanScreenPage = 1;

// The spot alert's Morse letters "DX".
inline constexpr std::string_view kMorseDx = "- . .   - . . -";

// Loads the cluster operating screen and fills in its world time and the operator's sunrise and
// sunset times.
void show_cluster_screen(Console& console, ProgramVariables& vars);

// Watches the clock until `seconds` have passed, also across midnight; reads no key.
void pause_for_seconds(Console& console, float seconds);

}  // namespace orva
