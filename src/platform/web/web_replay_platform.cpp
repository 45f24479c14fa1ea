/*
 * Plays a key script through an inner platform and reports to the page what comes of it. Screens,
 * keys, tones and commands go to the inner platform first and then to the page, so the page hears
 * of each only once the inner platform has handled it. When the script runs out, the wait for a
 * key asks the page for more.
 */
#include "platform/web/web_replay_platform.hpp"

#include <stdexcept>

#include "platform/web/web_page_bridge.hpp"

namespace orva {

WebReplayPlatform::WebReplayPlatform(Micros utc_start) : inner_(utc_start, {}) {}

void WebReplayPlatform::present(std::span<const std::uint8_t, kPageShownBytes> page0,
                                const CursorState& cursor) {
    inner_.present(page0, cursor);
    web_page::present(page0.data(), monotonic_now());
}

std::string WebReplayPlatform::read_key() {
    std::string key = inner_.read_key();
    // The newest entry of key_screens() is taken as the screen for this key, so it is read only
    // when a key was really returned.
    if (!key.empty()) web_page::record_snapshot(inner_.key_screens().back().data());
    return key;
}

void WebReplayPlatform::wait_for_key() {
    web_page::note_wait();
    // A script that is empty or rejected leaves no keys, so the page is asked again; the inner
    // wait starts only once a key is there.
    while (!inner_.keys_left()) {
        // The page checks the keys before it hands them over; a bad script adds nothing.
        try {
            inner_.add_keys(parse_key_script(web_page::wait_for_more_keys()));
        } catch (const std::invalid_argument&) {
        }
    }
    inner_.wait_for_key();
}

void WebReplayPlatform::sleep_until(Micros deadline) {
    web_page::note_wait();
    inner_.sleep_until(deadline);
}

void WebReplayPlatform::sound_tone(const Tone& tone) {
    inner_.sound_tone(tone);
    // The start goes over in milliseconds, 2,500 microseconds as 2.5, but the length stays in
    // ticks.
    web_page::record_tone(static_cast<double>(tone.start) / 1000.0, tone.frequency_hz,
                          tone.duration_ticks);
}

void WebReplayPlatform::run_command(const std::string& command_line) {
    inner_.run_command(command_line);
    web_page::record_command(command_line);
}

}  // namespace orva
