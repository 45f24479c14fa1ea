#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <mutex>
#include <optional>

#include "console/platform.hpp"
#include "platform/tone_synth.hpp"

namespace orva {

// The speaker on the host's sound device: SDL pulls samples from a ToneSynth on its own thread.
// When there is no sound device the speaker is silent and everything else runs as before, since
// the program's timing follows the monotonic clock, not the sound device.
class SdlAudio {
  public:
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool active() const { return synth_.has_value(); }
    int sample_rate() const { return synth_ ? synth_->sample_rate() : 0; }

    void play(const Tone& tone);
    void stop();

  private:
    static void fill(void* self, Uint8* stream, int length);

    bool subsystem_started_ = false;
    SDL_AudioDeviceID device_ = 0;
    std::mutex mutex_;
    std::optional<ToneSynth> synth_;
    // Where the device was at its last request for samples: time, and the first sample it took.
    Micros fill_time_ = 0;
    std::int64_t fill_position_ = 0;
    // How far ahead of the device's request a new tone is placed, so it is never already past.
    std::int64_t lead_samples_ = 0;
};

}  // namespace orva
