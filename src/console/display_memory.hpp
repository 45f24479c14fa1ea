#pragma once

#include <cstddef>

namespace orva {

// Display memory: four text pages of 4096 bytes; a page shows 2000 cells of character then
// attribute byte, row by row, and leaves its last 96 bytes unshown.
inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kPageCount = 4;
inline constexpr std::size_t kCellBytes = 2;
inline constexpr std::size_t kPageBytes = 4096;
inline constexpr std::size_t kPageShownBytes = kCellBytes * kRows * kColumns;  // 4000
inline constexpr std::size_t kDisplayMemoryBytes = kPageCount * kPageBytes;

// Where in a page the character byte of the cell at `row`, `column` lies (both counted from 1,
// as the screen services count them); its attribute byte follows it.
constexpr std::size_t cell_offset(int row, int column) {
    return kCellBytes * static_cast<std::size_t>((row - 1) * kColumns + (column - 1));
}

}  // namespace orva
