#pragma once

#include <string_view>

#include "console/console.hpp"

namespace orva {

// Draws the notepad window with its two sample notes and returns after any key (ESC included).
// The arguments are the caller's notepad text and screen choice, which the window does not use.
void show_notepad(Console& console, std::string_view notepad_text, double screen_to_restore);

}  // namespace orva
