#pragma once

#include <cstdint>
#include <span>

#include "console/display_memory.hpp"
#include "console/platform.hpp"

namespace orva {

// Which 24 of the PC's 25 rows a terminal of 24 lines shows: rows 1..24 or 2..25, following what
// the tour draws. The cursor's row is kept in sight (it is where the last text went, and where a
// visible cursor blinks); without a clue from it, an edge row that changed alone is brought into
// sight; a change of both edges at once (a new screen) keeps the rows as they were.
class RowsInSight {
  public:
    static constexpr int kRowsShown = kRows - 1;

    // The first row to show once page 0 went from `before` to `after` with the cursor at `cursor`.
    int follow(std::span<const std::uint8_t, kPageShownBytes> before,
               std::span<const std::uint8_t, kPageShownBytes> after, const CursorState& cursor);
    int first() const { return first_; }
    // The row out of sight.
    int hidden() const { return first_ == 1 ? kRows : 1; }

  private:
    int first_ = 1;
};

}  // namespace orva
