#pragma once

#include "console/console.hpp"

namespace orva {

// The DX alert: rising and falling sweeps for about four seconds.
void sound_siren(Console& console);

}  // namespace orva
