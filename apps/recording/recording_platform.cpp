/*
 * Passes a headless run on to its recorders: each override lets HeadlessPlatform act first, then
 * tells the recorders in turn, and what it keeps of the cursor and the sound lets
 * finish_recordings close them at the right moment.
 */
#include "recording_platform.hpp"

#include <algorithm>

namespace orva {

RecordingPlatform::RecordingPlatform(Micros utc_start, std::vector<ScriptedKey> keys,
                                     Micros key_delay,
                                     std::vector<std::reference_wrapper<RunRecorder>> recorders)
    : HeadlessPlatform(utc_start, std::move(keys), key_delay), recorders_(std::move(recorders)) {}

void RecordingPlatform::present(std::span<const std::uint8_t, kPageShownBytes> page0,
                                const CursorState& cursor) {
    HeadlessPlatform::present(page0, cursor);
    last_cursor_ = cursor;
    for (RunRecorder& recorder : recorders_) recorder.screen_shown(monotonic_now(), page0, cursor);
}

void RecordingPlatform::sound_tone(const Tone& tone) {
    HeadlessPlatform::sound_tone(tone);
    // A tone of 0 Hz makes no sound, so a rest at the end does not lengthen the run.
    if (tone.frequency_hz > 0) sound_end_ = std::max(sound_end_, tone.start + tone.duration);
    for (RunRecorder& recorder : recorders_) recorder.tone_queued(monotonic_now(), tone);
}

void RecordingPlatform::stop_tones() {
    HeadlessPlatform::stop_tones();
    // Sound due to end at 5 s but stopped at 3 s now ends at 3 s; an end already past stays.
    sound_end_ = std::min(sound_end_, monotonic_now());
    for (RunRecorder& recorder : recorders_) recorder.tones_stopped(monotonic_now());
}

Micros RecordingPlatform::run_end() {
    return std::max(monotonic_now(), sound_end_);
}

void RecordingPlatform::finish_recordings(
    std::span<const std::uint8_t, kPageShownBytes> final_page) {
    const Micros end = run_end();
    for (RunRecorder& recorder : recorders_) {
        recorder.screen_shown(monotonic_now(), final_page, last_cursor_);
        recorder.finish(end);
    }
}

}  // namespace orva
