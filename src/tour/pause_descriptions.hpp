#pragma once

// What each pause of the tour shows and why it matters, in words: for a viewer who cannot see the
// screen, or who sees it but does not know what a DX cluster is. The words live in a data file
// beside the screen images, one line a pause: its label, a tab, the description (UTF-8).

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/file_lookup.hpp"
#include "console/message_catalogue.hpp"

namespace orva {

inline constexpr std::string_view kPauseDescriptionsFile = "descriptions.tsv";
// Many times what the tour's descriptions need; a larger file is not the tour's.
inline constexpr std::size_t kLongestPauseDescriptionsFile = std::size_t{1} << 20;

struct PauseDescription {
    std::string label;
    std::string text;
};

// The descriptions by label. Any label is taken, on the guided path or not, so that waits off the
// path can be described without a change here; which labels there must be is the tests' matter.
class PauseDescriptions {
  public:
    // The lines of a descriptions file; `source` names it in messages. Throws std::runtime_error
    // with "SOURCE line N: what is wrong" for the first malformed line.
    static PauseDescriptions parse(std::string_view text, std::string_view source);

    // The description of the pause labelled `label`, if there is one. It lives as long as this.
    std::optional<std::string_view> find(std::string_view label) const;

    // Every description, in the file's order.
    const std::vector<PauseDescription>& all() const { return descriptions_; }

    // The same descriptions in the words of `words` (looked up by their label and English), the
    // English kept where it has none.
    PauseDescriptions translated(const MessageCatalogue& words) const;

  private:
    std::vector<PauseDescription> descriptions_;
    std::map<std::string, std::size_t, std::less<>> by_label_;
};

// The descriptions file of the first folder of `folders` that has one, found regardless of
// letter case. Throws std::runtime_error with a one-line message when it is missing, cannot be
// read or is malformed.
PauseDescriptions read_pause_descriptions(const FileFolders& folders);

}  // namespace orva
