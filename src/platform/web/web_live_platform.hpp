#pragma once

#include <filesystem>

#include "console/platform.hpp"

namespace orva {

// The browser page as the PC: the canvas shows page 0, the page's keyboard events are the keys,
// Web Audio is the speaker and the print dialog the printer. Waits give control back to the
// browser until a key comes or the deadline passes, so an idle tour costs nothing.
class WebLivePlatform final : public Platform {
  public:
    explicit WebLivePlatform(std::filesystem::path run_directory);

    // The date and time read `utc` now and run on from there, instead of the browser's.
    void set_utc_start(Micros utc);

    Micros monotonic_now() override;
    Micros utc_now() override;
    void present(std::span<const std::uint8_t, kPageShownBytes> page0,
                 const CursorState& cursor) override;
    std::string read_key() override;
    void wait_for_key() override;
    void sleep_until(Micros deadline) override;
    void sound_tone(const Tone& tone) override;
    void stop_tones() override;
    // "PRINT file" shows the file's text in the print dialog.
    void run_command(const std::string& command_line) override;

  private:
    std::filesystem::path run_directory_;
    Micros utc_offset_ = 0;  // added to the browser's time
};

}  // namespace orva
