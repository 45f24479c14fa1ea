#include "platform/sdl_audio.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <span>

#include "platform/host_clock.hpp"

namespace orva {

namespace {

constexpr int kWantedRate = 48000;
constexpr int kWantedBufferSamples = 512;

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
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    subsystem_started_ = true;

    SDL_AudioSpec wanted{};
    wanted.freq = kWantedRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = kWantedBufferSamples;
    wanted.callback = &SdlAudio::fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) return;
    {
        std::lock_guard lock(mutex_);
        synth_.emplace(obtained.freq);
        lead_samples_ = 2 * static_cast<std::int64_t>(obtained.samples);
        fill_time_ = monotonic_micros();
    }
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
    if (device_ != 0) {
        bool fading = false;
        {
            std::lock_guard lock(mutex_);
            fading = !synth_->idle();
            synth_->stop();
        }
        // Let the fade-out reach the speaker, so the program does not end on a pop.
        if (fading) {
            const auto samples = lead_samples_ + synth_->ramp_samples();
            SDL_Delay(static_cast<Uint32>(samples * 1000 / synth_->sample_rate() + 10));
        }
        StderrSilenced quiet;
        SDL_CloseAudioDevice(device_);
    }
    if (subsystem_started_) {
        StderrSilenced quiet;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudio::play(const Tone& tone) {
    if (!synth_) return;
    std::lock_guard lock(mutex_);
    // After silence the tone is placed by the device's latest request, which also takes up any
    // drift between the sound card's clock and ours; tones that follow on stay sample-exact.
    if (synth_->idle()) synth_->set_anchor(fill_time_, fill_position_ + lead_samples_);
    synth_->add(tone);
}

void SdlAudio::stop() {
    if (!synth_) return;
    std::lock_guard lock(mutex_);
    synth_->stop();
}

void SdlAudio::fill(void* self, Uint8* stream, int length) {
    auto& audio = *static_cast<SdlAudio*>(self);
    std::lock_guard lock(audio.mutex_);
    audio.fill_time_ = monotonic_micros();
    audio.fill_position_ = audio.synth_->position();
    audio.synth_->render(std::span(reinterpret_cast<float*>(stream),
                                   static_cast<std::size_t>(length) / sizeof(float)));
}

}  // namespace orva
