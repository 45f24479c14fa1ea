#pragma once

#include <functional>
#include <vector>

#include "platform/headless/headless_platform.hpp"
#include "recording/moved_on_watch.hpp"
#include "recording/run_recorder.hpp"

namespace orva {

// The headless platform that also tells recorders of every screen and tone as the run goes, and
// of each wait and chapter the tour reaches, by the wait's own identity: a script that leaves the
// guided path has its waits named as they are, and a key that a wait swallows is no new one.
class RecordingPlatform : public HeadlessPlatform {
  public:
    RecordingPlatform(Micros utc_start, std::vector<ScriptedKey> keys, Micros key_delay,
                      std::vector<std::reference_wrapper<RunRecorder>> recorders);

    void present(std::span<const std::uint8_t, kPageShownBytes> page0,
                 const CursorState& cursor) override;
    void key_wait_begins(const KeyWait& wait) override;
    std::string read_key() override;
    void wait_for_key() override;
    void sleep_until(Micros deadline) override;
    void sound_tone(const Tone& tone) override;
    void stop_tones() override;
    void run_command(const std::string& command_line) override;

    // The run's length: the screen it ended on stays for one pause before each key (the key
    // delay), or until the last tone ends if that is later.
    Micros run_end();
    // Finishes every recording on the last screen presented: the one a viewer last saw. What the
    // program draws as it ends (the screen ESC clears) never reaches a viewer's eyes, as a
    // front end is closed before it would show it.
    void finish_recordings();

  private:
    void moved_on();
    void at_pause();
    void tell_chapter(int chapter);

    std::vector<std::reference_wrapper<RunRecorder>> recorders_;
    Micros key_delay_;
    std::array<std::uint8_t, kPageShownBytes> last_page_{};
    Micros sound_end_ = 0;
    MovedOnWatch moved_on_;
    const KeyWait* wait_ = nullptr;      // the wait the tour is at, or last left
    const KeyWait* key_wait_ = nullptr;  // where the last key was taken, and the key
    std::string key_;
    int chapter_;              // the chapter the recorders were told of last
    bool pause_told_ = false;  // the recorders know of the wait the tour is at
};

}  // namespace orva
