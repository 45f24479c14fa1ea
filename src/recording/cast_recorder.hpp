#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "recording/new_output_file.hpp"
#include "recording/run_recorder.hpp"

namespace orva {

// The run as an asciicast v2 recording of an 80 x 25 terminal: for each change of the screen, the
// bytes the terminal front end would send for it (the changed cells with 256-colour SGR and the
// glyphs as UTF-8, then the cursor), timed by the virtual clock, with a marker at each chapter
// and each pause.
class CastRecorder : public RunRecorder {
  public:
    // Creates the file at once, so that a bad path is reported before the run. `utc_start` goes
    // into the header as the recording's date. Throws OutputError.
    // Its chapters' markers are in the words of `words`, which must outlive this.
    CastRecorder(const std::filesystem::path& path, Micros utc_start,
                 const MessageCatalogue& words = english_catalogue());

    void screen_shown(Micros at, std::span<const std::uint8_t, kPageShownBytes> page0,
                      const CursorState& cursor) override;
    void tone_queued(Micros, const Tone&) override {}
    void tones_stopped(Micros) override {}
    // A marker named by the chapter's title, and one at each pause named by its label.
    void chapter_started(Micros at, int chapter) override;
    void pause_reached(Micros at, std::string_view label) override;
    void finish(Micros end) override;

  private:
    void write_event(Micros at, std::string_view kind, const std::string& data);

    NewOutputFile file_;
    std::array<std::uint8_t, kPageShownBytes> shown_{};
    bool have_shown_ = false;
    int cursor_row_ = 0, cursor_column_ = 0;
    bool cursor_visible_ = false;
    const MessageCatalogue& words_;
};

// The terminal bytes that bring a screen showing `before` to `after` (every cell when `before` is
// null), leaving the cursor as `cursor` says. Empty when nothing changed.
std::string terminal_update(const std::array<std::uint8_t, kPageShownBytes>* before,
                            std::span<const std::uint8_t, kPageShownBytes> after);

// Text as a JSON string, quotes included.
std::string json_string(std::string_view text);

}  // namespace orva
