/*
 * Turns the text of a descriptions file into a list in file order plus an index by label, and
 * refuses the whole file at the first malformed line. The reader finds and loads the file, then
 * hands its text to the parser along with the path, which error messages quote. Lookups go from
 * label to list position to text, so list and index must stay in step. Translation works on a copy
 * and leaves the original as it was.
 */
#include "tour/pause_descriptions.hpp"

#include <algorithm>
#include <stdexcept>

#include "console/printable_text.hpp"
#include "console/regular_file.hpp"

namespace orva {
namespace {

// Labels name golden screens and page addresses, so they stay to visible ASCII.
bool is_label(std::string_view label) {
    // Bytes from 0x80 up fail whether char is signed or not: as negative values they are not above
    // the blank, as positive ones not below 0x7F.
    return !label.empty() &&
           std::all_of(label.begin(), label.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

// A description of blanks alone counts as empty, and so does a text of no length.
bool has_words(std::string_view text) {
    return text.find_first_not_of(' ') != std::string_view::npos;
}

}  // namespace

PauseDescriptions PauseDescriptions::parse(std::string_view text, std::string_view source) {
    const std::string where = printable_text(source);
    PauseDescriptions descriptions;
    std::size_t line_number = 0;
    while (!text.empty()) {
        ++line_number;
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // Takes the line feed away with its line, so "a", tab, "b", line feed is one line and
        // leaves nothing behind. A second line feed at the end would be an empty line and is
        // refused.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const auto fail = [&](const std::string& what) {
            throw std::runtime_error(where + " line " + std::to_string(line_number) + ": " + what);
        };
        if (line.empty()) fail("an empty line");
        if (line.back() == '\r') fail("ends in a carriage return; lines end in a line feed alone");
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) fail("no tab between the label and the description");
        const std::string_view label = line.substr(0, tab);
        const std::string_view words = line.substr(tab + 1);
        // Tested before is_label, which would refuse an empty label too but with a misleading
        // message.
        if (label.empty()) fail("no label before the tab");
        if (!is_label(label))
            fail("the label \"" + printable_text(label) +
                 "\" holds a blank or a character outside ASCII");
        const std::string named = "the description of " + std::string(label);
        if (words.find('\t') != std::string_view::npos) fail(named + " holds a second tab");
        if (!has_words(words)) fail(named + " is empty");
        if (!is_printable_text(words))
            fail(named + " holds a control character or a byte that is not UTF-8");
        const auto [first, added] =
            descriptions.by_label_.emplace(std::string(label), descriptions.descriptions_.size());
        if (!added)
            fail("a second description of " + std::string(label) + " (the first is on line " +
                 std::to_string(first->second + 1) + ")");
        descriptions.descriptions_.push_back({std::string(label), std::string(words)});
    }
    if (descriptions.descriptions_.empty()) throw std::runtime_error(where + ": no descriptions");
    return descriptions;
}

std::optional<std::string_view> PauseDescriptions::find(std::string_view label) const {
    // The map's transparent comparison takes the string_view as it is, without building a string
    // for the lookup.
    const auto found = by_label_.find(label);
    if (found == by_label_.end()) return std::nullopt;
    return descriptions_[found->second].text;
}

PauseDescriptions PauseDescriptions::translated(const MessageCatalogue& words) const {
    // The copied index stays valid because only texts change, while labels and order do not.
    PauseDescriptions copy = *this;
    for (PauseDescription& description : copy.descriptions_)
        description.text = std::string(words.tr_in(description.label, description.text));
    return copy;
}

PauseDescriptions read_pause_descriptions(const FileFolders& folders) {
    // Whatever has the name is the file: a folder or FIFO there is refused as the console refuses
    // one in place of a screen image, not passed over for a file further on.
    const auto path = find_entry_in(folders, kPauseDescriptionsFile);
    if (!path) throw FileNotFound(folders, kPauseDescriptionsFile);
    return PauseDescriptions::parse(read_bounded_file(*path, kLongestPauseDescriptionsFile),
                                    path->string());
}

}  // namespace orva
