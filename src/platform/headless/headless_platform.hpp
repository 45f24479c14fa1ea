#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform.hpp"

namespace orva {

// The keys ran out while the program still waited for one.
struct KeysExhausted {};

// One scripted key: typed once the program has waited for a key (0.5 s unless told otherwise), or,
// ahead, queued at once.
struct ScriptedKey {
    std::string key;
    bool ahead = false;
};

// Parses comma-separated key tokens ("a", "ESC", "F1", "ALT-x", "COMMA", "ahead:ENTER", ...), names
// in any case and blanks after a comma allowed; throws std::invalid_argument naming the first bad
// token.
std::vector<ScriptedKey> parse_key_script(std::string_view keys);

struct RecordedTone {
    Micros start = 0;
    int frequency_hz = 0;
    double duration_ticks = 0;
};

// A machine with no devices: a virtual clock that moves only while the program waits, keys from
// a script, and a record of every screen, tone and command the program produced.
class HeadlessPlatform : public Platform {
  public:
    static constexpr Micros kKeyDelay = 500'000;

    // `key_delay`: how long the virtual clock moves at each key wait before the next key is typed.
    HeadlessPlatform(Micros utc_start, std::vector<ScriptedKey> keys, Micros key_delay = kKeyDelay);

    // Page 0 as it stood when the program took a key, and the key's number from 1.
    using KeyScreenSink =
        std::function<void(std::size_t number, std::span<const std::uint8_t, kPageShownBytes>)>;
    // Hands each screen at a key to `sink` as it is taken instead of keeping it, so a long script
    // needs no more memory than a short one.
    void send_key_screens_to(KeyScreenSink sink) { key_screen_sink_ = std::move(sink); }

    Micros monotonic_now() override { return now_; }
    Micros utc_now() override { return utc_start_ + now_; }
    void present(std::span<const std::uint8_t, kPageShownBytes> page0,
                 const CursorState& cursor) override;
    std::string read_key() override;
    void wait_for_key() override;
    void sleep_until(Micros deadline) override;
    void sound_tone(const Tone& tone) override;
    void stop_tones() override;
    void run_command(const std::string& command_line) override;
    void note_file_problem(const std::string& notice) override { file_problem_ = notice; }

    // More keys at the end of the script; ahead keys at the start of them are queued at once.
    void add_keys(std::vector<ScriptedKey> keys);

    // Keys still to come (typed or queued later) and keys queued but not yet read.
    bool keys_left() const { return next_key_ < keys_.size() || !pending_.empty(); }
    std::size_t keys_taken() const { return keys_taken_; }
    // Page 0 as it stood when the program took each key, in order (none kept with a sink).
    const std::vector<std::array<std::uint8_t, kPageShownBytes>>& key_screens() const {
        return key_screens_;
    }
    const std::vector<RecordedTone>& tones() const { return tones_; }
    const std::vector<std::string>& commands() const { return commands_; }
    // The last file problem the program noted, if any.
    const std::string& file_problem() const { return file_problem_; }

  private:
    void queue_ahead_keys();

    Micros utc_start_;
    Micros key_delay_;
    Micros now_ = 0;
    std::vector<ScriptedKey> keys_;
    std::size_t next_key_ = 0;
    std::deque<std::string> pending_;
    std::array<std::uint8_t, kPageShownBytes> screen_{};
    CursorState cursor_;
    std::vector<std::array<std::uint8_t, kPageShownBytes>> key_screens_;
    KeyScreenSink key_screen_sink_;
    std::size_t keys_taken_ = 0;
    std::vector<RecordedTone> tones_;
    std::string file_problem_;
    std::vector<std::string> commands_;
};

}  // namespace orva
