#pragma once

#include "alerts/sound_captions.hpp"
#include "platform/web/web_page_bridge.hpp"

namespace orva {

// Hands the page the caption of each sound as its tones reach the speaker.
class WebCaptions {
  public:
    void tone_handed(const Tone& tone) {
        if (const auto shown = captions_.tone_handed(tone))
            web_page::show_caption({shown->text, shown->text_when_over, shown->sound_start,
                                    shown->from, shown->until, shown->linger_until});
    }
    // The speaker was stopped: the caption goes at once.
    void stopped() {
        captions_.stopped();
        web_page::show_caption({});
    }

  private:
    LiveSoundCaptions captions_;
};

}  // namespace orva
