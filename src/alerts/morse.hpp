#pragma once

#include <string_view>

#include "console/console.hpp"

namespace orva {

// Sounds a Morse rendering ("." dot, "-" dash, " " gap; anything else skipped) at 800 Hz and
// returns as its last element starts.
void play_morse(Console& console, std::string_view rendering);

// The letter or digit a run of Morse elements ("-..") stands for; '?' for none.
char morse_character(std::string_view elements);

}  // namespace orva
