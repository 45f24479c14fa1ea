#pragma once

#include <vector>

#include "console/file_lookup.hpp"
#include "platform/headless/headless_platform.hpp"
#include "recording/pause_spans.hpp"
#include "recording/run_recorder.hpp"

namespace orva {

// A replay as it is asked for: the clock's start, the keys, the pause before each key, the files.
struct RunPlan {
    Micros utc_start = 0;
    std::vector<ScriptedKey> keys;
    Micros pause = HeadlessPlatform::kKeyDelay;
    FileFolders folders;
};

struct ChapterMark {
    Micros at = 0;
    int chapter = 0;
};

// What a run holds from start to end, for a recording that must know it before it begins (a
// video's chapters and captions go before its pictures, and its described sound is placed
// against the tones to come): its chapters, its tones, its pauses, its end.
struct RunTimeline {
    std::vector<ChapterMark> chapters;
    std::vector<Tone> tones;
    std::vector<PauseSpan> pauses;
    Micros end = 0;
};

// Collects a run's timeline as it goes.
class TimelineRecorder : public RunRecorder {
  public:
    void screen_shown(Micros, std::span<const std::uint8_t, kPageShownBytes>,
                      const CursorState&) override {}
    void tone_queued(Micros, const Tone& tone) override { timeline_.tones.push_back(tone); }
    void tones_stopped(Micros) override {}
    void chapter_started(Micros at, int chapter) override {
        timeline_.chapters.push_back({at, chapter});
    }
    void pause_reached(Micros at, std::string_view label) override {
        pauses_.pause_reached(at, label);
    }
    void key_taken(Micros at) override { pauses_.key_taken(at); }
    void finish(Micros end) override {
        timeline_.end = end;
        pauses_.finish(end);
        timeline_.pauses = pauses_.spans();
    }

    const RunTimeline& timeline() const { return timeline_; }

  private:
    RunTimeline timeline_;
    PauseSpanCollector pauses_;
};

// The timeline of the run `plan` asks for, learnt by running the tour once on the virtual clock
// with nothing recorded: the same keys and clock give the same run.
RunTimeline preview_run(const RunPlan& plan);

}  // namespace orva
