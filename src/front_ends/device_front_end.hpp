#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "alerts/sound_captions.hpp"
#include "console/message_catalogue.hpp"
#include "console/text_columns.hpp"
#include "platform/device_platform.hpp"
#include "platform/sound/speech.hpp"
#include "tour/pause_descriptions.hpp"
#include "viewer/front_end.hpp"
#include "viewer/status_line.hpp"

namespace orva {

// The viewer's front end on a platform with a real screen, keyboard and speaker (the terminal,
// the desktop window): the status is the line under the screen. With `captions`, the line names
// each sound while it sounds (and a moment after), and shows the status again after it. With
// `descriptions` (which must outlive this), the line shows the wait's description while the tour
// waits, a page at a time (TAB pages on, and after the last page shows the status), and the
// description is spoken where espeak-ng is installed and the sound is on, until the wait ends.
// The status, captions and descriptions are in the words of `words` (which must outlive this).
class DeviceFrontEnd final : public FrontEnd {
  public:
    explicit DeviceFrontEnd(DevicePlatform& device, bool captions = false,
                            const PauseDescriptions* descriptions = nullptr,
                            const MessageCatalogue& words = english_catalogue())
        : device_(device), descriptions_(descriptions), words_(words) {
        if (captions) captions_.emplace(words_);
    }
    // What is being said belongs to the tour shown.
    ~DeviceFrontEnd() override { device_.stop_speaking(); }
    DeviceFrontEnd(const DeviceFrontEnd&) = delete;
    DeviceFrontEnd& operator=(const DeviceFrontEnd&) = delete;

    Micros monotonic_now() override { return device_.monotonic_now(); }
    Micros utc_now() override { return device_.utc_now(); }
    void present(std::span<const std::uint8_t, kPageShownBytes> page0,
                 const CursorState& cursor) override {
        show_line();
        device_.present(page0, cursor);
    }
    std::string read_key() override {
        std::string key = device_.read_key();
        // The description's paging key is the viewer's alone: the tour never sees it.
        while (descriptions_ && key == kDescriptionPageKey) {
            if (!pages_.empty()) {
                page_ = (page_ + 1) % (pages_.size() + 1);
                show_line();
            }
            key = device_.read_key();
        }
        return key;
    }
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
        status_ = status_line(status, words_);
        if (descriptions_) describe(status);
        show_line();
    }
    void set_muted(bool muted) override { device_.set_muted(muted); }
    std::string sound_problem() const override { return device_.sound_problem(); }

  private:
    static constexpr std::size_t kLineWidth = 80;

    std::optional<Micros> caption_change() {
        return captions_ ? captions_->next_change(device_.monotonic_now()) : std::nullopt;
    }

    // A new wait is described from its first page and spoken; the description goes when the
    // wait ends (or the chapter list covers it), and its speech with it, or with the sound.
    void describe(const ViewerStatus& status) {
        const bool described = status.waiting && !status.chapter_list_open;
        if (!described) {
            described_.clear();
            pages_.clear();
            device_.stop_speaking();
            return;
        }
        if (status.muted || !status.sound_device) device_.stop_speaking();
        if (status.label == described_) return;
        described_ = std::string(status.label);
        device_.stop_speaking();
        pages_.clear();
        page_ = 0;
        const auto english = descriptions_->find(status.label);
        if (!english) return;
        const std::string_view text = words_.tr_in(status.label, *english);
        pages_ = description_pages(text);
        if (!status.muted && status.sound_device)
            device_.speak(text, speech_voice_for(text == *english ? "en" : words_.language()));
    }

    // The caption standing, else the description's page, else the status; a caption too long
    // for the line keeps its end, where Morse is being spelt.
    void show_line() {
        std::string line = captions_ ? captions_->standing(device_.monotonic_now()) : std::string();
        while (text_columns(line) > kLineWidth) line.erase(0, decode_utf8_at(line, 0).length);
        if (line.empty() && page_ < pages_.size()) line = pages_[page_];
        if (line.empty()) line = status_;
        if (line == shown_) return;
        shown_ = line;
        device_.set_status(line);
    }

    DevicePlatform& device_;
    std::optional<LiveSoundCaptions> captions_;
    std::string status_;
    std::string shown_;
    const PauseDescriptions* descriptions_;
    const MessageCatalogue& words_;
    std::string described_;           // the label of the wait described
    std::vector<std::string> pages_;  // its description's pages on the line
    std::size_t page_ = 0;            // the page shown; pages_.size(): the status
};

}  // namespace orva
