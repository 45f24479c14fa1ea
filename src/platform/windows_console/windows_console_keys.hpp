#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orva {

// One key press as the console's input record gives it.
struct ConsoleKeyPress {
    std::uint16_t virtual_key = 0;  // Windows' VK_ code
    char32_t text = 0;              // the character it types, 0 for none
    bool alt = false;               // either Alt key held (AltGr not counted)
    bool ctrl = false;              // either Ctrl key held
};

// Ctrl-C, which ends the run as it does in a terminal.
bool is_interrupt_key(const ConsoleKeyPress& key);

// The PC's key for a press (an ordinary key's character, or NUL + the PC's scan code for the
// function, cursor and Alt keys), or nothing for a key the PC's keyboard had no code for here
// (Shift alone, a letter outside ASCII).
std::optional<std::string> pc_key_of(const ConsoleKeyPress& key);

}  // namespace orva
