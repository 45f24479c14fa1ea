#pragma once

#include <algorithm>
#include <optional>
#include <string>

#include "alerts/sound_captions.hpp"
#include "platform/device_platform.hpp"
#include "viewer/front_end.hpp"
#include "viewer/status_line.hpp"

namespace orva {

// The viewer's front end on a platform with a real screen, keyboard and speaker (the terminal,
// the desktop window): the status is the line under the screen. With `captions`, the line names
// each sound while it sounds (and a moment after), and shows the status again after it.
class DeviceFrontEnd final : public FrontEnd {
  public:
    explicit DeviceFrontEnd(DevicePlatform& device, bool captions = false) : device_(device) {
        if (captions) captions_.emplace();
    }

    Micros monotonic_now() override { return device_.monotonic_now(); }
    Micros utc_now() override { return device_.utc_now(); }
    void present(std::span<const std::uint8_t, kPageShownBytes> page0,
                 const CursorState& cursor) override {
        show_line();
        device_.present(page0, cursor);
    }
    std::string read_key() override { return device_.read_key(); }
    void wait_for_key() override {
        if (const auto change = caption_change())
            device_.wait_for_key_until(*change);
        else
            device_.wait_for_key();
        show_line();
    }
    // A sleep wakes where the caption changes, to show it.
    void sleep_until(Micros deadline) override {
        for (auto change = caption_change(); change && *change < deadline;
             change = caption_change()) {
            device_.sleep_until(*change);
            show_line();
        }
        device_.sleep_until(deadline);
        show_line();
    }
    void sound_tone(const Tone& tone) override {
        device_.sound_tone(tone);
        if (captions_) captions_->tone_handed(tone);
        show_line();
    }
    void stop_tones() override {
        device_.stop_tones();
        if (captions_) captions_->stopped();
        show_line();
    }
    void run_command(const std::string& command_line) override {
        device_.run_command(command_line);
    }
    void note_file_problem(const std::string& notice) override {
        device_.note_file_problem(notice);
    }

    void wait_for_key_until(Micros deadline) override {
        const auto change = caption_change();
        device_.wait_for_key_until(change ? std::min(*change, deadline) : deadline);
        show_line();
    }
    void show_status(const ViewerStatus& status) override {
        status_ = status_line(status);
        show_line();
    }
    void set_muted(bool muted) override { device_.set_muted(muted); }
    std::string sound_problem() const override { return device_.sound_problem(); }

  private:
    static constexpr std::size_t kLineWidth = 80;

    std::optional<Micros> caption_change() {
        return captions_ ? captions_->next_change(device_.monotonic_now()) : std::nullopt;
    }

    // The caption standing, else the status; a caption too long for the line keeps its end,
    // where Morse is being spelt.
    void show_line() {
        std::string line = captions_ ? captions_->standing(device_.monotonic_now()) : std::string();
        if (line.size() > kLineWidth) line.erase(0, line.size() - kLineWidth);
        if (line.empty()) line = status_;
        if (line == shown_) return;
        shown_ = line;
        device_.set_status(line);
    }

    DevicePlatform& device_;
    std::optional<LiveSoundCaptions> captions_;
    std::string status_;
    std::string shown_;
};

}  // namespace orva
