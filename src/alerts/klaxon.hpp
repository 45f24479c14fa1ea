#pragma once

#include "console/console.hpp"

namespace orva {

// Each cycle of the klaxon: a short high tone, then a longer low one.
inline constexpr int kKlaxonHighHz = 987;
inline constexpr double kKlaxonHighTicks = 2;
inline constexpr int kKlaxonLowHz = 329;
inline constexpr double kKlaxonLowTicks = 7;
inline constexpr int kKlaxonCycles = 7;

// The new-country alert: seven high-low klaxon cycles.
void sound_klaxon(Console& console);

}  // namespace orva
