#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "console/platform.hpp"
#include "tour/guided_path.hpp"

namespace orva {

// Where the viewer is and what acts there, for a front end to show in its own way.
struct ViewerStatus {
    std::size_t pause = 1;  // 1-based, along the guided path
    std::size_t pauses = kGuidedPath.size();
    int chapter = 1;
    std::string_view chapter_title;
    std::string_view label;     // the pause's label on the guided path
    std::string_view path_key;  // the key that goes on along the path, in the replay's syntax
    PauseKeys takes = PauseKeys::kAnyKeyEscEnds;
    bool muted = false;
    bool sound_device = true;  // false: nothing can be heard, whatever `muted` says
    bool auto_mode = false;    // auto mode is on and running
    bool auto_paused = false;  // auto mode is on but paused by the viewer
    Micros auto_delay = 0;
    std::optional<Micros> resumes_in;  // kiosk: auto mode resumes after this much idle time
    bool chapter_list_open = false;
    bool nothing_before = false;  // BKSP was pressed at the first pause
};

// The status at a pause of the guided path, with the chapter, its title and what the tour takes.
ViewerStatus status_at_pause(std::size_t pause);

}  // namespace orva
