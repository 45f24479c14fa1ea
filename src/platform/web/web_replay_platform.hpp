#pragma once

#include "platform/headless/headless_platform.hpp"

namespace orva {

// The replay's virtual clock and scripted keys in the page: the headless platform, with the keys
// given by the page as it goes. When they run out at a wait, control goes back to the browser
// until the page gives more, instead of ending the run. Every screen at a key, tone and command
// is handed to the page as it happens, and the screen is shown as in the live page.
class WebReplayPlatform final : public Platform {
  public:
    explicit WebReplayPlatform(Micros utc_start);

    Micros monotonic_now() override { return inner_.monotonic_now(); }
    Micros utc_now() override { return inner_.utc_now(); }
    void present(std::span<const std::uint8_t, kPageShownBytes> page0,
                 const CursorState& cursor) override;
    std::string read_key() override;
    void wait_for_key() override;
    void sleep_until(Micros deadline) override;
    void sound_tone(const Tone& tone) override;
    void stop_tones() override {}
    void run_command(const std::string& command_line) override;

  private:
    HeadlessPlatform inner_;
};

}  // namespace orva
