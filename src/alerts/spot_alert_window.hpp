#pragma once

#include <string_view>

#include "console/console.hpp"

namespace orva {

// Saves page 0 to page 2 and draws the sound alert window with the given band and DX alert
// settings (empty: "OFF" and "NONE"); returns at once with the colours at yellow on light red.
void show_spot_alerts(Console& console, std::string_view band_alert_setting,
                      std::string_view dx_alert_setting);

}  // namespace orva
