#pragma once

#include <cstddef>

namespace orva {

// Where the viewer takes the tour next, which means unwinding the run in progress: a number of
// pauses back, to a pause along the guided path, or from the title again.
struct TourRestart {
    enum class Kind { kBack, kToPause, kFromTitle, kAutoFinished };
    Kind kind = Kind::kFromTitle;
    std::size_t count = 0;  // kBack: pauses back; kToPause: the pause, 1-based
};

}  // namespace orva
