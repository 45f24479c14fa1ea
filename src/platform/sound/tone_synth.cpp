#include "platform/sound/tone_synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "console/floor_division.hpp"

namespace orva {

namespace {

constexpr double kRampSeconds = 0.002;
// The most a tone may come after the last one's end and still join it (the tour's own gaps
// between tones are longer).
constexpr Micros kLateJoin = 30'000;
// Harmonics fade out between these frequencies (capped by the sample rate), so that none comes
// near half the sample rate and a change of frequency adds or drops only faint ones.
constexpr double kPassEdgeHz = 15000;
constexpr double kStopEdgeHz = 19000;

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

void ToneSynth::set_anchor(Micros time, std::int64_t sample, double samples_per_second) {
    anchor_time_ = time;
    anchor_sample_ = sample;
    anchor_rate_ = samples_per_second;
}

std::int64_t ToneSynth::sample_at(Micros time) const {
    if (anchor_rate_ <= 0)
        return anchor_sample_ +
               floor_div((time - anchor_time_) * sample_rate_ + 500'000, 1'000'000);
    const long double offset =
        static_cast<long double>(time - anchor_time_) * anchor_rate_ / 1'000'000.0L;
    return anchor_sample_ + static_cast<std::int64_t>(std::floor(offset + 0.5L));
}

void ToneSynth::add(const Tone& tone) {
    if (tone.duration <= 0) return;
    // Lengths are kept in samples at the sample rate: the device's own time. A tone (or timed
    // silence) that starts where the last one ends is placed right behind it, so that a sequence
    // keeps its rhythm in samples however the anchor moves meanwhile.
    const auto at_rate = [this](Micros time) {
        return floor_div((time - anchor_time_) * sample_rate_ + 500'000, 1'000'000);
    };
    // One handed over a little late, while the sound before it still plays, follows on as well:
    // the program fell behind for a moment, the sequence need not.
    const Micros after_last = tone.start - last_end_time_;
    const bool follows_on = last_end_time_ >= 0 && after_last >= 0 && after_last <= kLateJoin &&
                            last_end_sample_ >= position_;
    std::int64_t start = follows_on ? last_end_sample_ : sample_at(tone.start);
    std::int64_t end = start + at_rate(tone.start + tone.duration) - at_rate(tone.start);
    last_end_time_ = tone.start + tone.duration;
    last_end_sample_ = end;
    start = std::max(start, position_);
    if (sounding_) start = std::max(start, current_.end);
    if (!queue_.empty()) start = std::max(start, queue_.back().end);
    if (tone.frequency_hz <= 0 || start >= end) return;
    queue_.push_back({tone.frequency_hz, start, end});
}

void ToneSynth::stop() {
    queue_.clear();
    last_end_time_ = -1;
    if (sounding_ && fade_left_ == 0) fade_left_ = ramp_;
}

bool ToneSynth::idle() const {
    return !sounding_ && queue_.empty();
}

void ToneSynth::render(std::span<float> out) {
    for (float& sample : out) sample = next_sample();
}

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

namespace {

std::vector<float> shared_harmonics(const std::vector<float>& a, const std::vector<float>& b) {
    std::vector<float> shared(std::min(a.size(), b.size()));
    for (std::size_t i = 0; i < shared.size(); ++i) shared[i] = std::min(a[i], b[i]);
    return shared;
}

}  // namespace

void ToneSynth::begin_tone(const Scheduled& tone) {
    const bool joined = joined_end_ == tone.start;
    const bool blended_out = join_out_ > 0;  // the tone before already passed into shared_weights_
    const std::int64_t length = tone.end - tone.start;
    const int longest_ramp = static_cast<int>(std::min<std::int64_t>(ramp_, length / 2));
    auto weights = harmonic_weights(tone.frequency_hz);
    current_ = tone;
    sounding_ = true;
    release_decided_ = false;
    release_ = 0;
    join_out_ = 0;
    phase_step_ = static_cast<double>(tone.frequency_hz) / sample_rate_;
    if (joined) {
        // Same phase and level as the tone before; only harmonics are blended in.
        attack_ = 0;
        if (!blended_out) shared_weights_ = shared_harmonics(weights_, weights);
        join_in_ = longest_ramp;
    } else {
        attack_ = longest_ramp;
        join_in_ = 0;
        phase_ = 0.25;  // the speaker cone starts from a plateau of the wave
    }
    weights_ = std::move(weights);
}

float ToneSynth::square_wave(double phase, const std::vector<float>& from,
                             const std::vector<float>* to, double mix) {
    const double theta = 2 * std::numbers::pi * phase;
    const double twice_cos = 2 * std::cos(2 * theta);
    const std::size_t count = std::max(from.size(), to ? to->size() : 0);
    // sin((k + 2) theta) = 2 cos(2 theta) sin(k theta) - sin((k - 2) theta), odd k only.
    double before = -std::sin(theta);
    double now = -before;
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        double weight = i < from.size() ? from[i] : 0.0;
        if (to) weight += mix * ((i < to->size() ? (*to)[i] : 0.0) - weight);
        sum += weight * now;
        const double next = twice_cos * now - before;
        before = now;
        now = next;
    }
    return static_cast<float>(sum);
}

float ToneSynth::next_sample() {
    const std::int64_t s = position_++;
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
    const std::int64_t to_end = current_.end - 1 - s;
    const std::int64_t from_start = s - current_.start;
    if (!release_decided_ && to_end < longest_ramp) {
        // Decided once, so that a tone queued late cannot cut a fade-out short with a jump.
        const bool followed = !queue_.empty() && queue_.front().start == current_.end;
        release_ = followed ? 0 : longest_ramp;
        if (followed) {
            join_out_ = longest_ramp;
            shared_weights_ =
                shared_harmonics(weights_, harmonic_weights(queue_.front().frequency_hz));
        }
        release_decided_ = true;
    }

    float envelope = 1.0f;
    if (from_start < attack_) envelope *= ramp_curve(static_cast<int>(from_start), attack_);
    if (to_end < release_) envelope *= ramp_curve(static_cast<int>(to_end), release_);
    if (fade_left_ > 0) {
        envelope *= ramp_curve(fade_left_ - 1, ramp_);
        if (--fade_left_ == 0) {
            sounding_ = false;
            joined_end_ = -1;
        }
    }

    float wave = 0;
    if (to_end < join_out_) {
        const double mix = 1.0 - ramp_curve(static_cast<int>(to_end), join_out_);
        wave = square_wave(phase_, weights_, &shared_weights_, mix);
    } else if (from_start < join_in_) {
        const double mix = ramp_curve(static_cast<int>(from_start), join_in_);
        wave = square_wave(phase_, shared_weights_, &weights_, mix);
    } else {
        wave = square_wave(phase_, weights_, nullptr, 0);
    }
    const float value = volume_ * envelope * wave;
    phase_ += phase_step_;
    phase_ -= std::floor(phase_);
    return value;
}

}  // namespace orva
