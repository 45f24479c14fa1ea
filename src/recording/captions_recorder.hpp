#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "alerts/sound_captions.hpp"
#include "recording/new_output_file.hpp"
#include "recording/run_recorder.hpp"

namespace orva {

// The captions of the run's sounds as a WebVTT file, told from the tones the speaker was given.
class CaptionsRecorder : public RunRecorder {
  public:
    // Creates the file at once, so that a bad path is reported before the run. Throws OutputError.
    // The captions are in the words of `words`, which must outlive this.
    explicit CaptionsRecorder(const std::filesystem::path& path,
                              const MessageCatalogue& words = english_catalogue());

    void screen_shown(Micros, std::span<const std::uint8_t, kPageShownBytes>,
                      const CursorState&) override {}
    void tone_queued(Micros, const Tone& tone) override { tones_.push_back(tone); }
    void tones_stopped(Micros) override {}
    void finish(Micros end) override;

  private:
    NewOutputFile file_;
    const MessageCatalogue& words_;
    std::vector<Tone> tones_;
};

// A cue's time as WebVTT writes it: HH:MM:SS.mmm, to the nearest millisecond.
std::string webvtt_time(Micros at);
// A caption's text as a WebVTT cue payload: "&", "<" and ">" escaped, one line.
std::string webvtt_payload(std::string_view text);
// The captions as a whole WebVTT file.
std::string webvtt_text(std::span<const SoundCaption> captions);

}  // namespace orva
