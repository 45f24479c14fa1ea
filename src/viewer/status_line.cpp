#include "viewer/status_line.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "console/cp437.hpp"
#include "tour/key_wait.hpp"

namespace orva {
namespace {

constexpr std::size_t kWidth = 80;
const std::string kDot(glyph_text<" ", glyph::kMiddleDot, " ">);

struct Field {
    std::string text;
    int rank;  // the highest rank is left out first
};

// The chapter's title gives way after the reminder of F9, before the other keys.
constexpr int kTitleRank = 4;

std::string joined(const std::vector<Field>& fields) {
    std::string line;
    for (const Field& field : fields) {
        if (!line.empty()) line += kDot;
        line += field.text;
    }
    return line;
}

// How a key of the wait reads: "any key" for the entry that stands for the keys not named.
std::string key_name(const WaitKey& entry) {
    return entry.key.empty() ? std::string("any key") : std::string(entry.key);
}

// The keys that act at this wait, in the order shown: the wait's own (while the tour waits), then
// the viewer's.
std::vector<Field> key_fields(const ViewerStatus& status) {
    if (status.chapter_list_open)
        return {{"1..9 or arrows and ENTER choose", 0}, {"ESC closes", 0}};
    std::vector<Field> keys;
    if (status.waiting && status.kiosk && status.ends_auto) {
        // A stand takes no key at the closing: a key only pauses auto mode.
        keys.push_back({"any key pauses", 0});
    } else if (status.waiting) {
        // At a stand a key that would end the tour never reaches it; it pauses auto mode.
        for (const WaitKey& entry : status.keys)
            keys.push_back(
                {key_name(entry) + " " +
                     std::string(status.kiosk && entry.ends_tour ? "pauses" : entry.does),
                 0});
    }
    // F12 opens the list as well.
    if (status.waits_before > 0) keys.push_back({"BKSP back", 2});
    keys.push_back({"F2 chapters", 3});
    if (!status.sound_device) {
        keys.push_back({"no sound device", 1});
    } else if (status.muted) {
        keys.push_back({"F9 sound (off)", 1});
    } else {
        keys.push_back({"F9 sound", 5});
    }
    return keys;
}

std::string where(const ViewerStatus& status) {
    std::string text = status.pause == 0 ? std::string("off the path")
                                         : "pause " + std::to_string(status.pause) + " of " +
                                               std::to_string(status.pauses);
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
    const std::string with_title = number + " " + std::string(status.chapter_title) + kDot + place;
    const std::string without_title = "Chapter " + number + kDot + place;
    bool titled = true;
    std::vector<Field> keys = key_fields(status);
    // Fields are dropped whole, the one of the highest rank first.
    for (;;) {
        const std::string& left = titled ? with_title : without_title;
        const std::string right = joined(keys);
        // At least a blank parts the two sides.
        if (left.size() + 1 + right.size() <= kWidth || (right.empty() && left.size() <= kWidth))
            return left + std::string(kWidth - left.size() - right.size(), ' ') + right;
        const auto highest =
            std::max_element(keys.rbegin(), keys.rend(),
                             [](const Field& a, const Field& b) { return a.rank < b.rank; });
        if (titled && (highest == keys.rend() || highest->rank <= kTitleRank)) {
            titled = false;
        } else if (highest != keys.rend()) {
            keys.erase(std::next(highest).base());
        } else {
            break;
        }
    }
    std::string line = without_title;
    line.resize(std::min(line.size(), kWidth));
    return line;
}

namespace {

// The description's characters as code page 437, blanks of every kind as one blank.
std::string description_glyphs(std::string_view text) {
    std::string glyphs;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        if (code == ' ' || code == 0xA0) {
            if (!glyphs.empty() && glyphs.back() != ' ') glyphs += ' ';
            continue;
        }
        const auto glyph = code >= 0x20 && code < 0x7F ? std::optional<std::uint8_t>(code)
                                                       : unicode_to_cp437(code);
        glyphs += glyph && *glyph >= 0x20 ? static_cast<char>(*glyph) : '?';
    }
    return glyphs;
}

}  // namespace

std::vector<std::string> description_pages(std::string_view text) {
    const std::string more(glyph_text<" ", glyph::kRightArrow, " TAB">);
    const std::size_t room = kWidth - more.size();
    const std::string glyphs = description_glyphs(text);
    std::vector<std::string> pages;
    std::string_view rest = glyphs;
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    while (!rest.empty()) {
        std::size_t cut = rest.size();
        if (cut > room) {
            // The last blank that leaves the page within its room; a word longer than a page is
            // cut where the room ends.
            cut = rest.substr(0, room + 1).find_last_of(' ');
            if (cut == std::string_view::npos || cut == 0) cut = room;
        }
        std::string page(rest.substr(0, cut));
        while (!page.empty() && page.back() == ' ') page.pop_back();
        pages.push_back(page + more);
        rest.remove_prefix(cut);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
    return pages;
}

}  // namespace orva
