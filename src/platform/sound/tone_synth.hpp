#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "console/platform.hpp"

namespace orva {

// The PC speaker as a sound card hears it: a square wave per tone, built from its odd harmonics
// below the audio band's edge so that nothing folds back, with tone boundaries on the exact sample
// that the tone's monotonic start and end map to. Tones that follow each other without a gap keep
// the wave's phase and level; sound that starts or stops after silence fades in or out over a
// couple of milliseconds. Not thread-safe: the owner serialises add/stop/render.
class ToneSynth {
  public:
    explicit ToneSynth(int sample_rate, float volume = 0.3f);

    int sample_rate() const { return sample_rate_; }
    // Length of the fade at the start and end of sound, in samples.
    int ramp_samples() const { return ramp_; }

    // From now on, monotonic time `time` falls on sample `sample`, and later times at
    // `samples_per_second` (the sample rate when 0): where a tone after silence starts, for an
    // owner that follows a device whose clock runs fast or slow. Tones keep their lengths at the
    // sample rate, and one that starts where the last one ends still joins it.
    void set_anchor(Micros time, std::int64_t sample, double samples_per_second = 0);
    std::int64_t sample_at(Micros time) const;

    // Queues a tone (frequency 0 is silence and needs no queueing). A tone that begins before the
    // next sample to render starts there instead; one that has already ended is dropped.
    void add(const Tone& tone);
    // Fades out whatever sounds, from the next sample to render, and drops every queued tone.
    void stop();

    // Writes the next samples and advances position().
    void render(std::span<float> out);
    std::int64_t position() const { return position_; }
    // Nothing sounds and nothing is queued.
    bool idle() const;

  private:
    struct Scheduled {
        int frequency_hz;
        std::int64_t start;
        std::int64_t end;
    };

    float next_sample();
    void begin_tone(const Scheduled& tone);
    std::vector<float> harmonic_weights(int frequency_hz) const;
    // The wave at `phase` with harmonic weights `from` blended towards `to` by `mix` (0..1).
    static float square_wave(double phase, const std::vector<float>& from,
                             const std::vector<float>* to, double mix);

    int sample_rate_;
    float volume_;
    int ramp_;
    Micros anchor_time_ = 0;
    std::int64_t anchor_sample_ = 0;
    double anchor_rate_ = 0;  // 0: the sample rate, in whole samples
    // Where the last tone added ends, on the monotonic clock and in samples.
    Micros last_end_time_ = -1;
    std::int64_t last_end_sample_ = 0;
    std::int64_t position_ = 0;
    std::deque<Scheduled> queue_;

    // The tone being rendered.
    bool sounding_ = false;
    Scheduled current_{0, 0, 0};
    int attack_ = 0;   // fade-in length of the current tone, 0 when it joins the one before
    int release_ = 0;  // fade-out length at its end, decided once the end comes near
    bool release_decided_ = false;
    double phase_ = 0;  // in cycles, 0..1
    double phase_step_ = 0;
    std::vector<float> weights_;  // weight of harmonic 2i+1 for the current pitch
    // Across a join the wave passes through the harmonics both pitches share: the tone before
    // blends into them over its last samples, the tone after out of them over its first, so
    // that the wave stays continuous and no harmonic ever sits above the band.
    std::vector<float> shared_weights_;
    int join_out_ = 0;   // length of the blend at the end of the current tone, 0 for none
    int join_in_ = 0;    // length of the blend at its start
    int fade_left_ = 0;  // samples left of the fade-out that stop() began
    // End sample of the last tone when it ended at full level, so that a tone starting there
    // carries on without a fade; -1 otherwise.
    std::int64_t joined_end_ = -1;
};

}  // namespace orva
