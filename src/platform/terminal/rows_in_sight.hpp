#pragma once

#include <cstdint>
#include <span>

#include "console/display_memory.hpp"
#include "console/platform.hpp"

namespace orva {

// Which 24 of the PC's 25 rows a terminal of 24 lines shows: rows 1..24 or 2..25, following what
// the tour draws. A visible cursor's row is kept in sight, and so is the row a hidden cursor moved
// to (where the last text went); without a clue from it, an edge row that changed alone is brought
// into sight, and a change of both at once (a new screen) shows its top.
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
    CursorState last_cursor_;
};

}  // namespace orva
