#pragma once

#include <string_view>

namespace orva {

// The number at the start of a text, read the way the PC's own number conversion reads it:
// leading blanks skipped, then an optional sign and decimal digits with an optional decimal
// point, stopping at the first other character. A text without digits gives 0; digits too many
// for a number give plus or minus infinity.
double numeric_value(std::string_view text);

}  // namespace orva
