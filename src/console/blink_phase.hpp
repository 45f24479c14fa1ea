#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "console/attribute.hpp"
#include "console/display_memory.hpp"
#include "console/platform.hpp"

namespace orva {

// The PC's blink: 1.875 Hz, so each phase lasts 4/15 of a second. Every front end that blinks by
// itself counts the phases from the same zero of the monotonic clock, so that a window and a
// terminal side by side blink together.
inline constexpr Micros kBlinkPhase = 266'667;

// Whether blinking cells show their foreground at `now`: in the first phase of each period.
inline constexpr bool blink_visible_at(Micros now) {
    return (now / kBlinkPhase) % 2 == 0;
}

// When the phase after the one of `now` begins.
inline constexpr Micros next_blink_change(Micros now) {
    return (now / kBlinkPhase + 1) * kBlinkPhase;
}

// An attribute as shown in the blink phase where blinking cells show only their background.
inline constexpr std::uint8_t blinked_out_attribute(std::uint8_t attribute) {
    return blinks(attribute)
               ? static_cast<std::uint8_t>((attribute & 0xF0) | background_of(attribute))
               : attribute;
}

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
        hidden[at] = blinked_out_attribute(hidden[at]);
    return hidden;
}

}  // namespace orva
