#include "propagation/wwv_report.hpp"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "console/keys.hpp"
#include "console/letter_case.hpp"
#include "console/numeric_text.hpp"
#include "console/screen_text.hpp"
#include "propagation/muf_model.hpp"

namespace orva {
namespace {

constexpr auto I = How::kInline;
constexpr int K = kKeepColour;

// --- The report table --------------------------------------------------------------------------

constexpr int kTitleRow = 8;
constexpr int kFirstBodyRow = 9;
constexpr int kLastBodyRow = 21;
constexpr int kKeyLineRow = 22;
constexpr int kWindowColumn = 2;
constexpr std::size_t kWindowWidth = 78;

constexpr ScreenText kTableTitle[] = {{kTitleRow, 29, K, K, I, "WWV Report and Forcast"}};

constexpr ScreenText kTableKeys[] = {
    {kKeyLineRow, 4, 14, 12, I, "<ENTER> to Save"},
    {kKeyLineRow, 30, K, K, I, "ANY KEY TO RETURN !"},
    {kKeyLineRow, 65, K, K, I, "< MUF >"},
};

void blank_window_row(Console& console, int row) {
    console.locate(row, kWindowColumn);
    console.print_text(std::string(kWindowWidth, ' '));
}

void draw_report_table(Console& console, const WwvReportState& state) {
    console.set_view_rows(kTitleRow, kKeyLineRow);
    console.set_color(15, 12);
    blank_window_row(console, kTitleRow);
    draw_texts(console, kTableTitle);

    console.set_view_rows(kFirstBodyRow, kKeyLineRow);
    console.set_color(11, 9);
    for (int row = kFirstBodyRow; row <= kLastBodyRow; ++row) blank_window_row(console, row);

    console.set_color(15, 12);
    blank_window_row(console, kKeyLineRow);
    draw_texts(console, kTableKeys);

    console.set_color(11, 9);
    for (std::size_t i = 0; i < state.table.size(); ++i) {
        console.locate(kFirstBodyRow + static_cast<int>(i), kWindowColumn);
        console.print_text(state.table[i]);
    }
}

// --- The MUF chart -----------------------------------------------------------------------------

// The chart's example path: home at 41.7 N 71.4 W, the DX station in Israel at 31.7 N 35.1 E
// (longitudes west-positive, as the model takes them).
constexpr float kHomeLatitude = 41.7f;
constexpr float kHomeLongitude = 71.4f;
constexpr float kDxLatitude = 31.7f;
constexpr float kDxLongitude = -35.1f;
constexpr double kDxBearing = 56;
// The solar flux of the newest sample report.
constexpr float kSolarFlux = 208;
constexpr std::string_view kExampleSunrise = "0651";
constexpr std::string_view kExampleSunset = "1828";

constexpr int kHours = 24;
constexpr int kProgressRow = 24;
constexpr int kProgressColumn = 9;
constexpr int kKeyRow = 25;

constexpr std::string_view kDegree = "\xF8";
constexpr std::string_view kSun = "\x0F";
constexpr std::string_view kBlock = "\xDB";
constexpr std::string_view kTwoUpArrows = "\x18\x18";
constexpr std::string_view kBell = "\x07";

constexpr std::string_view kHourLabels =
    "00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23";
constexpr std::string_view kNoCountryMessage =
    "You must select a Country using the Bearing command or Counrty under the cursor!";

// The amateur bands over the frequency scale, by row, with their wavelength in metres.
struct BandLine {
    int row;
    std::string_view label;
};
constexpr BandLine kBandLines[] = {
    {5, "6"},   {8, "10"},  {10, "12"}, {11, "15"}, {13, "17"},
    {15, "20"}, {17, "30"}, {18, "40"}, {20, "80"}, {21, "160"},
};
constexpr int kVhfRow = 5;

constexpr ScreenText kAxisTitles[] = {
    {4, 2, 15, K, I, "Mhz"},
    {4, 76, K, K, I, "Mtrs"},
    {23, 2, K, K, I, "UTC"},
};

constexpr ScreenText kChartKeys[] = {
    {kKeyRow, 10, 14, 9, I, "<Another Date>"},
    {kKeyRow, 38, K, K, I, "<ESC>"},
};

// The leading two digits of a clock or "HHMM" text as a number.
double leading_hour(std::string_view text) {
    return numeric_value(text.substr(0, 2));
}

void draw_chart_axes(Console& console) {
    console.set_color(14);
    console.locate(22, 5);
    console.print_text(std::string(73, '_'));
    console.locate(23, 6);
    console.set_color(11);
    console.print_text(kHourLabels);

    console.set_color(14);
    console.locate(6, 2);
    console.print_line("40");
    console.locate(5, 2);
    console.print_text("50");
    console.locate(6, 4);
    console.print_text("|");
    console.locate(5, 4);
    console.print_line("|");
    for (int row = 7; row <= 22; ++row) {
        console.locate(row, 2);
        console.print_formatted("##", 30 - 2 * (row - 7));
    }
    for (int row = 7; row <= 22; ++row) {
        console.set_color(14);
        console.locate(row, 4);
        console.print_text("|");
    }
    draw_texts(console, kAxisTitles);

    console.set_color(12);
    const std::string band_rule(72, '\xC4');
    for (const BandLine& band : kBandLines) {
        console.locate(band.row, 5);
        console.print_text(band_rule);
        if (band.row == kVhfRow) {
            console.print_line(band.label);
            console.locate(kVhfRow, 35);
            console.print_text("VHF region");
        } else {
            console.print_text(band.label);
        }
    }
}

// False, with the message on screen, when the DX latitude lies beyond a pole; a longitude out of
// range is only reported.
bool check_dx_position(Console& console, const WwvReportState& state) {
    const double latitude = numeric_value(state.dx_latitude_text);
    if (latitude < -90 || latitude > 90) {
        console.set_color(15, 4);
        console.locate(2, 1);
        console.print_text(kNoCountryMessage);
        console.beep();
        return false;
    }
    const double longitude = numeric_value(state.dx_longitude_text);
    if (longitude < -360 || longitude > 360) {
        // Written where the band labels left the cursor, at the end of row 21, so all but its
        // first letter wraps onto row 22; the view is the whole screen, so nothing scrolls.
        console.print_line(std::string(kBell) + "LON" + " MUST BE IN THE RANGE (" + "-360,+360)");
    }
    return true;
}

void draw_chart_header(Console& console, WwvReportState& state, float sunspots) {
    console.locate(1, 5);
    console.set_color(11);
    console.print_text("DATE: ");
    console.print_line(console.date_text());
    console.locate(2, 5);
    console.print_text("TIME: ");
    console.print_text(console.time_text());

    console.locate(1, 33);
    console.print_text("Short path MUF");
    console.locate(1, 60);
    console.print_text("Solar Flux =");
    console.print_number(kSolarFlux);
    console.print_line();
    console.locate(2, 60);
    console.print_text("Sun spot # =");
    console.print_number(std::floor(sunspots));

    console.locate(3, 25);
    console.set_color(14);
    console.print_text("Israel at ");
    console.print_text("LAT ");
    console.print_number(kDxLatitude);
    console.print_text(kDegree);
    console.print_text(" LON ");
    console.print_number(kDxLongitude);
    console.print_text(kDegree);
    console.print_text("  ");

    console.locate(4, 33);
    console.print_text("Bearing ");
    console.print_number(kDxBearing);
    console.print_text(kDegree);
    console.print_text("  ");

    state.sunrise_text = kExampleSunrise;
    state.sunset_text = kExampleSunset;
    console.locate(3, 5);
    console.print_text("Sunrise ");
    console.print_text(state.sunrise_text);
    console.print_text(" Z");
    console.locate(3, 60);
    console.print_text("Sunset ");
    console.print_text(state.sunset_text);
    console.print_text(" Z");
}

// The whole-MHz MUF of every UTC hour, with a block added to the progress row after each.
std::array<int, kHours> compute_muf_by_hour(Console& console, int month, int day, float sunspots) {
    console.locate(kProgressRow, kProgressColumn);
    console.set_color(0, 0);
    console.print_text(std::string(kHours, ' '));
    console.set_color(31, 9);
    console.locate(kProgressRow, 1);
    console.print_text("Working");

    std::array<int, kHours> muf_by_hour{};
    for (int hour = 0; hour < kHours; ++hour) {
        const float muf = predict_muf(muf_radians(kHomeLatitude), muf_radians(kHomeLongitude),
                                      muf_radians(kDxLatitude), muf_radians(kDxLongitude), month,
                                      day, static_cast<float>(hour), sunspots);
        muf_by_hour[static_cast<std::size_t>(hour)] = static_cast<int>(std::floor(muf));
        console.set_color(12, 0);
        console.locate(kProgressRow, kProgressColumn + hour);
        console.print_text(kBlock);
        // Shown block by block, so that a slow machine sees the row grow.
        console.present();
    }
    return muf_by_hour;
}

void plot_muf(Console& console, const WwvReportState& state,
              const std::array<int, kHours>& muf_by_hour) {
    const double sunrise_hour = leading_hour(state.sunrise_text);
    const double sunset_hour = leading_hour(state.sunset_text);
    for (int hour = 0; hour < kHours; ++hour) {
        const auto row = muf_chart_row(muf_by_hour[static_cast<std::size_t>(hour)]);
        if (!row) continue;
        const int column = 6 + 3 * hour;
        if (hour == sunrise_hour) {
            console.locate(*row + 1, column - 2);
            console.set_color(15);
            console.print_text("Sunrise");
        }
        if (hour == sunset_hour) {
            console.locate(*row + 1, column - 2);
            console.set_color(15);
            console.print_text("Sunset");
        }
        console.set_color(14);
        console.locate(*row, column + 1);
        console.print_line(kSun);
        console.set_color(12);
    }

    const int current_hour = static_cast<int>(leading_hour(console.time_text()));
    console.set_color(28);
    console.locate(kProgressRow, 3 * current_hour + 6);
    console.print_text(kTwoUpArrows);
    console.set_color(14);
}

void show_muf_chart(Console& console, WwvReportState& state) {
    console.set_view_rows(1, 25);
    console.clear_screen();
    draw_chart_axes(console);

    if (check_dx_position(console, state)) {
        const std::string date = console.date_text();
        const int month = static_cast<int>(numeric_value(std::string_view(date).substr(0, 2)));
        const int day = static_cast<int>(numeric_value(std::string_view(date).substr(3, 2)));
        const float sunspots = sunspot_from_flux(kSolarFlux);

        draw_chart_header(console, state, sunspots);
        const auto muf_by_hour = compute_muf_by_hour(console, month, day, sunspots);
        console.set_color(14, 9);
        console.locate(kProgressRow, 1);
        console.print_text(std::string(40, ' '));
        plot_muf(console, state, muf_by_hour);
    }

    draw_texts(console, kChartKeys);
    while (console.wait_for_any_key() != std::string(1, kEscKey)) {
    }
    console.copy_page(2, 0);
}

}  // namespace

std::optional<int> muf_chart_row(int mhz) {
    if (mhz > 40) return 5;
    if (mhz >= 35) return 6;
    if (mhz >= 29) return 7;
    // Rows 8..18 each hold their scale value and the odd value below it; 35 and 29, midway
    // between two scale values, join the upper row the same way, and the 2-MHz rows go on down
    // to 0 MHz on row 22.
    if (mhz >= 0) return 7 + (30 - mhz) / 2;
    return std::nullopt;
}

double show_wwv_report(Console& console, WwvReportState& state) {
    // A key typed ahead is dropped, so that only a key pressed at the table closes it; ESC closes
    // at once. Re-arming the DX port's receive notification is left out: no port is ever open here.
    if (console.poll_key() == std::string(1, kEscKey)) {
        console.copy_page(2, 0);
        console.set_view_rows();
        console.set_color(14, 0);
        return 0;
    }
    draw_report_table(console, state);
    // ENTER saves nothing here; every key but M returns with the window still drawn.
    if (same_ignoring_case(console.wait_for_any_key(), "M")) show_muf_chart(console, state);
    return 0;
}

}  // namespace orva
