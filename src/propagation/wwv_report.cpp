#include "propagation/wwv_report.hpp"

#include <string>

#include "console/box_drawing.hpp"
#include "console/cga_colours.hpp"
#include "console/display_pages.hpp"
#include "console/keys.hpp"
#include "console/letter_case.hpp"
#include "console/screen_text.hpp"
#include "propagation/muf_chart.hpp"

namespace orva {
namespace {

constexpr int kTitleRow = 8;
constexpr int kFirstBodyRow = 9;
constexpr int kLastBodyRow = 21;
constexpr int kKeyLineRow = 22;

constexpr ScreenText kTableTitle = {kTitleRow, 29, "WWV Report and Forcast", kKeep};

constexpr ScreenText kTableKeys[] = {
    {kKeyLineRow, 4, "<ENTER> to Save", Colours{colour::kYellow, colour::kLightRed}},
    {kKeyLineRow, 30, "ANY KEY TO RETURN !", kKeep},
    {kKeyLineRow, 65, "< MUF >", kKeep},
};

void draw_report_table(Console& console, const WwvReportState& state) {
    console.set_view_rows(kTitleRow, kKeyLineRow);
    console.set_color(colour::kWhite, colour::kLightRed);
    blank_band(console, kTitleRow, kTitleRow, kInsideBorder);
    draw_text(console, kTableTitle);

    console.set_view_rows(kFirstBodyRow, kKeyLineRow);
    console.set_color(colour::kLightCyan, colour::kLightBlue);
    blank_band(console, kFirstBodyRow, kLastBodyRow, kInsideBorder);

    console.set_color(colour::kWhite, colour::kLightRed);
    blank_band(console, kKeyLineRow, kKeyLineRow, kInsideBorder);
    draw_texts(console, kTableKeys);

    console.set_color(colour::kLightCyan, colour::kLightBlue);
    for (std::size_t i = 0; i < state.table.size(); ++i) {
        const int row = kFirstBodyRow + static_cast<int>(i);
        draw_text(console, {row, kInsideBorder.first, state.table[i], kKeep});
    }
}

}  // namespace

double show_wwv_report(Console& console, WwvReportState& state, const WwvReportWaits& waits) {
    // A key typed ahead is dropped, so that only a key pressed at the table closes it; ESC closes
    // at once. Re-arming the DX port's receive notification is left out: no port is ever open here.
    if (console.poll_key() == std::string(1, kEscKey)) {
        console.copy_page(kReturnScreenPage, kShownPage);
        console.set_view_rows();
        console.set_color(colour::kYellow, colour::kBlack);
        return 0;
    }
    draw_report_table(console, state);
    // ENTER saves nothing here; every key but M returns with the window still drawn.
    if (same_ignoring_case(console.wait_for_any_key(waits.table), "M"))
        show_muf_chart(console, state, waits.chart);
    return 0;
}

}  // namespace orva
