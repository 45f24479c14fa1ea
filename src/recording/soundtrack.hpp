#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "console/platform.hpp"
#include "platform/sound/tone_synth.hpp"

namespace orva {

// The speaker's sound of a headless run, from the synthesiser the terminal plays through: each
// tone is handed over at the virtual time the program handed it to the speaker, and the samples
// before that time are rendered first, as a sound card would have played them meanwhile.
class Soundtrack {
  public:
    static constexpr int kSampleRate = 48'000;
    using Sink = std::function<void(std::span<const float>)>;

    // `sink` receives every sample in order, in pieces.
    explicit Soundtrack(Sink sink);

    void tone_queued(Micros at, const Tone& tone);
    void tones_stopped(Micros at);
    // Renders every sample before the one `time` falls on.
    void render_until(Micros time);
    std::int64_t sample_at(Micros time) const { return synth_.sample_at(time); }

  private:
    ToneSynth synth_;
    Sink sink_;
    std::vector<float> buffer_;
};

}  // namespace orva
