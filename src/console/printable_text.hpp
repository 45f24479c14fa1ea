#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orva {

// `text` as it may be shown in a message: control characters (C0, DEL and the C1 range written
// in UTF-8) and bytes that are not UTF-8 become \n, \t, \r, \e or \xNN, and a backslash is
// doubled (but on Windows, where it separates a path's folders), so that nothing from outside
// reaches the terminal as a control.
std::string printable_text(std::string_view text);

// True when `text` is well-formed UTF-8 without a control character (C0, DEL or C1): text that
// may go to a terminal or a screen reader as it is.
bool is_printable_text(std::string_view text);

// printable_text(text) cut to at most `most` characters (counting each escape's characters and
// each UTF-8 character as one), ending in "…" where it was cut, and never inside an escape: for a
// text from outside that may be of any length, such as a value from a page's address.
std::string shortened_text(std::string_view text, std::size_t most);

}  // namespace orva
