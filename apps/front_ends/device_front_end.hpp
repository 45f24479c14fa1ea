/*
 * Adapts any device type with matching methods to the viewer's FrontEnd interface, as a template,
 * so that devices need no common base class here. Calls go straight to the device, and only the
 * status is converted on the way, from a ViewerStatus to a line of text. No state is kept besides
 * the reference to the device.
 */
#pragma once

#include "viewer/front_end.hpp"
#include "viewer/status_line.hpp"

namespace orva {

// The viewer's front end on a platform with a real screen, keyboard and speaker (the terminal,
// the desktop window): the status is the line under the screen.
template <typename Device>
class DeviceFrontEnd final : public FrontEnd {
  public:
    explicit DeviceFrontEnd(Device& device) : device_(device) {}

    Micros monotonic_now() override { return device_.monotonic_now(); }
    Micros utc_now() override { return device_.utc_now(); }
    void present(std::span<const std::uint8_t, kPageShownBytes> page0,
                 const CursorState& cursor) override {
        device_.present(page0, cursor);
    }
    std::string read_key() override { return device_.read_key(); }
    void wait_for_key() override { device_.wait_for_key(); }
    void sleep_until(Micros deadline) override { device_.sleep_until(deadline); }
    void sound_tone(const Tone& tone) override { device_.sound_tone(tone); }
    void stop_tones() override { device_.stop_tones(); }
    void run_command(const std::string& command_line) override {
        device_.run_command(command_line);
    }
    void note_file_problem(const std::string& notice) override {
        device_.note_file_problem(notice);
    }

    void wait_for_key_until(Micros deadline) override { device_.wait_for_key_until(deadline); }
    void show_status(const ViewerStatus& status) override {
        // The device gets finished text and needs no knowledge of ViewerStatus.
        device_.set_status(status_line(status));
    }
    void set_muted(bool muted) override { device_.set_muted(muted); }
    std::string sound_problem() const override { return device_.sound_problem(); }

  private:
    // Borrowed, not owned: the device must outlive this object.
    Device& device_;
};

}  // namespace orva
