#pragma once

#include <string>
#include <string_view>

namespace orva {

// `text` as it may be shown in a message: control characters (C0, DEL and the C1 range written
// in UTF-8) and bytes that are not UTF-8 become \n, \t, \r, \e or \xNN, and a backslash is
// doubled, so that nothing from outside reaches the terminal as a control.
std::string printable_text(std::string_view text);

// True when `text` is well-formed UTF-8 without a control character (C0, DEL or C1): text that
// may go to a terminal or a screen reader as it is.
bool is_printable_text(std::string_view text);

}  // namespace orva
