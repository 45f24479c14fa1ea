#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "console/platform.hpp"
#include "viewer/viewer_status.hpp"

namespace orva {

// What a front end's own controls ask of the viewer (a button, a link, a gesture); keys typed at
// the keyboard come through read_key, and the viewer keeps its own keys from the tour there.
struct ViewerRequest {
    enum class Kind {
        kBack,         // `count` pauses back
        kNext,         // the guided path's key for this pause, as if typed
        kChapterList,  // open or close the chapter list
        kChapter,      // go to the first pause of chapter `count`
        kPause,        // go to pause `count` (1-based) along the guided path
        kToggleSound,
        kAutoPlay,
        kAutoPause,
        kAutoDelay,  // auto mode's delay becomes `delay`
        kStartAgain,
    };
    Kind kind = Kind::kNext;
    std::size_t count = 1;
    Micros delay = 0;
};

// The live side of the viewer: the machine the tour runs on, which can also wait for input with
// a time limit, hand over its controls' requests, show the viewer's status and turn the sound off.
class FrontEnd : public Platform {
  public:
    // As wait_for_key, returning at `deadline` at the latest.
    virtual void wait_for_key_until(Micros deadline) = 0;
    // The oldest request of the front end's own controls, or nothing. Never waits; a request
    // ends a wait as a key does.
    virtual std::optional<ViewerRequest> read_request() { return std::nullopt; }
    virtual void show_status(const ViewerStatus& status) = 0;
    virtual void set_muted(bool muted) = 0;
    // Why no tone can sound, or empty while tones can.
    virtual std::string sound_problem() const = 0;
};

}  // namespace orva
