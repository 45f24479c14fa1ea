// The page's speaker: the terminal's tone synthesiser as a small WebAssembly module of its own,
// run by the page's audio worklet (src/platform/web/page/tone_worklet.js) on the audio thread.
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/sound/tone_synth.hpp"

namespace {

// One speaker: the synthesiser and the block it renders into, handed to the worklet as a handle.
struct Speaker {
    explicit Speaker(int sample_rate) : synth(sample_rate) {}
    orva::ToneSynth synth;
    std::array<float, 128> block{};
};

}  // namespace

extern "C" {

__attribute__((export_name("speaker_create"))) Speaker* speaker_create(int sample_rate) {
    // The worklet owns the speaker for the page's life; speaker_destroy gives it back.
    return std::make_unique<Speaker>(sample_rate).release();
}

__attribute__((export_name("speaker_destroy"))) void speaker_destroy(Speaker* speaker) {
    std::unique_ptr<Speaker> owned(speaker);
}

// After silence the tone is placed by the worklet's render position, `lead` samples ahead, at the
// page's clock reading `now_us`; tones that follow on stay sample-exact.
__attribute__((export_name("speaker_tone"))) void speaker_tone(Speaker* speaker, int hz,
                                                               double start_us, double duration_us,
                                                               double now_us, int lead) {
    orva::ToneSynth& synth = speaker->synth;
    if (synth.idle()) synth.set_anchor(static_cast<orva::Micros>(now_us), synth.position() + lead);
    orva::Tone tone;
    tone.frequency_hz = hz;
    tone.start = static_cast<orva::Micros>(start_us);
    tone.duration = static_cast<orva::Micros>(duration_us);
    synth.add(tone);
}

__attribute__((export_name("speaker_stop"))) void speaker_stop(Speaker* speaker) {
    speaker->synth.stop();
}

// Renders `count` (at most 128) samples; returns where they are.
__attribute__((export_name("speaker_render"))) float* speaker_render(Speaker* speaker, int count) {
    const std::span<float> out(speaker->block.data(),
                               static_cast<std::size_t>(count < 128 ? count : 128));
    speaker->synth.render(out);
    return speaker->block.data();
}

}  // extern "C"
