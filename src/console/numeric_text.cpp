/*
 * Reads the number at the start of a text by copying its digits and first point into a string of
 * the form decimal_text_value accepts, and applies the sign afterwards.
 */
#include "console/numeric_text.hpp"

#include <cstddef>
#include <string>

#include "console/decimal_number.hpp"

namespace orva {

double numeric_value(std::string_view text) {
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos) return 0;
    bool negative = false;
    if (text[at] == '+' || text[at] == '-') {
        negative = text[at] == '-';
        ++at;
    }
    const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    std::string number;
    bool any_digit = false;
    bool seen_point = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (is_digit(c)) {
            any_digit = true;
        } else if (c == '.' && !seen_point) {
            seen_point = true;
        } else {
            // A second point ends the number too: "-1.2.3" gives -1.2, and "1e5" gives 1.
            break;
        }
        number += c;
    }
    if (!any_digit) return 0;
    const double value = decimal_text_value(number);
    return negative ? -value : value;
}

}  // namespace orva
