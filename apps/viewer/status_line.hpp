#pragma once

#include <cstddef>
#include <string>

namespace orva {

struct StatusFacts {
    std::size_t pause = 1;  // 1-based, along the guided path
    bool muted = false;
    bool no_sound_device = false;
};

// The viewer's status line in code-page-437 text, at most 80 characters: the chapter, "pause k of
// n" and the front end's keys on the right; the chapter's title is left out when it does not fit.
std::string status_line(const StatusFacts& facts);

}  // namespace orva
