#include "recording/recording_platform.hpp"

#include <algorithm>

#include "tour/guided_path.hpp"

namespace orva {

std::string pause_label(std::size_t pause) {
    if (pause >= 1 && pause <= kGuidedPath.size()) return std::string(kGuidedPath[pause - 1].label);
    return "pause " + std::to_string(pause);
}

std::string chapter_title(int chapter) {
    for (const Chapter& known : kChapters)
        if (known.number == chapter) return std::string(known.title);
    return "chapter " + std::to_string(chapter);
}

RecordingPlatform::RecordingPlatform(Micros utc_start, std::vector<ScriptedKey> keys,
                                     Micros key_delay,
                                     std::vector<std::reference_wrapper<RunRecorder>> recorders)
    : HeadlessPlatform(utc_start, std::move(keys), key_delay),
      recorders_(std::move(recorders)),
      key_delay_(key_delay) {
    for (RunRecorder& recorder : recorders_) recorder.chapter_started(0, kGuidedPath[0].chapter);
}

void RecordingPlatform::moved_on() {
    pause_told_ = false;
    const std::size_t pause = pauses_.pause();
    if (pause > kGuidedPath.size()) return;
    const int chapter = kGuidedPath[pause - 1].chapter;
    if (first_step_of_chapter(chapter) != pause) return;
    for (RunRecorder& recorder : recorders_) recorder.chapter_started(monotonic_now(), chapter);
}

void RecordingPlatform::at_pause() {
    if (pause_told_) return;
    pause_told_ = true;
    for (RunRecorder& recorder : recorders_)
        recorder.pause_reached(monotonic_now(), pauses_.pause());
}

void RecordingPlatform::present(std::span<const std::uint8_t, kPageShownBytes> page0,
                                const CursorState& cursor) {
    HeadlessPlatform::present(page0, cursor);
    if (pauses_.presented(page0)) moved_on();
    last_cursor_ = cursor;
    std::copy(page0.begin(), page0.end(), last_page_.begin());
    for (RunRecorder& recorder : recorders_) recorder.screen_shown(monotonic_now(), page0, cursor);
}

std::string RecordingPlatform::read_key() {
    std::string key = HeadlessPlatform::read_key();
    if (!key.empty()) {
        // A key typed ahead is taken at its pause without a wait.
        at_pause();
        pauses_.key_taken(keys_taken(), last_page_);
    }
    return key;
}

void RecordingPlatform::wait_for_key() {
    pauses_.waiting();
    at_pause();
    HeadlessPlatform::wait_for_key();
}

void RecordingPlatform::sleep_until(Micros deadline) {
    if (pauses_.acted()) moved_on();
    HeadlessPlatform::sleep_until(deadline);
}

void RecordingPlatform::sound_tone(const Tone& tone) {
    if (pauses_.acted()) moved_on();
    HeadlessPlatform::sound_tone(tone);
    if (tone.frequency_hz > 0) sound_end_ = std::max(sound_end_, tone.start + tone.duration);
    for (RunRecorder& recorder : recorders_) recorder.tone_queued(monotonic_now(), tone);
}

void RecordingPlatform::stop_tones() {
    HeadlessPlatform::stop_tones();
    sound_end_ = std::min(sound_end_, monotonic_now());
    for (RunRecorder& recorder : recorders_) recorder.tones_stopped(monotonic_now());
}

void RecordingPlatform::run_command(const std::string& command_line) {
    if (pauses_.acted()) moved_on();
    HeadlessPlatform::run_command(command_line);
}

Micros RecordingPlatform::run_end() {
    return std::max(monotonic_now() + key_delay_, sound_end_);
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
