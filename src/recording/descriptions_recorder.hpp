#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "recording/new_output_file.hpp"
#include "recording/pause_spans.hpp"
#include "recording/run_recorder.hpp"
#include "tour/pause_descriptions.hpp"

namespace orva {

// The descriptions of the pauses a run reached as a WebVTT track (of the kind "descriptions", for
// a player's <track kind="descriptions">): one cue a pause, from the start of its wait to the key
// that took the tour on, named by the wait's label.
class DescriptionsRecorder : public RunRecorder {
  public:
    // Creates the file at once, so that a bad path is reported before the run. Throws OutputError.
    DescriptionsRecorder(const std::filesystem::path& path, const PauseDescriptions& descriptions);

    void screen_shown(Micros, std::span<const std::uint8_t, kPageShownBytes>,
                      const CursorState&) override {}
    void tone_queued(Micros, const Tone&) override {}
    void tones_stopped(Micros) override {}
    void pause_reached(Micros at, std::string_view label) override {
        pauses_.pause_reached(at, label);
    }
    void key_taken(Micros at) override { pauses_.key_taken(at); }
    void finish(Micros end) override;

  private:
    NewOutputFile file_;
    const PauseDescriptions& descriptions_;
    PauseSpanCollector pauses_;
};

// The described pauses as a whole WebVTT file; a pause without a description has no cue.
std::string descriptions_webvtt(std::span<const PauseSpan> pauses,
                                const PauseDescriptions& descriptions);

}  // namespace orva
