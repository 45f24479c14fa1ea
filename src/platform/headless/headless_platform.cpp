/*
 * Runs a program from a key script on a virtual clock and records what it does. Script entries
 * stay in keys_ until next_key_ passes them. They then wait in pending_, where wait_for_key puts
 * them and read_key takes them out. Each key read also captures the page last given to present, so
 * a screen must be presented before the key that is meant to show it.
 */
#include "platform/headless/headless_platform.hpp"

#include <algorithm>
#include <stdexcept>

#include "console/keys.hpp"
#include "console/letter_case.hpp"

namespace orva {

std::vector<ScriptedKey> parse_key_script(std::string_view keys) {
    std::vector<ScriptedKey> script;
    if (keys.empty()) return script;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = keys.find(',', start);
        std::string_view token =
            keys.substr(start, comma == std::string_view::npos ? keys.npos : comma - start);
        // Blanks after a comma only space the script out; a lone blank is still the space key.
        while (token.size() > 1 && token.front() == ' ') token.remove_prefix(1);
        ScriptedKey scripted;
        constexpr std::string_view kAhead = "ahead:";
        // A bare "ahead:" is no longer than the prefix, so it goes to key_from_name whole instead
        // of leaving an empty key.
        if (token.size() > kAhead.size() &&
            same_ignoring_case(token.substr(0, kAhead.size()), kAhead)) {
            scripted.ahead = true;
            token.remove_prefix(kAhead.size());
        }
        const auto key = key_from_name(token);
        if (!key) throw std::invalid_argument("unknown key \"" + std::string(token) + "\"");
        scripted.key = *key;
        script.push_back(std::move(scripted));
        if (comma == std::string_view::npos) break;
        // After a trailing comma start equals the length, which substr accepts, so key_from_name
        // gets an empty token.
        start = comma + 1;
    }
    return script;
}

HeadlessPlatform::HeadlessPlatform(Micros utc_start, std::vector<ScriptedKey> keys,
                                   Micros key_delay)
    : utc_start_(utc_start), key_delay_(key_delay), keys_(std::move(keys)) {
    queue_ahead_keys();
}

// Stops at the first key that is not ahead, so script order holds. For "a,ahead:b,c" the first
// wait queues a and b together, and c needs a second wait.
void HeadlessPlatform::queue_ahead_keys() {
    while (next_key_ < keys_.size() && keys_[next_key_].ahead)
        pending_.push_back(keys_[next_key_++].key);
}

// If an ordinary key is still untyped, next_key_ rests on it and the new ahead keys wait their
// turn behind it.
void HeadlessPlatform::add_keys(std::vector<ScriptedKey> keys) {
    for (ScriptedKey& key : keys) keys_.push_back(std::move(key));
    queue_ahead_keys();
}

void HeadlessPlatform::present(std::span<const std::uint8_t, kPageShownBytes> page0,
                               const CursorState& cursor) {
    std::copy(page0.begin(), page0.end(), screen_.begin());
    cursor_ = cursor;
}

std::string HeadlessPlatform::read_key() {
    if (pending_.empty()) return {};
    std::string key = std::move(pending_.front());
    pending_.pop_front();
    // Counted before the screen is handed on, so the first key is number 1.
    ++keys_taken_;
    if (key_screen_sink_) {
        key_screen_sink_(keys_taken_, screen_);
    } else {
        key_screens_.push_back(screen_);
    }
    return key;
}

void HeadlessPlatform::wait_for_key() {
    if (!pending_.empty()) return;
    // Checked before the clock moves, so running out of keys adds no delay. KeysExhausted does not
    // derive from std::exception, so a handler for that type misses it.
    if (next_key_ >= keys_.size()) throw KeysExhausted{};
    now_ += key_delay_;
    pending_.push_back(keys_[next_key_++].key);
    queue_ahead_keys();
}

void HeadlessPlatform::sleep_until(Micros deadline) {
    // A deadline already past leaves the clock where it is; time never runs backwards.
    now_ = std::max(now_, deadline);
}

void HeadlessPlatform::sound_tone(const Tone& tone) {
    tones_.push_back(RecordedTone{tone.start, tone.frequency_hz, tone.duration_ticks});
}

// Recorded tones keep the full duration they were asked for, even when the program stops them
// early.
void HeadlessPlatform::stop_tones() {}

void HeadlessPlatform::run_command(const std::string& command_line) {
    commands_.push_back(command_line);
}

}  // namespace orva
