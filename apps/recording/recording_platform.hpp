#pragma once

#include <functional>
#include <vector>

#include "platform/headless/headless_platform.hpp"
#include "run_recorder.hpp"

namespace orva {

// The headless platform that also tells recorders of every screen and tone as the run goes.
class RecordingPlatform : public HeadlessPlatform {
  public:
    RecordingPlatform(Micros utc_start, std::vector<ScriptedKey> keys, Micros key_delay,
                      std::vector<std::reference_wrapper<RunRecorder>> recorders);

    void present(std::span<const std::uint8_t, kPageShownBytes> page0,
                 const CursorState& cursor) override;
    void sound_tone(const Tone& tone) override;
    void stop_tones() override;

    // The run's length: the clock's last reading, or the end of the last tone if that is later.
    Micros run_end();
    // Shows the final page and finishes every recording.
    void finish_recordings(std::span<const std::uint8_t, kPageShownBytes> final_page);

  private:
    std::vector<std::reference_wrapper<RunRecorder>> recorders_;
    CursorState last_cursor_;
    Micros sound_end_ = 0;
};

}  // namespace orva
