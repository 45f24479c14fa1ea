/*
 * Builds the status line from the pause number and the sound state, looking the chapter up in the
 * guided path. It tries the left part with the chapter's title, then without it, and pads between
 * left part and keys to exactly 80 characters.
 */
#include "viewer/status_line.hpp"

#include <algorithm>

#include "console/cp437.hpp"
#include "tour/guided_path.hpp"

namespace orva {
namespace {

constexpr std::size_t kWidth = 80;
const std::string kDot = std::string(" ") + glyph::kMiddleDot + " ";

}  // namespace

std::string status_line(const StatusFacts& facts) {
    const std::size_t steps = kGuidedPath.size();
    // Keeps the index below in range: 0 becomes 1, and a pause past the last step shows the last.
    const std::size_t pause = std::clamp<std::size_t>(facts.pause, 1, steps);
    const GuidedStep& step = kGuidedPath[pause - 1];
    const std::string& title =
        std::string(kChapters[static_cast<std::size_t>(step.chapter - 1)].title);
    const std::string where = "pause " + std::to_string(pause) + " of " + std::to_string(steps);
    const std::string sound = facts.no_sound_device ? kDot + "no sound device" : "";
    std::string keys = "ESC ends" + kDot + "BKSP back" + kDot + "F12 chapters";
    if (!facts.no_sound_device) keys += kDot + (facts.muted ? "F9 sound (off)" : "F9 sound");

    const std::string number = std::to_string(step.chapter);
    for (const std::string& left : {number + " " + title + kDot + where + sound,
                                    "Chapter " + number + kDot + where + sound}) {
        // The 1 keeps a space between the parts: keys of 46 characters leave 33 for the left.
        if (left.size() + 1 + keys.size() <= kWidth)
            return left + std::string(kWidth - left.size() - keys.size(), ' ') + keys;
    }
    // Neither form fits, so the cut at 80 takes the end of the keys.
    std::string line = "Chapter " + number + kDot + where + sound + " " + keys;
    line.resize(std::min(line.size(), kWidth));
    return line;
}

}  // namespace orva
