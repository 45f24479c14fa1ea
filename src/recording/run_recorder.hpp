#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "console/message_catalogue.hpp"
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
    // The tour moved on into a chapter of the guided path (1..9); chapter 1 at the start.
    virtual void chapter_started(Micros, int) {}
    // The tour stands at the wait with this label, its screen complete, waiting.
    virtual void pause_reached(Micros, std::string_view /*label*/) {}
    // The tour took a key (at a wait, or typed ahead).
    virtual void key_taken(Micros) {}
    // The run is over at `end`: write out everything and put the file in place. Throws
    // OutputError; a recorder destroyed without finishing leaves no file.
    virtual void finish(Micros end) = 0;
};

// The title of a chapter of the guided path (1..9), in the words of `words`.
std::string chapter_title(int chapter, const MessageCatalogue& words = english_catalogue());

}  // namespace orva
