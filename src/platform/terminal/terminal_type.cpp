// Kept apart: the terminfo header defines lower-case macros (lines, tone, buttons, ...).
#include "platform/terminal/terminal_type.hpp"

#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <string>

#include "console/errors.hpp"

namespace orva {

void check_terminal_type(int output_fd) {
    const char* type = std::getenv("TERM");
    if (!type || !*type) throw FatalError("orvademo needs TERM to name the terminal type");
    int error = 0;
    if (setupterm(type, output_fd, &error) != OK)
        throw FatalError(std::string("orvademo does not know the terminal type \"") + type + "\"");
    const char* placing = tigetstr("cup");
    // tigetstr answers null when the terminal type lacks the string and -1 when the name is not a
    // string capability, so both have to count as "cannot place the cursor".
    const bool addressable = placing && placing != reinterpret_cast<char*>(-1);
    // Frees what setupterm allocated. The string from tigetstr belongs to it, so the answer is
    // reduced to a bool first.
    del_curterm(cur_term);
    if (!addressable)
        throw FatalError(std::string("orvademo cannot place the cursor on a \"") + type +
                         "\" terminal");
}

}  // namespace orva

namespace orva {

bool has_alternate_screen() {
    const char* enter = tigetstr("smcup");
    // An empty string counts as no alternate screen, like a missing one.
    return enter && enter != reinterpret_cast<char*>(-1) && *enter;
}

}  // namespace orva
