#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/message_catalogue.hpp"
#include "viewer/viewer_status.hpp"

namespace orva {

// The viewer's status as one line of UTF-8 text of at most 80 columns (a wide character takes
// two), in the words of `words`: the chapter with its title where it fits, "pause k of n" (or
// "off the path"), and on the right what the wait's keys do and the viewer's keys. The keys of
// lower rank are left out, not cut, where the line would be too long.
std::string status_line(const ViewerStatus& status,
                        const MessageCatalogue& words = english_catalogue());

// The key that pages on through a pause's description on the status line's row. No wait of the
// tour needs it, so with descriptions shown it is the viewer's and never reaches the tour.
inline constexpr std::string_view kDescriptionPageKey = "\t";
inline constexpr std::string_view kDescriptionPageKeyName = "TAB";

// A pause's description (UTF-8) for the status line's row, as UTF-8 lines of at most 80 columns,
// cut between words (or, in text without blanks, after a sentence's mark); each ends in a note
// that TAB shows more (the last page's more is the status itself).
std::vector<std::string> description_pages(std::string_view text);

}  // namespace orva
