#pragma once

#include <string>

#include "viewer/viewer_status.hpp"

namespace orva {

// The viewer's status as one line of code-page-437 text, at most 80 characters: the chapter with
// its title where it fits, "pause k of n" (or "off the path"), and on the right what the wait's
// keys do and the viewer's keys. The keys of lower rank are left out, not cut, where the line
// would be too long.
std::string status_line(const ViewerStatus& status);

}  // namespace orva
