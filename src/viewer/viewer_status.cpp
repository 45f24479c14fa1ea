/*
 * Looks up what the guided path says about one pause; the other status fields keep their defaults.
 */
#include "viewer/viewer_status.hpp"

#include <algorithm>

namespace orva {

ViewerStatus status_at_pause(std::size_t pause) {
    ViewerStatus status;
    // Pause 0 becomes 1, so subtracting 1 below cannot wrap.
    status.pause = std::clamp<std::size_t>(pause, 1, kGuidedPath.size());
    const GuidedStep& step = kGuidedPath[status.pause - 1];
    status.chapter = step.chapter;
    status.chapter_title = kChapters[static_cast<std::size_t>(step.chapter - 1)].title;
    status.label = step.label;
    status.path_key = step.key;
    status.takes = step.takes;
    return status;
}

}  // namespace orva
