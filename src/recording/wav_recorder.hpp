#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "recording/described_sound.hpp"
#include "recording/new_output_file.hpp"
#include "recording/run_recorder.hpp"
#include "recording/soundtrack.hpp"

namespace orva {

// The most sound a WAV file holds: its sizes are 32-bit (some 12.4 hours at 48 kHz, 16-bit).
double longest_wav_seconds();

// The run's soundtrack as a WAV file: 48 kHz, 16-bit, mono PCM, with a cue point at the start of
// each chapter, labelled with its title (a "cue " chunk and a "LIST" "adtl" chunk after the
// samples, as audio editors read them).
class WavRecorder : public RunRecorder {
  public:
    // Creates the file at once, so that a bad path is reported before the run. Throws OutputError.
    // With `spoken`, the descriptions are spoken in the sound; it must outlive this.
    // Its cues are labelled in the words of `words`, which must outlive this.
    explicit WavRecorder(const std::filesystem::path& path, const DescribedSound* spoken = nullptr,
                         const MessageCatalogue& words = english_catalogue());

    void screen_shown(Micros, std::span<const std::uint8_t, kPageShownBytes>,
                      const CursorState&) override {}
    void tone_queued(Micros at, const Tone& tone) override { soundtrack_.tone_queued(at, tone); }
    void tones_stopped(Micros at) override { soundtrack_.tones_stopped(at); }
    void chapter_started(Micros at, int chapter) override;
    void finish(Micros end) override;

  private:
    void write_samples(std::span<const float> samples);

    NewOutputFile file_;
    const DescribedSound* spoken_;
    const MessageCatalogue& words_;
    std::vector<float> mixed_;
    Soundtrack soundtrack_;
    std::int64_t data_bytes_ = 0;
    std::vector<std::pair<std::int64_t, std::string>> cues_;  // sample, label
};

// A float sample (full scale +-1) as a 16-bit PCM value.
std::int16_t pcm16(float sample);

}  // namespace orva
