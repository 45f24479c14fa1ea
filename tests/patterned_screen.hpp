#pragma once

// A screen whose every cell differs from its neighbours in character and attribute, so that a
// window's stray write shows, and a reader of the cells a window changed.
#include <fstream>
#include <string>
#include <vector>

#include "tests/tour_fixture.hpp"

namespace orva::testing {

// Loads the pattern onto page 0 of the run's console and returns it.
inline Screen load_patterned_screen(TourRun& run) {
    std::vector<std::uint8_t> page(kPageShownBytes);
    for (std::size_t cell = 0; cell < kPageShownBytes / 2; ++cell) {
        page[2 * cell] = static_cast<std::uint8_t>('A' + cell % 26);
        page[2 * cell + 1] = static_cast<std::uint8_t>(cell * 7 % 256);
    }
    const auto file = encode_screen_image(page);
    std::ofstream(run.directory() / "pattern.bsv", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    run.console().load_screen_image("pattern.bsv");
    return run.final_screen();
}

// "row,column" of every cell that differs between the screens and that `allowed` does not admit.
template <typename Allowed>
std::vector<std::string> changed_cells(const Screen& before, const Screen& after, Allowed allowed) {
    std::vector<std::string> changed;
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column)
            if (!allowed(row, column) &&
                (before.character(row, column) != after.character(row, column) ||
                 before.attribute(row, column) != after.attribute(row, column)))
                changed.push_back(std::to_string(row) + "," + std::to_string(column));
    return changed;
}

}  // namespace orva::testing
