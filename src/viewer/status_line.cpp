#include "viewer/status_line.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "console/cp437.hpp"
#include "console/text_columns.hpp"
#include "tour/key_wait.hpp"

namespace orva {
namespace {

constexpr std::size_t kWidth = 80;
// A blank, the glyph and a blank, joined without a literal put in front of a string (which GCC 12
// takes at -O2 for an overlapping copy).
std::string between_blanks(std::uint8_t glyph_code, std::string_view after = " ") {
    std::string text(1, ' ');
    text += cp437_to_utf8(glyph_code);
    text += after;
    return text;
}

// Between the fields: a middle dot.
const std::string kDot = between_blanks(glyph::kMiddleDot);

struct Field {
    std::string text;
    int rank;  // the highest rank is left out first
};

// The chapter's title gives way after the reminder of F9, before the other keys.
constexpr int kTitleRank = 5;

std::string joined(const std::vector<Field>& fields) {
    std::string line;
    for (const Field& field : fields) {
        if (!line.empty()) line += kDot;
        line += field.text;
    }
    return line;
}

// How a key of the wait reads with what it does: "any key" for the entry that stands for the keys
// not named. Key names stay as the keyboard has them.
std::string key_does(const WaitKey& entry, std::string_view does, const MessageCatalogue& words) {
    if (entry.key.empty()) return words.format("any key %s", {words.tr(does)});
    return std::string(entry.key) + " " + std::string(words.tr(does));
}

// The keys that act at this wait, in the order shown: the wait's own (while the tour waits), then
// the viewer's.
std::vector<Field> key_fields(const ViewerStatus& status, const MessageCatalogue& words) {
    if (status.chapter_list_open)
        return {{std::string(words.tr("1..9 or arrows and ENTER choose")), 0},
                {std::string(words.tr("ESC closes")), 0}};
    std::vector<Field> keys;
    if (status.waiting && status.kiosk && status.ends_auto) {
        // A stand takes no key at the closing: a key only pauses auto mode.
        keys.push_back({std::string(words.tr("any key pauses")), 0});
    } else if (status.waiting) {
        // At a stand a key that would end the tour never reaches it; it pauses auto mode.
        for (const WaitKey& entry : status.keys)
            keys.push_back(
                {key_does(entry,
                          status.kiosk && entry.ends_tour ? to_translate("pauses") : entry.does,
                          words),
                 0});
    }
    // F12 opens the list as well. The chapter list's key outlasts the notice of no sound device
    // and BKSP: without it nothing on the line says the tour has chapters to jump to.
    if (status.waits_before > 0) keys.push_back({std::string(words.tr("BKSP back")), 4});
    keys.push_back({std::string(words.tr("F2 chapters")), 2});
    if (!status.sound_device) {
        keys.push_back({std::string(words.tr("no sound device")), 3});
    } else if (status.muted) {
        keys.push_back({std::string(words.tr("F9 sound (off)")), 1});
    } else {
        keys.push_back({std::string(words.tr("F9 sound")), 6});
    }
    return keys;
}

std::string where(const ViewerStatus& status, const MessageCatalogue& words) {
    std::string text = status.pause == 0
                           ? std::string(words.tr("off the path"))
                           : words.format("pause %s of %s", {std::to_string(status.pause),
                                                             std::to_string(status.pauses)});
    if (status.nothing_before) text += kDot + std::string(words.tr("nothing before it"));
    if (status.auto_paused && status.resumes_in) {
        text += kDot + words.format("auto in %s s",
                                    {std::to_string((*status.resumes_in + 999'999) / 1'000'000)});
    } else if (status.auto_paused) {
        text += kDot + std::string(words.tr("auto paused"));
    }
    return text;
}

}  // namespace

std::string status_line(const ViewerStatus& status, const MessageCatalogue& words) {
    const std::string number = std::to_string(status.chapter);
    const std::string place = where(status, words);
    const std::string with_title =
        number + " " + std::string(words.tr(status.chapter_title)) + kDot + place;
    const std::string without_title = words.format("Chapter %s", {number}) + kDot + place;
    bool titled = true;
    std::vector<Field> keys = key_fields(status, words);
    // Fields are dropped whole, the one of the highest rank first.
    for (;;) {
        const std::string& left = titled ? with_title : without_title;
        const std::string right = joined(keys);
        const std::size_t left_columns = text_columns(left);
        const std::size_t right_columns = text_columns(right);
        // At least a blank parts the two sides.
        if (left_columns + 1 + right_columns <= kWidth || (right.empty() && left_columns <= kWidth))
            return left + std::string(kWidth - left_columns - right_columns, ' ') + right;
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
    line.resize(prefix_within_columns(line, kWidth));
    return line;
}

namespace {

// The description with blanks of every kind as one blank and control characters as "?", without
// blanks at either end.
std::string normalised_description(std::string_view text) {
    std::string words;
    for (std::size_t at = 0; at < text.size();) {
        const DecodedCharacter character = decode_utf8_at(text, at);
        const std::string_view bytes = text.substr(at, character.length);
        at += character.length;
        if (character.code == ' ' || character.code == 0xA0 || character.code == 0x3000) {
            if (!words.empty() && words.back() != ' ') words += ' ';
            continue;
        }
        const bool control = character.code < 0x20 ||
                             (character.code >= 0x7F && character.code < 0xA0) ||
                             character.code == 0xFFFD;
        words += control ? std::string_view("?") : bytes;
    }
    while (!words.empty() && words.back() == ' ') words.pop_back();
    return words;
}

// Where a page of `rest` ends within `room` columns: at a blank, or in text without blanks
// (Japanese) next to a wide character; a word longer than a page is cut where the room ends.
std::size_t page_end(std::string_view rest, std::size_t room) {
    const std::size_t end = line_break_within(rest, room);
    if (end > 0) return end;
    const std::size_t fits = prefix_within_columns(rest, room);
    return fits == 0 ? decode_utf8_at(rest, 0).length : fits;
}

}  // namespace

std::vector<std::string> description_pages(std::string_view text) {
    const std::string more = between_blanks(glyph::kRightArrow, " TAB");
    const std::size_t room = kWidth - text_columns(more);
    const std::string words = normalised_description(text);
    std::vector<std::string> pages;
    std::string_view rest = words;
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    while (!rest.empty()) {
        const std::size_t cut = page_end(rest, room);
        std::string page(rest.substr(0, cut));
        while (!page.empty() && page.back() == ' ') page.pop_back();
        pages.push_back(page + more);
        rest.remove_prefix(cut);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
    return pages;
}

}  // namespace orva
