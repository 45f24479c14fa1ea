#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/platform.hpp"

namespace orva {

// What the tour was told by its machine, in order: every clock reading and every key poll (an
// empty key when none was there). The tour is deterministic for these, so playing them back runs
// it along the same way to the same screen.
struct TourEvent {
    enum class Kind : std::uint8_t { kMonotonic, kUtc, kKey };
    Kind kind = Kind::kKey;
    Micros value = 0;  // the clock's reading
    std::string key;   // the key taken, empty when the poll found none
};

using TourRecord = std::vector<TourEvent>;

}  // namespace orva
