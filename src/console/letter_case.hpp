#pragma once

#include <algorithm>
#include <cctype>
#include <string_view>

namespace orva {

// Whether two texts are the same but for the case of their letters.
inline bool same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace orva
