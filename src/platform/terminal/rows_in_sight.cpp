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
    if (cursor.row == kRows) {
        first_ = 2;
    } else if (cursor.row == 1) {
        first_ = 1;
    } else {
        const bool top = row_changed(before, after, 1);
        const bool bottom = row_changed(before, after, kRows);
        if (top != bottom) first_ = top ? 1 : 2;
    }
    return first_;
}

}  // namespace orva
