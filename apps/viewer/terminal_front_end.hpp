/*
 * Lets the viewer drive a terminal platform through the front end interface by passing each call
 * on to the method of the same name. It keeps no state but a reference, so clock readings,
 * deadlines and keys reach the viewer and the terminal unchanged.
 */
#pragma once

#include "platform/terminal_platform.hpp"
#include "viewer/front_end.hpp"

namespace orva {

// The viewer's front end on the terminal platform.
class TerminalFrontEnd final : public FrontEnd {
  public:
    // The terminal is not owned and has to outlive this object.
    explicit TerminalFrontEnd(TerminalPlatform& terminal) : terminal_(terminal) {}

    Micros monotonic_now() override { return terminal_.monotonic_now(); }
    Micros utc_now() override { return terminal_.utc_now(); }
    void present(std::span<const std::uint8_t, kPageShownBytes> page0,
                 const CursorState& cursor) override {
        terminal_.present(page0, cursor);
    }
    std::string read_key() override { return terminal_.read_key(); }
    void wait_for_key() override { terminal_.wait_for_key(); }
    // This may return early: the viewer's session calls it again until the clock reaches the
    // deadline.
    void sleep_until(Micros deadline) override { terminal_.sleep_until(deadline); }
    void sound_tone(const Tone& tone) override { terminal_.sound_tone(tone); }
    void stop_tones() override { terminal_.stop_tones(); }
    void run_command(const std::string& command_line) override {
        terminal_.run_command(command_line);
    }
    void note_file_problem(const std::string& notice) override {
        terminal_.note_file_problem(notice);
    }

    void wait_for_key_until(Micros deadline) override { terminal_.wait_for_key_until(deadline); }
    // The viewer sets an empty filter when its run ends, since its own filter refers to the
    // viewer.
    void set_key_filter(KeyFilter filter) override { terminal_.set_key_filter(std::move(filter)); }
    void set_status(std::string text) override { terminal_.set_status(std::move(text)); }
    void set_muted(bool muted) override { terminal_.set_muted(muted); }
    std::string sound_problem() const override { return terminal_.sound_problem(); }

  private:
    TerminalPlatform& terminal_;
};

}  // namespace orva
