#pragma once

#include <functional>
#include <vector>

#include "platform/headless/headless_platform.hpp"
#include "recording/run_recorder.hpp"
#include "tour/pause_counter.hpp"

namespace orva {

// The headless platform that also tells recorders of every screen and tone as the run goes, and
// of each pause and chapter of the guided path the tour reaches. Key k of the script is pause k
// when each key moves the tour on; a key the tour swallows (see PauseCounter) is no pause, so
// another script's pauses are numbered as the tour reaches them, named by the guided path's
// labels in turn.
class RecordingPlatform : public HeadlessPlatform {
  public:
    RecordingPlatform(Micros utc_start, std::vector<ScriptedKey> keys, Micros key_delay,
                      std::vector<std::reference_wrapper<RunRecorder>> recorders);

    void present(std::span<const std::uint8_t, kPageShownBytes> page0,
                 const CursorState& cursor) override;
    std::string read_key() override;
    void wait_for_key() override;
    void sleep_until(Micros deadline) override;
    void sound_tone(const Tone& tone) override;
    void stop_tones() override;
    void run_command(const std::string& command_line) override;

    // The run's length: the screen it ended on stays for one pause before each key (the key
    // delay), or until the last tone ends if that is later.
    Micros run_end();
    // Shows the final page and finishes every recording.
    void finish_recordings(std::span<const std::uint8_t, kPageShownBytes> final_page);

  private:
    void moved_on();
    void at_pause();

    std::vector<std::reference_wrapper<RunRecorder>> recorders_;
    Micros key_delay_;
    CursorState last_cursor_;
    std::array<std::uint8_t, kPageShownBytes> last_page_{};
    Micros sound_end_ = 0;
    PauseCounter pauses_;
    bool pause_told_ = false;  // the recorders know of the pause the tour is at
};

}  // namespace orva
