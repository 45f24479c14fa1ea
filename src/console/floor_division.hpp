#pragma once

#include <cstdint>

namespace orva {

// The quotient rounded down, also for negative operands (the / operator rounds toward zero).
constexpr std::int64_t floor_div(std::int64_t numerator, std::int64_t denominator) {
    const std::int64_t quotient = numerator / denominator;
    const bool inexact = numerator % denominator != 0;
    return inexact && ((numerator < 0) != (denominator < 0)) ? quotient - 1 : quotient;
}

}  // namespace orva
