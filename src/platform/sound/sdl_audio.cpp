#include "platform/sound/sdl_audio.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/host_clock.hpp"

namespace orva {

namespace {

constexpr int kWantedRate = 48000;
constexpr int kWantedBufferSamples = 512;
constexpr Micros kSilenceBeforeClosing = 1'000'000;
// The longest run of tones without a break in the tour (the siren's, with its last sweep).
constexpr double kLongestSequence = 4'500'000;
// How much faster than the monotonic clock a device is taken to run until it has been measured.
constexpr double kFastestDevice = 0.05;

// Sound libraries report a missing device on stderr, which would scribble over the screen.
class StderrSilenced {
  public:
    StderrSilenced() : saved_(dup(STDERR_FILENO)) {
        const int null_device = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null_device >= 0) dup2(null_device, STDERR_FILENO);
        if (null_device >= 0) close(null_device);
    }
    ~StderrSilenced() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    StderrSilenced(const StderrSilenced&) = delete;
    StderrSilenced& operator=(const StderrSilenced&) = delete;

  private:
    int saved_;
};

}  // namespace

SdlAudio::SdlAudio() {
    StderrSilenced quiet;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "orvademo");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem_ = SDL_GetError();
        if (problem_.empty()) problem_ = "no audio driver";
        return;
    }
    subsystem_started_ = true;
    if (!open_device()) {
        problem_ = SDL_GetError();
        if (problem_.empty()) problem_ = "no audio device";
        // Nothing will sound: SDL's device watching would only wake the program for nothing.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_started_ = false;
        return;
    }
    sound_until_ = monotonic_micros();
}

SdlAudio::~SdlAudio() {
    pause();
    if (subsystem_started_) {
        StderrSilenced quiet;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudio::open_device() {
    SDL_AudioSpec wanted{};
    wanted.freq = synth_ ? synth_->sample_rate() : kWantedRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = kWantedBufferSamples;
    wanted.callback = &SdlAudio::fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // Once the synthesiser runs at a rate, a reopened device is made to take that rate.
    const int changes = synth_ ? 0 : SDL_AUDIO_ALLOW_FREQUENCY_CHANGE;
    {
        StderrSilenced quiet;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, changes);
    }
    if (device_ == 0) return false;
    spec_ = obtained;
    {
        std::lock_guard lock(mutex_);
        if (!synth_) synth_.emplace(obtained.freq);
        lead_samples_ = 2 * static_cast<std::int64_t>(obtained.samples);
        request_count_ = 0;
        opened_at_ = monotonic_micros();
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::close_device() {
    if (device_ == 0) return;
    StderrSilenced quiet;
    // Not under mutex_: closing waits for the device's thread, which may be waiting for it.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

void SdlAudio::anchor_to_device(Micros time) {
    const int rate = synth_->sample_rate();
    // Requests from the device's first moments are left out: a device fills its buffers in a
    // burst when it starts.
    constexpr Micros kSettleTime = 200'000;
    constexpr Micros kShortestSpan = 100'000;
    const std::size_t kept = std::min(request_count_, kRequestsKept);
    double sum_t = 0, sum_p = 0;
    std::size_t used = 0;
    Micros first = 0, last = 0;
    const Request& newest = requests_[(request_count_ + kRequestsKept - 1) % kRequestsKept];
    for (std::size_t i = 0; i < kept; ++i) {
        const Request& r = requests_[i];
        if (r.time < opened_at_ + kSettleTime) continue;
        const double t = static_cast<double>(r.time - newest.time);
        sum_t += t;
        sum_p += static_cast<double>(r.position - newest.position);
        first = used == 0 ? r.time : std::min(first, r.time);
        last = used == 0 ? r.time : std::max(last, r.time);
        ++used;
    }
    const double nominal = rate / 1e6;
    // A device that runs fast plays a sequence in less time than the program hands it over:
    // starting that much ahead covers the longest sequence.
    const auto lead = [&] {
        const double fast =
            measured_rate_ > 0 ? std::max(0.0, measured_rate_ / nominal - 1) : kFastestDevice;
        return lead_samples_ + std::llround(fast * kLongestSequence * nominal);
    };
    if (request_count_ == 0) {
        synth_->set_anchor(time, synth_->position() + lead());
        return;
    }
    if (used < 8 || last - first < kShortestSpan) {
        synth_->set_anchor(newest.time, newest.position + lead());
        return;
    }
    // The least-squares line through the requests, samples against microseconds.
    const double mean_t = sum_t / static_cast<double>(used);
    const double mean_p = sum_p / static_cast<double>(used);
    double sxx = 0, sxp = 0;
    for (std::size_t i = 0; i < kept; ++i) {
        const Request& r = requests_[i];
        if (r.time < opened_at_ + kSettleTime) continue;
        const double dt = static_cast<double>(r.time - newest.time) - mean_t;
        sxx += dt * dt;
        sxp += dt * (static_cast<double>(r.position - newest.position) - mean_p);
    }
    const double slope = std::clamp(sxx > 0 ? sxp / sxx : nominal, 0.9 * nominal, 1.1 * nominal);
    measured_rate_ = slope;
    const double at_newest = mean_p - slope * mean_t;
    synth_->set_anchor(newest.time, newest.position + std::llround(at_newest) + lead(),
                       slope * 1e6);
}

void SdlAudio::play(const Tone& tone) {
    if (!synth_) return;
    sound_until_ = std::max(sound_until_, tone.start + tone.duration);
    if (tone.frequency_hz <= 0 && device_ == 0) return;
    if (device_ == 0 && !open_device()) return;
    std::lock_guard lock(mutex_);
    // Each tone is placed by where the device is, which takes up any drift between the sound
    // card's clock and ours; tones that follow on stay sample-exact.
    anchor_to_device(monotonic_micros());
    synth_->add(tone);
}

void SdlAudio::stop() {
    if (!synth_) return;
    sound_until_ = monotonic_micros();
    if (device_ == 0) return;
    std::lock_guard lock(mutex_);
    synth_->stop();
}

void SdlAudio::pause() {
    if (device_ == 0) return;
    bool fading = false;
    {
        std::lock_guard lock(mutex_);
        fading = !synth_->idle();
        synth_->stop();
    }
    // Let the fade-out reach the speaker, so that the sound does not end on a pop.
    if (fading) {
        const auto samples = lead_samples_ + synth_->ramp_samples();
        SDL_Delay(static_cast<Uint32>(samples * 1000 / synth_->sample_rate() + 10));
    }
    close_device();
}

std::optional<Micros> SdlAudio::close_time() const {
    if (device_ == 0) return std::nullopt;
    return sound_until_ + kSilenceBeforeClosing;
}

void SdlAudio::close_if_silent(Micros now) {
    if (device_ == 0 || now < sound_until_ + kSilenceBeforeClosing) return;
    {
        std::lock_guard lock(mutex_);
        if (!synth_->idle()) {
            sound_until_ = now;
            return;
        }
    }
    close_device();
}

void SdlAudio::fill(void* self, Uint8* stream, int length) {
    auto& audio = *static_cast<SdlAudio*>(self);
    std::lock_guard lock(audio.mutex_);
    audio.requests_[audio.request_count_ % kRequestsKept] = {monotonic_micros(),
                                                             audio.synth_->position()};
    ++audio.request_count_;
    audio.synth_->render(std::span(reinterpret_cast<float*>(stream),
                                   static_cast<std::size_t>(length) / sizeof(float)));
}

}  // namespace orva
