#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/screen_image.hpp"

namespace orva {

using ShownPage = std::array<std::uint8_t, kPageShownBytes>;

// The chapter list drawn over a copy of the screen: numbers 1..9 with their titles, the current
// chapter marked, and how to choose or close.
ShownPage with_chapter_menu(const ShownPage& screen, int current_chapter);

// The chapter a key chooses in the menu (the digits 1..9), or 0.
int chapter_of_key(const std::string& key);

}  // namespace orva
