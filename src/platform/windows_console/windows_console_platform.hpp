#pragma once

#include <memory>
#include <optional>
#include <string>

#include "console/file_lookup.hpp"
#include "console/message_catalogue.hpp"
#include "console/platform.hpp"
#include "platform/host_device/host_device_platform.hpp"

namespace orva {

// The run was ended from outside: Ctrl-C typed in the console, Ctrl-Break, the console's close
// button, or the user logging off. Thrown from the key and wait services; the program ends with
// status 128 + the number the same ending has on Linux (SIGINT 2 for Ctrl-C and Ctrl-Break,
// SIGHUP 1 when the console goes away), after the console is given back.
struct Interrupted {
    int signal_number;
};

struct WindowsConsoleOptions {
    bool sound = true;
    FileFolders files;   // where the file of a "PRINT file" command is found
    bool muted = false;  // starts with the sound off
    // false: blinking cells are drawn in their visible phase
    bool blink = true;
    // ESC and q at the notice asking for a larger console end the program (not on a stand).
    bool keys_leave_notice = true;
    // The language of the console's own notices, in the PC's glyphs (which must outlive the
    // platform).
    const MessageCatalogue* words = &english_catalogue();
};

// The console on Windows' own console, through its cell API: page 0 goes out as 80 x 25 cells
// whose attribute is the PC's colour byte (the console's colour numbers are the CGA's), in the
// middle of a screen buffer of the program's own, which is given back for the one it replaced
// when the object goes; the blinking cells are blinked by the program at the PC's 1.875 Hz (the
// console's bit 7 is a bright background); keys come from the console's input records with the
// PC's scan codes; the speaker on the sound device. Throws std::runtime_error when the program has
// no console.
class WindowsConsolePlatform final : public HostDevicePlatform {
  public:
    explicit WindowsConsolePlatform(WindowsConsoleOptions options = {});
    ~WindowsConsolePlatform() override;
    WindowsConsolePlatform(const WindowsConsolePlatform&) = delete;
    WindowsConsolePlatform& operator=(const WindowsConsolePlatform&) = delete;

    void present(std::span<const std::uint8_t, kPageShownBytes> page0,
                 const CursorState& cursor) override;
    // On the row below the screen, when the console has a row to spare there.
    void set_status(std::string text) override;

  private:
    void take_input(std::optional<Micros> deadline) override;
    void take_pending_input() override;
    // Shown on row 25 for a moment.
    void show_print_notice(const std::string& notice) override;

    struct State;
    std::unique_ptr<State> state_;
};

// Whether the program was given a console of its own, as one started from Explorer is (no shell
// shares it): such a console closes with the program, so the window suits it better.
bool console_is_the_programs_own();

// Lets go of the console, which closes when it was the program's own.
void leave_console();

}  // namespace orva
