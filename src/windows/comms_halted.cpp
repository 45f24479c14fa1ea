#include "windows/comms_halted.hpp"

#include <string>

#include "console/box_drawing.hpp"
#include "console/cga_colours.hpp"
#include "console/display_pages.hpp"
#include "console/screen_text.hpp"

namespace orva {
namespace {

constexpr int kFirstRow = 2;
constexpr int kLastHistoryRow = 23;
constexpr int kPromptRow = 24;
// Screen row r shows history entry r + 1, so entries 0..2 never show.
constexpr int kHistoryOffset = 1;
constexpr int kFirstSpotRow = 9;

constexpr ScreenText kPrompt[] = {
    {kPromptRow, 18, "[ Communications halted         to continue ]",
     Colours{colour::kLightCyan, colour::kBlack}},
    {kPromptRow, 42, "ANY KEY", Colours{blinking(colour::kYellow)}},
};

}  // namespace

void show_comms_halted(Console& console, const std::array<std::string, 25>& packet_history,
                       ScreenToRestore screen_to_restore, const KeyWait& wait) {
    console.set_color(colour::kBlack, colour::kWhite);
    console.set_view_rows(kFirstRow, kPromptRow);
    blank_band(console, kFirstRow, kPromptRow, kInsideBorder);
    for (int row = kFirstRow; row <= kLastHistoryRow; ++row) {
        const std::string& entry = packet_history[static_cast<std::size_t>(row + kHistoryOffset)];
        // Cut to the row, so that an entry never reaches column 80.
        draw_text(console, {row, kInsideBorder.first,
                            std::string_view(entry).substr(0, kInsideBorder.width), kKeep});
    }
    draw_texts(console, kPrompt);

    console.set_color(colour::kBlack, colour::kLightGrey);
    int row = kFirstSpotRow;
    for (std::string_view spot : kSampleSpotRows)
        draw_text(console, {row++, kInsideBorder.first, spot, kLine, kKeep});

    // Any key goes on, ESC too: it does not end the program here.
    console.wait_for_any_key(wait);
    if (screen_to_restore == ScreenToRestore::kReturnScreen) {
        console.copy_page(kReturnScreenPage, kShownPage);
    } else if (screen_to_restore == ScreenToRestore::kCleanScreen) {
        console.copy_page(kCleanScreenPage, kShownPage);
    }
    console.set_view_rows();
}

}  // namespace orva
