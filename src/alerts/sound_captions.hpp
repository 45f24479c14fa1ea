#pragma once

#include <span>
#include <string>
#include <vector>

#include "console/platform.hpp"

namespace orva {

// A caption for a sound, shown from `start` to `end` (monotonic microseconds).
struct SoundCaption {
    Micros start = 0;
    Micros end = 0;
    std::string text;
};

// The captions of the tones handed to the speaker, in time order, told from the tones alone. Each
// sound (tones back to back, timed silences between them included) gets one caption naming it:
// the klaxon and the siren with what they alert to, the bell's beep, or any other tone; Morse
// code is spelt out, its caption growing by a letter as each letter starts to sound.
std::vector<SoundCaption> sound_captions(std::span<const Tone> tones);

}  // namespace orva
