#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "console/platform.hpp"
#include "tour/guided_path.hpp"
#include "tour/key_wait.hpp"

namespace orva {

// Where the viewer is and what acts there, for a front end to show in its own way. The place is
// the wait the tour is in (or last left, while it is busy between waits), by its own identity.
struct ViewerStatus {
    std::size_t pause = 1;  // the wait's pause along the guided path, 0 for a wait off the path
    std::size_t pauses = kGuidedPath.size();
    int chapter = 1;
    std::string_view chapter_title;
    std::string_view label;         // the wait's label
    std::string_view path_key;      // the key the path presses there (auto mode, a tap, "next")
    std::span<const WaitKey> keys;  // what the keys do there
    bool ends_auto = false;         // auto mode ends at this wait
    // False while the tour is busy after a key (a sound, a delay): nothing waits for a key, and
    // one typed now is kept for the next wait.
    bool waiting = true;
    std::size_t waits_before = 0;  // waits seen before this one that BKSP goes back to
    bool kiosk = false;            // a stand: ESC never ends the tour, the closing takes no key
    bool muted = false;
    bool sound_device = true;  // false: nothing can be heard, whatever `muted` says
    bool auto_mode = false;    // auto mode is on and running
    bool auto_paused = false;  // auto mode is on but paused by the viewer
    Micros auto_delay = 0;
    std::optional<Micros> resumes_in;  // kiosk: auto mode resumes after this much idle time
    bool chapter_list_open = false;
    bool nothing_before = false;  // BKSP was pressed at the first wait
};

// The status at a wait: its pause along the path, chapter and title, label and keys.
ViewerStatus status_at_wait(const KeyWait& wait);

}  // namespace orva
