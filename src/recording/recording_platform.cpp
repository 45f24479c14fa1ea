/*
 * Passes a headless run on to its recorders: each platform call goes to HeadlessPlatform and is
 * also reported with the virtual time. A wait is announced by key_wait_begins, reported once by
 * at_pause, and ended by a key from read_key. That key is held with its wait until a changed
 * screen, a sleep, a tone or a command shows that it took effect; then moved_on may start the next
 * chapter. finish_recordings closes all recorders at one common end.
 */
#include "recording/recording_platform.hpp"

#include <algorithm>

#include "tour/guided_path.hpp"
#include "tour/key_wait.hpp"

namespace orva {

std::string chapter_title(int chapter, const MessageCatalogue& words) {
    for (const Chapter& known : kChapters)
        if (known.number == chapter) return std::string(words.tr(known.title));
    return words.format("chapter %s", {std::to_string(chapter)});
}

RecordingPlatform::RecordingPlatform(Micros utc_start, std::vector<ScriptedKey> keys,
                                     Micros key_delay,
                                     std::vector<std::reference_wrapper<RunRecorder>> recorders)
    : HeadlessPlatform(utc_start, std::move(keys), key_delay),
      recorders_(std::move(recorders)),
      key_delay_(key_delay),
      chapter_(kGuidedPath.front()->chapter) {
    for (RunRecorder& recorder : recorders_) recorder.chapter_started(0, chapter_);
}

// Both moved_on and key_wait_begins report chapters; dropping a repeat here keeps the second from
// starting the same chapter twice.
void RecordingPlatform::tell_chapter(int chapter) {
    if (chapter == chapter_) return;
    chapter_ = chapter;
    for (RunRecorder& recorder : recorders_) recorder.chapter_started(monotonic_now(), chapter);
}

// A chapter starts with the key into it: where the key goes as the path's does, its chapter is
// the next pause's. Any other key's chapter is told as its wait begins.
void RecordingPlatform::moved_on() {
    if (!key_wait_ || !goes_along_path(*key_wait_, key_)) return;
    const std::size_t pause = pause_of(*key_wait_);
    // pause_of counts from 1, with 0 for a wait off the path, so its result is already the index
    // of the next pause: 3 leads to kGuidedPath[3], the fourth. The last pause has no next one.
    if (pause == 0 || pause >= kGuidedPath.size()) return;
    tell_chapter(kGuidedPath[pause]->chapter);
}

void RecordingPlatform::at_pause() {
    if (pause_told_ || !wait_) return;
    pause_told_ = true;
    for (RunRecorder& recorder : recorders_) recorder.pause_reached(monotonic_now(), wait_->label);
}

void RecordingPlatform::key_wait_begins(const KeyWait& wait) {
    // The same wait again: it swallowed the key, and the recorders know of it already.
    if (&wait == wait_) return;
    // Waits are told apart by address, so a KeyWait must stay alive while it is held here.
    wait_ = &wait;
    pause_told_ = false;
    tell_chapter(wait.chapter);
}

void RecordingPlatform::present(std::span<const std::uint8_t, kPageShownBytes> page0,
                                const CursorState& cursor) {
    HeadlessPlatform::present(page0, cursor);
    // Comes before screen_shown, so that a new chapter is reported ahead of its first screen.
    if (moved_on_.presented(page0)) moved_on();
    std::copy(page0.begin(), page0.end(), last_page_.begin());
    for (RunRecorder& recorder : recorders_) recorder.screen_shown(monotonic_now(), page0, cursor);
}

std::string RecordingPlatform::read_key() {
    std::string key = HeadlessPlatform::read_key();
    if (!key.empty()) {
        // A key typed ahead is taken at its wait without waiting.
        at_pause();
        // Kept apart from `wait_`, which may already name the next wait when the key is proven.
        key_wait_ = wait_;
        key_ = key;
        moved_on_.key_taken(last_page_);
        for (RunRecorder& recorder : recorders_) recorder.key_taken(monotonic_now());
    }
    return key;
}

void RecordingPlatform::wait_for_key() {
    moved_on_.waiting();
    at_pause();
    HeadlessPlatform::wait_for_key();
}

void RecordingPlatform::sleep_until(Micros deadline) {
    // Before the sleep, so that the chapter is stamped with the time the sleep begins.
    if (moved_on_.acted()) moved_on();
    HeadlessPlatform::sleep_until(deadline);
}

void RecordingPlatform::sound_tone(const Tone& tone) {
    if (moved_on_.acted()) moved_on();
    HeadlessPlatform::sound_tone(tone);
    // Rests, with frequency 0, do not extend the sound.
    if (tone.frequency_hz > 0) sound_end_ = std::max(sound_end_, tone.start + tone.duration);
    for (RunRecorder& recorder : recorders_) recorder.tone_queued(monotonic_now(), tone);
}

void RecordingPlatform::stop_tones() {
    HeadlessPlatform::stop_tones();
    // Cuts off sound still to come, but never moves an earlier end later.
    sound_end_ = std::min(sound_end_, monotonic_now());
    for (RunRecorder& recorder : recorders_) recorder.tones_stopped(monotonic_now());
}

void RecordingPlatform::run_command(const std::string& command_line) {
    if (moved_on_.acted()) moved_on();
    HeadlessPlatform::run_command(command_line);
}

Micros RecordingPlatform::run_end() {
    // At 10 s with a delay of 0.5 s and a tone lasting until 12 s, the end is 12 s.
    return std::max(monotonic_now() + key_delay_, sound_end_);
}

void RecordingPlatform::finish_recordings() {
    const Micros end = run_end();
    for (RunRecorder& recorder : recorders_) recorder.finish(end);
}

}  // namespace orva
