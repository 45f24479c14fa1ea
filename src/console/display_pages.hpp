#pragma once

namespace orva {

// The four display pages by the part the program gives them: page 0 is the one on the screen, the
// others keep screens that copy_page puts back.
inline constexpr int kShownPage = 0;
// The clean copy of the screen a stretch of the tour works on (database, cluster or talk screen).
inline constexpr int kCleanScreenPage = 1;
// The screen a window puts back when it closes.
inline constexpr int kReturnScreenPage = 2;
// One more copy a window may keep for itself.
inline constexpr int kSparePage = 3;

}  // namespace orva
