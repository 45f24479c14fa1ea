// Kept apart: the terminfo header defines lower-case macros (lines, tone, buttons, ...).
#include "platform/terminal/terminal_type.hpp"

#include <curses.h>
#include <term.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "console/errors.hpp"

namespace orva {
namespace {

// A string capability of the terminal setupterm chose, without its padding ("$<5>", "$<2/>"):
// an emulator needs no delays, and sent as they are they would show as text.
std::string capability(const char* name) {
    const char* text = tigetstr(name);
    // tigetstr answers null for a capability the terminal lacks and (char*)-1 for a name that is
    // not a string capability. Both become the empty text, so callers need only test for empty.
    if (text == nullptr || text == reinterpret_cast<char*>(-1)) return {};
    return std::string(text);
}

// Cuts out each "$<...>" marker: "\x1b[J$<50>" becomes "\x1b[J". After an erase the search goes on
// from the same position, because the rest of the text has moved up to it, so adjacent markers go
// too. A "$<" with no ">" after it ends the loop and stays in the text.
std::string without_padding(std::string text) {
    for (auto start = text.find("$<"); start != std::string::npos; start = text.find("$<", start)) {
        const auto end = text.find('>', start);
        if (end == std::string::npos) break;
        text.erase(start, end - start + 1);
    }
    return text;
}

}  // namespace

TerminalType read_terminal_type(int output_fd) {
    const char* name = std::getenv("TERM");
    if (!name || !*name) throw FatalError("orvademo needs TERM to name the terminal type");
    int error = 0;
    // Given a place for the error code, setupterm returns on failure; with a null pointer it would
    // print a message and exit the program itself.
    if (setupterm(name, output_fd, &error) != OK)
        throw FatalError(std::string("orvademo does not know the terminal type \"") + name + "\"");
    TerminalType type;
    // Kept as a format; cursor_to() strips the padding once the numbers are filled in, as
    // cursor_shape() does for Ss.
    type.move_cursor = capability("cup");
    type.enter_screen = without_padding(capability("smcup"));
    type.leave_screen = without_padding(capability("rmcup"));
    type.clear = without_padding(capability("clear"));
    type.hide_cursor = without_padding(capability("civis"));
    type.show_cursor = without_padding(capability("cnorm"));
    type.very_visible_cursor = without_padding(capability("cvvis"));
    type.plain = without_padding(capability("sgr0"));
    type.bold = without_padding(capability("bold"));
    type.reverse = without_padding(capability("rev"));
    type.enable_line_set = without_padding(capability("enacs"));
    type.line_set_on = without_padding(capability("smacs"));
    type.line_set_off = without_padding(capability("rmacs"));
    type.line_glyphs = capability("acsc");
    type.cursor_style = capability("Ss");
    // tigetnum gives -1 or -2 where there is no such number; both become 0 colours.
    type.colours = std::max(0, tigetnum("colors"));
    // The strings tigetstr returned belong to this description, so it is released only after each
    // has been copied into `type`.
    del_curterm(cur_term);
    if (type.move_cursor.empty())
        throw FatalError(std::string("orvademo cannot place the cursor on a \"") + name +
                         "\" terminal");
    return type;
}

std::string cursor_to(const TerminalType& type, int row, int column) {
    // cup takes the row first. With the common format "\x1b[%i%p1%d;%p2%dH", row 4 and column 9
    // give "\x1b[5;10H": the %i makes both numbers 1-based.
    const char* text = tiparm(type.move_cursor.c_str(), row, column);
    return text ? without_padding(text) : std::string();
}

std::string cursor_shape(const TerminalType& type, int shape) {
    // Without an Ss capability the standard sequence is built by hand: shape 4 gives "\x1b[4 q".
    if (type.cursor_style.empty()) return "\x1b[" + std::to_string(shape) + " q";
    const char* text = tiparm(type.cursor_style.c_str(), shape);
    return text ? without_padding(text) : std::string();
}

}  // namespace orva
