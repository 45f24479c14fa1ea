/*
 * Fills in what follows from the wait alone; ViewerControls::status() sets the viewer's changing
 * state on top.
 */
#include "viewer/viewer_status.hpp"

#include <string>

namespace orva {

ViewerStatus status_at_wait(const KeyWait& wait) {
    ViewerStatus status;
    status.pause = pause_of(wait);
    status.chapter = wait.chapter;
    // The title stays empty when no chapter has the wait's number.
    for (const Chapter& chapter : kChapters)
        if (chapter.number == wait.chapter) status.chapter_title = chapter.title;
    status.label = wait.label;
    status.path_key = wait.path_key;
    status.keys = wait.keys;
    status.ends_auto = wait.ends_auto;
    return status;
}

}  // namespace orva
