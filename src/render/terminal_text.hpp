#pragma once

#include <cstdint>
#include <string>

#include "render/image_source.hpp"

namespace orva {

enum class ColourDepth { kTrueColour, k256, k16 };

// The SGR sequence that sets a cell's attribute byte afresh: colours, and blinking when it blinks.
std::string attribute_sgr(std::uint8_t attribute, ColourDepth depth);

// The page as 25 lines of 80 UTF-8 glyphs with ANSI colour sequences; every line ends by
// resetting the attributes. No control byte of the page reaches the terminal.
std::string terminal_text(const ScreenPage& page, ColourDepth depth);

}  // namespace orva
