#include "platform/terminal/rows_in_sight.hpp"

#include <algorithm>

namespace orva {
namespace {

bool row_changed(std::span<const std::uint8_t, kPageShownBytes> before,
                 std::span<const std::uint8_t, kPageShownBytes> after, int row) {
    const std::size_t start = cell_offset(row, 1);
    const std::size_t end = start + 2 * kColumns;
    return !std::equal(before.begin() + static_cast<long>(start),
                       before.begin() + static_cast<long>(end),
                       after.begin() + static_cast<long>(start));
}

}  // namespace

int RowsInSight::follow(std::span<const std::uint8_t, kPageShownBytes> before,
                        std::span<const std::uint8_t, kPageShownBytes> after,
                        const CursorState& cursor) {
    // A hidden cursor tells where text went only when it moved; left where it was, it may stand
    // over a screen that has been put back from a page since.
    const bool moved = cursor.row != last_cursor_.row || cursor.column != last_cursor_.column;
    last_cursor_ = cursor;
    if ((cursor.visible || moved) && (cursor.row == 1 || cursor.row == kRows)) {
        first_ = cursor.row == 1 ? 1 : 2;
        return first_;
    }
    const bool top = row_changed(before, after, 1);
    const bool bottom = row_changed(before, after, kRows);
    // Row 1 changed alone, or with the whole screen: a new screen shows its top, where screens
    // keep their titles and the tour its clock; the bottom row is mostly a screen's own command
    // bar, brought into sight once the tour writes there.
    if (top) {
        first_ = 1;
    } else if (bottom) {
        first_ = 2;
    }
    return first_;
}

}  // namespace orva
