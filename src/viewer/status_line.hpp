#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "viewer/viewer_status.hpp"

namespace orva {

// The viewer's status as one line of code-page-437 text, at most 80 characters: the chapter with
// its title where it fits, "pause k of n" (or "off the path"), and on the right what the wait's
// keys do and the viewer's keys. The keys of lower rank are left out, not cut, where the line
// would be too long.
std::string status_line(const ViewerStatus& status);

// The key that pages on through a pause's description on the status line's row. No wait of the
// tour needs it, so with descriptions shown it is the viewer's and never reaches the tour.
inline constexpr std::string_view kDescriptionPageKey = "\t";
inline constexpr std::string_view kDescriptionPageKeyName = "TAB";

// A pause's description (UTF-8) for the status line's row, as code-page-437 lines of at most 80
// characters, cut between words; each ends in a note that TAB shows more (the last page's more is
// the status itself). A character the code page lacks is shown as "?".
std::vector<std::string> description_pages(std::string_view text);

}  // namespace orva
