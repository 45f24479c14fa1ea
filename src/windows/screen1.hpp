#pragma once

#include <array>
#include <string>

#include "console/console.hpp"

namespace orva {

// The previous-cluster-activity screen: the packet history with the sample spot rows over it,
// "Communications halted" until any key, then page 2 (screen_to_restore 0) or page 1 (1) back.
void show_comms_halted(Console& console, const std::array<std::string, 25>& packet_history,
                       double screen_to_restore);

}  // namespace orva
