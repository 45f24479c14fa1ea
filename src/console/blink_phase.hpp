#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "console/attribute.hpp"
#include "console/display_memory.hpp"

namespace orva {

// Whether any cell of a shown page blinks.
inline bool has_blinking_cells(std::span<const std::uint8_t, kPageShownBytes> page) {
    for (std::size_t at = 1; at < page.size(); at += 2)
        if (blinks(page[at])) return true;
    return false;
}

// The page in the blink phase where blinking cells show only their background.
inline std::array<std::uint8_t, kPageShownBytes> blinked_out(
    std::span<const std::uint8_t, kPageShownBytes> page) {
    std::array<std::uint8_t, kPageShownBytes> hidden{};
    std::copy(page.begin(), page.end(), hidden.begin());
    for (std::size_t at = 1; at < hidden.size(); at += 2)
        if (blinks(hidden[at]))
            hidden[at] = static_cast<std::uint8_t>((hidden[at] & 0xF0) | background_of(hidden[at]));
    return hidden;
}

}  // namespace orva
