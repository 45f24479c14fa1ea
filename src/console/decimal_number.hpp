#pragma once

#include <string>
#include <string_view>

namespace orva {

// Conversions between binary floating point and decimal text done with exact integer arithmetic,
// so that they give the same results on every C++ library and in every locale.

// The shortest decimal text that reads back as `value`, the nearest such text when there are
// several: plain digits with a decimal point where needed when |value| < 1e16 (an integral value
// written in full, e.g. 999999986991104 for 1e15f), else d.ddde+XX; "inf", "-inf" or "nan".
std::string shortest_decimal_text(float value);

// The double nearest the decimal number `digits` (decimal digits with at most one '.', no sign;
// ties to even): plus infinity when it is too large for a double, 0 when too small.
double decimal_text_value(std::string_view digits);

}  // namespace orva
