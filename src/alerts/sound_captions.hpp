#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/message_catalogue.hpp"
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
// code is spelt out, its caption growing by a letter as each letter starts to sound. The names are
// in the words of `words`; Morse letters stay letters.
std::vector<SoundCaption> sound_captions(std::span<const Tone> tones,
                                         const MessageCatalogue& words = english_catalogue());

// The caption of one sound still sounding, from its tones so far, the last just handed to the
// speaker: named as soon as its first tones show what it is, its Morse spelt up to the last
// letter sent in full. Empty while only silence came.
std::string sound_caption_so_far(std::span<const Tone> tones,
                                 const MessageCatalogue& words = english_catalogue());

// How long a caption stands after its sound is over, so that the last of it can be read.
inline constexpr Micros kCaptionLinger = 1'500'000;

// Captions as the tones reach the speaker, for a front end that shows them while they sound.
class LiveSoundCaptions {
  public:
    // The captions in the words of `words`, which must outlive this.
    explicit LiveSoundCaptions(const MessageCatalogue& words = english_catalogue())
        : words_(words) {}

    struct Shown {
        std::string text;
        Micros sound_start = 0;  // the sound's first tone
        Micros from = 0;         // the start of the tone sounding when the caption was told
        Micros until = 0;        // the end of the tones so far
        // The caption if no tone follows before `until`: the whole sound's last (a Morse
        // sound's last letter is known only once nothing follows it).
        std::string text_when_over;
        Micros linger_until = 0;  // when the caption goes if no tone follows
    };

    // A tone handed to the speaker: the caption from then on; nothing while only silence came.
    std::optional<Shown> tone_handed(const Tone& tone);
    // The speaker was stopped: the caption goes, and the next tone begins another sound.
    void stopped();

    // What stands at `now`: the caption while its sound sounds, then its whole text until
    // `linger_until`; empty after that.
    std::string standing(Micros now) const;
    // When what stands changes next, if it will.
    std::optional<Micros> next_change(Micros now) const;

  private:
    const MessageCatalogue& words_;
    std::vector<Tone> sound_;
    std::optional<Shown> last_;
};

}  // namespace orva
