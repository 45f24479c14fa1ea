#pragma once

#include <optional>
#include <string>

#include "front_ends/web_captions.hpp"
#include "platform/web/web_live_platform.hpp"
#include "platform/web/web_page_bridge.hpp"
#include "viewer/front_end.hpp"

namespace orva {

// The viewer's front end in the browser page: the live web platform, whose waits end on a key or
// a request of the page's controls (the bar, a tap, the embedding page); the status goes to the
// page as JSON. On a virtual clock (for tests and the benchmark) the clock starts at 0 and moves
// as the headless replay's does: over every sleep at once, by the replay's key delay when input
// ends a key wait, and to the deadline of a timed wait that nothing ends; tones and commands
// then go to the page's record instead of the speaker and the printer.
class WebFrontEnd final : public FrontEnd {
  public:
    WebFrontEnd(WebLivePlatform& page, bool virtual_clock, Micros utc_start);

    Micros monotonic_now() override;
    Micros utc_now() override;
    // The page's blink follows this front end's clock, the virtual one included.
    void present(std::span<const std::uint8_t, kPageShownBytes> page0,
                 const CursorState& /*cursor*/) override {
        web_page::present(page0.data(), monotonic_now());
    }
    std::string read_key() override { return page_.read_key(); }
    void wait_for_key() override;
    void sleep_until(Micros deadline) override;
    void sound_tone(const Tone& tone) override;
    void stop_tones() override;
    void run_command(const std::string& command_line) override;

    void wait_for_key_until(Micros deadline) override;
    std::optional<ViewerRequest> read_request() override;
    void show_status(const ViewerStatus& status) override;
    void set_muted(bool muted) override;
    std::string sound_problem() const override { return {}; }

  private:
    WebLivePlatform& page_;
    bool virtual_clock_;
    Micros utc_start_;
    Micros now_ = 0;  // the virtual clock
    WebCaptions captions_;
};

// A request of the page's controls from its text form ("back", "back 3", "next", "chapters",
// "chapter 4", "pause 68", "sound", "play", "pause", "delay 2500" in ms, "again"), or nothing.
std::optional<ViewerRequest> request_from_text(const std::string& text);

// The status as one JSON object, for the page's bar.
std::string status_json(const ViewerStatus& status);

// The guided path and the chapters as JSON, for the page's progress bar, key strip and addresses.
std::string guided_path_json();

// What the page's controls need of the viewer before its first status, as JSON: auto mode's
// default delay and a stand's default idle time (for an address that gives none), the ranges
// either takes (for an address's values) and the number of pauses.
std::string viewer_defaults_json();

}  // namespace orva
