/*
 * Builds the status line from two sides: the chapter and pause on the left, the keys on the right.
 * status_line() tries a long and a short left side against the keys, and drops one key field at a
 * time until a pair fits the width. Lengths are counted in bytes, which works because a
 * code-page-437 character takes one byte.
 */
#include "viewer/status_line.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "console/cp437.hpp"

namespace orva {
namespace {

constexpr std::size_t kWidth = 80;
const std::string kDot(glyph_text<" ", glyph::kMiddleDot, " ">);

struct Field {
    std::string text;
    int rank;  // the highest rank is left out first
};

std::string joined(const std::vector<Field>& fields) {
    std::string line;
    for (const Field& field : fields) {
        if (!line.empty()) line += kDot;
        line += field.text;
    }
    return line;
}

// The keys that act at this pause, in the order shown.
std::vector<Field> key_fields(const ViewerStatus& status) {
    if (status.chapter_list_open)
        return {{"1..9 or arrows and ENTER choose", 0}, {"ESC closes", 0}};
    std::vector<Field> keys;
    if (status.takes == PauseKeys::kOnlyPathKey || status.takes == PauseKeys::kPathKeyEscEnds)
        keys.push_back({std::string(status.path_key) + " goes on", 0});
    if (status.takes == PauseKeys::kAnyKeyEscEnds || status.takes == PauseKeys::kPathKeyEscEnds)
        keys.push_back({"ESC ends", 0});
    // The first pause has none before it to step back to.
    if (status.pause > 1) keys.push_back({"BKSP back", 1});
    keys.push_back({"F12 chapters", 2});
    if (!status.sound_device) {
        keys.push_back({"no sound device", 1});
    } else {
        keys.push_back({status.muted ? "F9 sound (off)" : "F9 sound", 3});
    }
    return keys;
}

std::string where(const ViewerStatus& status) {
    std::string text =
        "pause " + std::to_string(status.pause) + " of " + std::to_string(status.pauses);
    if (status.nothing_before) text += kDot + std::string("nothing before it");
    if (status.auto_paused && status.resumes_in) {
        text += kDot + std::string("auto in ") +
                std::to_string((*status.resumes_in + 999'999) / 1'000'000) + " s";
    } else if (status.auto_paused) {
        text += kDot + std::string("auto paused");
    }
    return text;
}

}  // namespace

std::string status_line(const ViewerStatus& status) {
    const std::string number = std::to_string(status.chapter);
    const std::string place = where(status);
    const std::vector<std::string> lefts = {
        number + " " + std::string(status.chapter_title) + kDot + place,
        "Chapter " + number + kDot + place,
    };
    std::vector<Field> keys = key_fields(status);
    // Fields are dropped whole: first the title, then the keys of lowest rank.
    for (;;) {
        const std::string right = joined(keys);
        // Both left sides are tried again for each set of keys, so the title can come back once a
        // key field is gone.
        for (const std::string& left : lefts) {
            // At least a blank parts the two sides.
            if (left.size() + 1 + right.size() <= kWidth ||
                (right.empty() && left.size() <= kWidth))
                return left + std::string(kWidth - left.size() - right.size(), ' ') + right;
        }
        if (keys.empty()) break;
        // Searching from the end picks the rightmost field among equal ranks. With ranks 0, 1, 2,
        // 3 the sound key goes first, then the chapters key, then BKSP.
        const auto lowest =
            std::max_element(keys.rbegin(), keys.rend(),
                             [](const Field& a, const Field& b) { return a.rank < b.rank; });
        // base() of a reverse iterator points one element past the one it stands for, so it is
        // advanced first to erase the field that was found.
        keys.erase(std::next(lowest).base());
    }
    // Reached when even the short left side alone is over 80 characters; this is the one case
    // where text is cut.
    std::string line = lefts.back();
    line.resize(std::min(line.size(), kWidth));
    return line;
}

}  // namespace orva
