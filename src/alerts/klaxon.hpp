#pragma once

#include "console/console.hpp"

namespace orva {

// The new-country alert: seven high-low klaxon cycles.
void sound_klaxon(Console& console);

}  // namespace orva
