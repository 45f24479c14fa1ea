#pragma once

#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "console/file_lookup.hpp"
#include "console/message_catalogue.hpp"
#include "console/platform.hpp"
#include "platform/device_platform.hpp"
#include "platform/terminal/terminal_colours.hpp"

namespace orva {

// The run was ended from outside: SIGINT (or Ctrl-C typed at the terminal), SIGQUIT (or Ctrl-\),
// SIGTERM or SIGHUP (also when the terminal goes away). Thrown from the key and wait services and
// from the wait for the print spooler once the terminal is about to be given back; the program
// ends with status 128 + signal.
struct Interrupted {
    int signal_number;
};

struct TerminalOptions {
    int input_fd = STDIN_FILENO;
    int output_fd = STDOUT_FILENO;
    bool sound = true;
    FileFolders files;   // where the file of a "PRINT file" command is found
    bool muted = false;  // starts with the sound off
    // false: blinking cells are drawn steadily in their visible phase
    bool blink = true;
    // The colours to use whatever the terminal says of itself (--colours).
    std::optional<TerminalColours> colours;
    // ESC and q at the notice asking for a larger terminal end the program (not on a stand).
    bool keys_leave_notice = true;
    // The language of the terminal's own notices (which must outlive the platform).
    const MessageCatalogue* words = &english_catalogue();
};

// The console on a real terminal (described by terminfo) and the speaker on the host's sound
// device. Page 0 is drawn in the middle of the terminal with code-page-437 glyphs and the CGA
// colours (as many as the terminal shows), blinking cells blinking at the PC's rate and the cursor
// in the PC's shape; a terminal of 24 lines shows the 24 rows the tour draws on. Keys are read
// straight from the terminal and decoded into the program's keys; SIGINT, SIGTERM, SIGHUP, SIGQUIT
// and SIGWINCH are taken in through a signal descriptor while it runs. Construct it on the thread
// that runs the program, before any other thread starts, so that no thread takes those signals the
// ordinary way. A terminal smaller than the screen is asked to grow at start. The terminal is given
// back as it was (modes, screen, cursor shape and size) when the object goes away. Ctrl-Z (or
// SIGTSTP) gives the terminal back and silences the speaker and the speech while the program is
// stopped; when it is continued the screen is drawn again in full, and a text cut off is said
// again.
class TerminalPlatform final : public DevicePlatform {
  public:
    explicit TerminalPlatform(TerminalOptions options = {});
    ~TerminalPlatform() override;
    TerminalPlatform(const TerminalPlatform&) = delete;
    TerminalPlatform& operator=(const TerminalPlatform&) = delete;

    Micros monotonic_now() override;
    Micros utc_now() override;
    void present(std::span<const std::uint8_t, kPageShownBytes> page0,
                 const CursorState& cursor) override;
    std::string read_key() override;
    void wait_for_key() override;
    // Returns early once a key is there, so that a caller can act on it at once; keys typed
    // meanwhile stay queued.
    void sleep_until(Micros deadline) override;
    void sound_tone(const Tone& tone) override;
    void stop_tones() override;
    void run_command(const std::string& command_line) override;
    void note_file_problem(const std::string& notice) override;

    void wait_for_key_until(Micros deadline) override;
    // On the row below the screen, when the terminal has a row to spare there.
    void set_status(std::string text) override;
    void set_muted(bool muted) override;
    void speak(std::string_view text, std::string_view voice) override;
    void stop_speaking() override;
    bool muted() const;
    // In SDL's words.
    std::string sound_problem() const override;
    // Shown on row 25.
    const std::string& print_notice() const override;
    const std::string& file_problem() const override;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace orva
