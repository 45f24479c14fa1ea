#pragma once

#include <cstdint>
#include <span>

#include "console/platform.hpp"

namespace orva {

// One recording of a headless run, told what the viewer would have seen and heard, in the order
// it happened, at the virtual clock's times (monotonic microseconds from the start of the run).
class RunRecorder {
  public:
    virtual ~RunRecorder() = default;

    // The program presented page 0 and the cursor; unchanged screens are presented often.
    virtual void screen_shown(Micros at, std::span<const std::uint8_t, kPageShownBytes> page0,
                              const CursorState& cursor) = 0;
    // The program handed a tone to the speaker (at or before its start).
    virtual void tone_queued(Micros at, const Tone& tone) = 0;
    // The program silenced the speaker.
    virtual void tones_stopped(Micros at) = 0;
    // The run is over at `end`: write out everything and put the file in place. Throws
    // OutputError; a recorder destroyed without finishing leaves no file.
    virtual void finish(Micros end) = 0;
};

}  // namespace orva
