// The numeric-text parser against strtod on the prefix it is meant to accept: blanks, an optional
// sign, then digits with at most one decimal point.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/numeric_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double value = orva::numeric_value(text);

    std::size_t at = text.find_first_not_of(' ');
    std::string prefix;
    if (at != std::string_view::npos) {
        if (text[at] == '+' || text[at] == '-') prefix += text[at++];
        bool point = false, digit = false;
        for (; at < text.size(); ++at) {
            const char c = text[at];
            if (c >= '0' && c <= '9') {
                digit = true;
            } else if (c == '.' && !point) {
                point = true;
            } else {
                break;
            }
            prefix += c;
        }
        if (!digit) prefix.clear();
    }
    if (prefix.empty()) {
        if (value != 0) std::abort();
        return 0;
    }
    // strtod reads the same prefix in full: nothing in it but sign, digits and one point.
    char* end = nullptr;
    double model = std::strtod(prefix.c_str(), &end);
    if (end != prefix.c_str() + prefix.size()) std::abort();
    // Below the smallest normal number the parser gives 0 where strtod keeps a subnormal.
    if (std::fpclassify(model) == FP_SUBNORMAL) {
        if (value != 0 && value != model) std::abort();
        return 0;
    }
    if (value != model || std::signbit(value) != std::signbit(model)) std::abort();
    return 0;
}
