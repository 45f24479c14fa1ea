#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "console/platform.hpp"
#include "platform/sound/tone_synth.hpp"

namespace orva {

// The speaker on the host's sound device: SDL pulls samples from a ToneSynth on its own thread.
// When there is no sound device the speaker is silent, SDL's audio is shut down again and
// problem() tells why; everything else runs as before, since the program's timing follows the
// monotonic clock, not the sound device. After a second of silence the device is closed, so that
// its thread does not run through silence, and it is opened again for the next tone. A sequence
// of tones keeps its rhythm in the device's samples; when the device's clock runs fast, a
// sequence starts far enough ahead that the device never runs out of it.
class SdlAudio {
  public:
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool active() const { return synth_.has_value(); }
    // Why there is no sound, in SDL's words; empty while there is a device.
    const std::string& problem() const { return problem_; }
    int sample_rate() const { return synth_ ? synth_->sample_rate() : 0; }
    // Whether the device is open (its thread runs) at the moment.
    bool device_open() const { return device_ != 0; }

    void play(const Tone& tone);
    void stop();
    // Silences the speaker at once and closes the device (the program is about to be stopped).
    void pause();

    // When close_if_silent() should next be called, while the device is open.
    std::optional<Micros> close_time() const;
    // Closes the device once it has been silent for a second.
    void close_if_silent(Micros now);

  private:
    static void fill(void* self, Uint8* stream, int length);
    bool open_device();
    void close_device();
    // Samples per second of the device as measured against the monotonic clock, and the sample
    // it reaches at `time`; from its recent requests, so that a fast or slow device clock is
    // followed. Needs mutex_.
    void anchor_to_device(Micros time);

    bool subsystem_started_ = false;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    std::string problem_;
    std::mutex mutex_;
    std::optional<ToneSynth> synth_;
    // The device's recent requests for samples: when, and the first sample each took.
    struct Request {
        Micros time;
        std::int64_t position;
    };
    static constexpr std::size_t kRequestsKept = 128;
    std::array<Request, kRequestsKept> requests_{};
    std::size_t request_count_ = 0;
    Micros opened_at_ = 0;
    // How far ahead of the device's request a new tone is placed, so it is never already past.
    std::int64_t lead_samples_ = 0;
    // The device's samples per microsecond as last measured (0 before any measurement).
    double measured_rate_ = 0;
    // End of the last tone handed over, or of the last stop, on the monotonic clock.
    Micros sound_until_ = 0;
};

}  // namespace orva
