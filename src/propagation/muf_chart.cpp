#include "propagation/muf_chart.hpp"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "console/box_drawing.hpp"
#include "console/cga_colours.hpp"
#include "console/cp437.hpp"
#include "console/display_pages.hpp"
#include "console/keys.hpp"
#include "console/numeric_text.hpp"
#include "console/screen_text.hpp"
#include "propagation/muf_model.hpp"

namespace orva {
namespace {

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

constexpr std::string_view kDegree = glyph_text<glyph::kDegree>;
constexpr std::string_view kSun = glyph_text<glyph::kSun>;
constexpr std::string_view kBlock = glyph_text<glyph::kFullBlock>;
constexpr std::string_view kTwoUpArrows = glyph_text<glyph::kUpArrow, glyph::kUpArrow>;
// The bell control code: printing it sounds the speaker.
constexpr std::string_view kBell = "\a";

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

constexpr int kTimeAxisRow = 22;
constexpr int kTimeAxisLength = 73;

// The frequency axis: 50 and 40 MHz on the rows above the 2-MHz scale.
constexpr ScreenText kUpperScale[] = {
    {6, 2, "40", kLine, Colours{colour::kYellow}},
    {5, 2, "50", kKeep},
    {6, 4, "|", kKeep},
    {5, 4, "|", kLine, kKeep},
};

constexpr ScreenText kAxisTitles[] = {
    {4, 2, "Mhz", Colours{colour::kWhite}},
    {4, 76, "Mtrs", kKeep},
    {23, 2, "UTC", kKeep},
};

constexpr ScreenText kChartKeys[] = {
    {kKeyRow, 10, "<Another Date>", Colours{colour::kYellow, colour::kLightBlue}},
    {kKeyRow, 38, "<ESC>", kKeep},
};

// The leading two digits of a clock or "HHMM" text as a number.
double leading_hour(std::string_view text) {
    return numeric_value(text.substr(0, 2));
}

void draw_chart_axes(Console& console) {
    const std::string time_axis(kTimeAxisLength, '_');
    const ScreenText time_axis_rows[] = {
        {kTimeAxisRow, 5, time_axis, Colours{colour::kYellow}},
        {kTimeAxisRow + 1, 6, kHourLabels, Colours{colour::kLightCyan}},
    };
    draw_texts(console, time_axis_rows);

    draw_texts(console, kUpperScale);
    for (int row = 7; row <= 22; ++row) {
        console.locate(row, 2);
        console.print_formatted("##", 30 - 2 * (row - 7));
    }
    for (int row = 7; row <= 22; ++row) draw_text(console, {row, 4, "|", Colours{colour::kYellow}});
    draw_texts(console, kAxisTitles);

    console.set_color(colour::kLightRed);
    const std::string band_rule(72, glyph::kSingleRule);
    for (const BandLine& band : kBandLines) {
        console.locate(band.row, 5);
        console.print_text(band_rule);
        if (band.row == kVhfRow) {
            console.print_line(band.label);
            draw_text(console, {kVhfRow, 35, "VHF region", kKeep});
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
        draw_text(console, {2, 1, kNoCountryMessage, Colours{colour::kWhite, colour::kRed}});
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

// A number and the degree sign after it.
void print_degrees(Console& console, double value) {
    console.print_number(value);
    console.print_text(kDegree);
}

void draw_chart_header(Console& console, WwvReportState& state, float sunspots) {
    const std::string date_line = "DATE: " + console.date_text();
    const std::string time_line = "TIME: " + console.time_text();
    const ScreenText clock_rows[] = {
        {1, 5, date_line, kLine, Colours{colour::kLightCyan}},
        {2, 5, time_line, kKeep},
        {1, 33, "Short path MUF", kKeep},
        {1, 60, "Solar Flux =", kKeep},
    };
    draw_texts(console, clock_rows);
    console.print_number(kSolarFlux);
    console.print_line();
    draw_text(console, {2, 60, "Sun spot # =", kKeep});
    console.print_number(std::floor(sunspots));

    draw_text(console, {3, 25, "Israel at LAT ", Colours{colour::kYellow}});
    print_degrees(console, kDxLatitude);
    console.print_text(" LON ");
    print_degrees(console, kDxLongitude);
    console.print_text("  ");
    draw_text(console, {4, 33, "Bearing ", kKeep});
    print_degrees(console, kDxBearing);
    console.print_text("  ");

    state.sunrise_text = kExampleSunrise;
    state.sunset_text = kExampleSunset;
    const std::string sunrise_line = "Sunrise " + state.sunrise_text + " Z";
    const std::string sunset_line = "Sunset " + state.sunset_text + " Z";
    const ScreenText sun_rows[] = {
        {3, 5, sunrise_line, kKeep},
        {3, 60, sunset_line, kKeep},
    };
    draw_texts(console, sun_rows);
}

// The whole-MHz MUF of every UTC hour, with a block added to the progress row after each.
std::array<int, kHours> compute_muf_by_hour(Console& console, int month, int day, float sunspots) {
    console.set_color(colour::kBlack, colour::kBlack);
    blank_band(console, kProgressRow, kProgressRow, {kProgressColumn, kHours});
    draw_text(console,
              {kProgressRow, 1, "Working", Colours{blinking(colour::kWhite), colour::kLightBlue}});

    std::array<int, kHours> muf_by_hour{};
    for (int hour = 0; hour < kHours; ++hour) {
        const float muf = predict_muf(muf_radians(kHomeLatitude), muf_radians(kHomeLongitude),
                                      muf_radians(kDxLatitude), muf_radians(kDxLongitude), month,
                                      day, static_cast<float>(hour), sunspots);
        muf_by_hour[static_cast<std::size_t>(hour)] = static_cast<int>(std::floor(muf));
        draw_text(console, {kProgressRow, kProgressColumn + hour, kBlock,
                            Colours{colour::kLightRed, colour::kBlack}});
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
        if (hour == sunrise_hour)
            draw_text(console, {*row + 1, column - 2, "Sunrise", Colours{colour::kWhite}});
        if (hour == sunset_hour)
            draw_text(console, {*row + 1, column - 2, "Sunset", Colours{colour::kWhite}});
        draw_text(console, {*row, column + 1, kSun, kLine, Colours{colour::kYellow}});
        console.set_color(colour::kLightRed);
    }

    const int current_hour = static_cast<int>(leading_hour(console.time_text()));
    draw_text(console, {kProgressRow, 3 * current_hour + 6, kTwoUpArrows,
                        Colours{blinking(colour::kLightRed)}});
    console.set_color(colour::kYellow);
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

void show_muf_chart(Console& console, WwvReportState& state, const KeyWait& wait) {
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
        console.set_color(colour::kYellow, colour::kLightBlue);
        blank_band(console, kProgressRow, kProgressRow, {1, 40});
        plot_muf(console, state, muf_by_hour);
    }

    draw_texts(console, kChartKeys);
    while (console.wait_for_any_key(wait) != std::string(1, kEscKey)) {
    }
    console.copy_page(kReturnScreenPage, kShownPage);
}

}  // namespace orva
