/*
 * Turns scheduled tones into samples of a band-limited square wave. add() places a tone on the
 * sample line, using the anchor that ties a time to a sample number, and next_sample() walks that
 * line one sample at a time, ending the current tone and beginning the next. Tones are ramped in
 * and out to avoid clicks, except where one starts exactly at the end of another: there the phase
 * runs on and only the harmonics are blended. The members hold plain shared state with no locking
 * here, so calls from several threads need the caller's own.
 */
#include "platform/tone_synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orva {

namespace {

constexpr double kRampSeconds = 0.002;
// Harmonics fade out between these frequencies (capped by the sample rate), so that none comes
// near half the sample rate and a change of frequency adds or drops only faint ones.
constexpr double kPassEdgeHz = 15000;
constexpr double kStopEdgeHz = 19000;

// Rounds down for negative values too, where C++ division rounds towards zero: -1 / 4 gives -1,
// not 0. Times before the anchor thus round the same way as later ones.
std::int64_t floor_div(std::int64_t numerator, std::int64_t denominator) {
    std::int64_t quotient = numerator / denominator;
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) --quotient;
    return quotient;
}

// Raised-cosine fade-in: sample i of n, never exactly 0 or 1 inside the ramp.
float ramp_curve(int i, int n) {
    const double x = std::sin(std::numbers::pi / 2 * (i + 0.5) / n);
    return static_cast<float>(x * x);
}

}  // namespace

ToneSynth::ToneSynth(int sample_rate, float volume)
    : sample_rate_(sample_rate),
      volume_(volume),
      ramp_(std::max(1, static_cast<int>(std::lround(kRampSeconds * sample_rate)))) {}

void ToneSynth::set_anchor(Micros time, std::int64_t sample) {
    anchor_time_ = time;
    anchor_sample_ = sample;
}

std::int64_t ToneSynth::sample_at(Micros time) const {
    // The added half million rounds to the nearest sample: at 48,000 Hz, 1,000 microseconds after
    // the anchor is sample 48.
    return anchor_sample_ + floor_div((time - anchor_time_) * sample_rate_ + 500'000, 1'000'000);
}

// Keeps the queue in order and free of overlaps. A start that has passed, or that falls inside an
// earlier tone, moves later while the end stays put, so a late tone is shortened and one with
// nothing left is dropped.
void ToneSynth::add(const Tone& tone) {
    if (tone.frequency_hz <= 0 || tone.duration <= 0) return;
    std::int64_t start = std::max(sample_at(tone.start), position_);
    const std::int64_t end = sample_at(tone.start + tone.duration);
    if (sounding_) start = std::max(start, current_.end);
    if (!queue_.empty()) start = std::max(start, queue_.back().end);
    if (start >= end) return;
    queue_.push_back({tone.frequency_hz, start, end});
}

void ToneSynth::stop() {
    queue_.clear();
    // A fade already running is left alone, as starting it again would make the level jump up.
    if (sounding_ && fade_left_ == 0) fade_left_ = ramp_;
}

bool ToneSynth::idle() const {
    return !sounding_ && queue_.empty();
}

void ToneSynth::render(std::span<float> out) {
    for (float& sample : out) sample = next_sample();
}

// The weights of the odd harmonics of a square wave, 4 / (pi k), tapered near the top. At 48,000
// Hz a 1,000 Hz tone keeps harmonics 1 to 15 whole, 17 at half and none from 19 on. The loop ends
// only for a positive frequency, which add() ensures.
std::vector<float> ToneSynth::harmonic_weights(int frequency_hz) const {
    const double pass = std::min(kPassEdgeHz, 0.36 * sample_rate_);
    const double stop = std::min(kStopEdgeHz, 0.45 * sample_rate_);
    std::vector<float> weights;
    for (int k = 1;; k += 2) {
        const double f = static_cast<double>(k) * frequency_hz;
        if (f >= stop) break;
        const double taper =
            f <= pass ? 1.0 : 0.5 + 0.5 * std::cos(std::numbers::pi * (f - pass) / (stop - pass));
        weights.push_back(static_cast<float>(4.0 / (std::numbers::pi * k) * taper));
    }
    return weights;
}

void ToneSynth::begin_tone(const Scheduled& tone) {
    const bool joined = joined_end_ == tone.start;
    const std::int64_t length = tone.end - tone.start;
    // At most half the tone, so that fade-in and fade-out never overlap: a tone of 10 samples gets
    // ramps of 5 at most.
    const int longest_ramp = static_cast<int>(std::min<std::int64_t>(ramp_, length / 2));
    current_ = tone;
    sounding_ = true;
    release_decided_ = false;
    release_ = 0;
    phase_step_ = static_cast<double>(tone.frequency_hz) / sample_rate_;
    if (joined) {
        // Same phase and level: only the harmonics that the new pitch adds or drops are blended.
        attack_ = 0;
        previous_weights_ = std::move(weights_);
        blend_left_ = ramp_;
    } else {
        attack_ = longest_ramp;
        phase_ = 0.25;  // the speaker cone starts from a plateau of the wave
        previous_weights_.clear();
        blend_left_ = 0;
    }
    weights_ = harmonic_weights(tone.frequency_hz);
}

float ToneSynth::square_wave(double phase) {
    const double theta = 2 * std::numbers::pi * phase;
    const double twice_cos = 2 * std::cos(2 * theta);
    const std::size_t count = std::max(weights_.size(), previous_weights_.size());
    // The share of the old weights, falling from nearly 1 to nearly 0 over the ramp.
    const double blend = blend_left_ > 0 ? 1.0 - ramp_curve(ramp_ - blend_left_, ramp_) : 0.0;
    // sin((k + 2) theta) = 2 cos(2 theta) sin(k theta) - sin((k - 2) theta), odd k only.
    double before = -std::sin(theta);
    double now = -before;
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double target = i < weights_.size() ? weights_[i] : 0.0;
        double weight = target;
        if (blend > 0) {
            const double old = i < previous_weights_.size() ? previous_weights_[i] : 0.0;
            weight = old * blend + target * (1 - blend);
        }
        sum += weight * now;
        const double next = twice_cos * now - before;
        before = now;
        now = next;
    }
    return static_cast<float>(sum);
}

