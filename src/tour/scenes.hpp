#pragma once

#include <string_view>

#include "console/cga_colours.hpp"
#include "console/console.hpp"
#include "console/display_pages.hpp"
#include "console/screen_text.hpp"
#include "tour/program_variables.hpp"

namespace orva {

// The tour's stretches, in the order run_tour plays them.
void run_opening_tour(Console& console, ProgramVariables& vars);
void run_cluster_arrival(Console& console, ProgramVariables& vars);
void run_cluster_tour(Console& console, ProgramVariables& vars);
void run_talk_tour(Console& console, ProgramVariables& vars);
// Never returns: ends the program by throwing ProgramEnd, printing the order form on ENTER.
[[noreturn]] void run_closing(Console& console, ProgramVariables& vars);

// What the tour keeps on the display pages besides the shown one: on the clean screen page the
// screen of the stretch as it was loaded, on the return page the screen the windows put back.
inline constexpr int kCleanDatabaseScreenPage = kCleanScreenPage;
inline constexpr int kCleanClusterScreenPage = kCleanScreenPage;
inline constexpr int kCleanTalkScreenPage = kCleanScreenPage;
// The database screen as the prefix search left it.
inline constexpr int kDatabaseScreenPage = kReturnScreenPage;
// The cluster screen with its explanation rows blank.
inline constexpr int kClusterScreenPage = kReturnScreenPage;
// The clean cluster screen with the help box standing, while the tour walks through its keys.
inline constexpr int kHelpBoxScreenPage = kReturnScreenPage;

// The explanations on rows 4..6 of the cluster screen, on its arrival and in the tour of its keys.
inline constexpr Colours kClusterExplanation{colour::kLightCyan, colour::kBlack};

// The alerts' Morse letters: "DX", "BAND" and the mode alert's "SSB".
inline constexpr std::string_view kMorseDx = "- . .   - . . -";
inline constexpr std::string_view kMorseBand = "- . . .   . -   - .   - . .";
inline constexpr std::string_view kMorseSsb = ". . .   . . .   - . . .";

// The sentence the CW window types and its Morse: one blank inside a letter, two between letters,
// five between words.
inline constexpr std::string_view kCwPlainText = "I CAN SEND CW OUT THE PRINTER PORT";
inline constexpr std::string_view kCwMorse =
    ". .     - . - .  . -  - .     . . .  .  - .  - . .     - . - .  . - -     - - -  . . -  -   "
    "  -  . . . .  .     . - - .  . - .  . .  - .  -  .  . - .     . - - .  - - -  . - .  -";

// Loads the cluster operating screen and fills in its world time and the operator's sunrise and
// sunset times.
void show_cluster_screen(Console& console);

// Watches the clock until `seconds` have passed, also across midnight; reads no key.
void pause_for_seconds(Console& console, float seconds);

}  // namespace orva
