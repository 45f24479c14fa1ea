#include "windows/comms_halted.hpp"

#include <string>

namespace orva {
namespace {

constexpr int kFirstRow = 2;
constexpr int kLastHistoryRow = 23;
constexpr int kPromptRow = 24;
constexpr int kLeftColumn = 2;
constexpr std::size_t kRowWidth = 78;  // columns 2..79
// Screen row r shows history entry r + 1, so entries 0..2 never show.
constexpr int kHistoryOffset = 1;
constexpr int kFirstSpotRow = 9;

}  // namespace

void show_comms_halted(Console& console, const std::array<std::string, 25>& packet_history,
                       double screen_to_restore) {
    console.set_color(0, 15);
    console.set_view_rows(kFirstRow, kPromptRow);
    const std::string blanks(kRowWidth, ' ');
    for (int row = kFirstRow; row <= kPromptRow; ++row) {
        console.locate(row, kLeftColumn);
        console.print_text(blanks);
    }
    for (int row = kFirstRow; row <= kLastHistoryRow; ++row) {
        console.locate(row, kLeftColumn);
        const std::string& entry = packet_history[static_cast<std::size_t>(row + kHistoryOffset)];
        // Cut to the row, so that an entry never reaches column 80.
        console.print_text(std::string_view(entry).substr(0, kRowWidth));
    }

    console.set_color(11, 0);
    console.locate(kPromptRow, 18);
    console.print_text("[ Communications halted         to continue ]");
    console.set_color(30);
    console.locate(kPromptRow, 42);
    console.print_text("ANY KEY");

    console.set_color(0, 7);
    int row = kFirstSpotRow;
    for (std::string_view spot : kSampleSpotRows) {
        console.locate(row++, kLeftColumn);
        console.print_line(spot);
    }

    // Any key goes on, ESC too: it does not end the program here.
    console.wait_for_any_key();
    if (screen_to_restore == 0) {
        console.copy_page(2, 0);
    } else if (screen_to_restore == 1) {
        console.copy_page(1, 0);
    }
    console.set_view_rows();
}

}  // namespace orva
