#pragma once

#include "console/console.hpp"

namespace orva {

// Draws the notepad window with its two sample notes and returns after any key (ESC included),
// waited for at `wait`.
void show_notepad(Console& console, const KeyWait& wait);

}  // namespace orva
