#pragma once

#include <string>

#include "viewer/viewer_status.hpp"

namespace orva {

// The viewer's status as one line of code-page-437 text, at most 80 characters: the chapter with
// its title where it fits, "pause k of n", and on the right the keys that act at this pause. The
// keys of lower rank are left out, not cut, where the line would be too long.
std::string status_line(const ViewerStatus& status);

}  // namespace orva