float ToneSynth::next_sample() {
    const std::int64_t s = position_++;
    // The finished tone is retired before the queue is looked at, so a following tone takes over
    // on this very sample. begin_tone() needs the joined_end_ set here, which names the end only
    // if the tone stopped at full level.
    if (sounding_ && s >= current_.end) {
        sounding_ = false;
        joined_end_ = (release_ == 0 && fade_left_ == 0) ? current_.end : -1;
        fade_left_ = 0;
    }
    if (!sounding_ && !queue_.empty() && queue_.front().start <= s) {
        begin_tone(queue_.front());
        queue_.pop_front();
    }
    if (!sounding_) {
        if (s > joined_end_) joined_end_ = -1;
        return 0.0f;
    }

    const std::int64_t length = current_.end - current_.start;
    const int longest_ramp = static_cast<int>(std::min<std::int64_t>(ramp_, length / 2));
    // Counts down to 0 on the tone's last sample, where the fade-out is at its quietest.
    const std::int64_t to_end = current_.end - 1 - s;
    if (!release_decided_ && to_end < longest_ramp) {
        // Decided once, so that a tone queued late cannot cut a fade-out short with a jump.
        const bool followed = !queue_.empty() && queue_.front().start == current_.end;
        release_ = followed ? 0 : longest_ramp;
        release_decided_ = true;
    }
    float envelope = 1.0f;
    const std::int64_t from_start = s - current_.start;
    if (from_start < attack_) envelope *= ramp_curve(static_cast<int>(from_start), attack_);
    if (to_end < release_) envelope *= ramp_curve(static_cast<int>(to_end), release_);
    if (fade_left_ > 0) {
        // Multiplies the other ramps instead of replacing them, so a stop during a fade-in or
        // fade-out causes no jump.
        envelope *= ramp_curve(fade_left_ - 1, ramp_);
        if (--fade_left_ == 0) {
            sounding_ = false;
            joined_end_ = -1;
        }
    }

    const float value = volume_ * envelope * square_wave(phase_);
    if (blend_left_ > 0) --blend_left_;
    phase_ += phase_step_;
    // Keeps the phase between 0 and 1, so it does not lose precision in a long tone.
    phase_ -= std::floor(phase_);
    return value;
}

}  // namespace orva
