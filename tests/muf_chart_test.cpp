#include "propagation/muf_chart.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/test_support.hpp"
#include "tests/tour_fixture.hpp"

namespace orva::testing {
namespace {

using Page = std::array<std::uint8_t, kPageShownBytes>;

// The headless platform that also keeps page 0 as it stood at every present, so that the progress
// row can be watched growing between key waits.
class WatchedPlatform : public HeadlessPlatform {
  public:
    using HeadlessPlatform::HeadlessPlatform;
    // The span only views page 0, which later drawing overwrites, so each present needs its own
    // copy of the bytes. The base class is still called, so the headless behaviour stays as it is.
    void present(std::span<const std::uint8_t, kPageShownBytes> page0,
                 const CursorState& cursor) override {
        HeadlessPlatform::present(page0, cursor);
        Page copy;
        std::copy(page0.begin(), page0.end(), copy.begin());
        presented.push_back(copy);
    }
    std::vector<Page> presented;
};

// Code 15 in the PC character set (CP437), shown there as a small sun; one marks the MUF of each
// hour.
constexpr int kSunSymbol = 15;

std::string blanks(std::size_t n) {
    return std::string(n, ' ');
}

// The chart as the WWV report opens it: over a stand-in cluster screen ('c' in every cell, kept on
// page 2), in the report's colours (light cyan on blue) and with the view on the report's rows.
class ChartWindow {
  public:
    // platform_ is declared before console_ and is therefore built first, which matters because
    // the console is constructed from it. Keep the two members in that order.
    ChartWindow(const std::string& keys, const std::string& clock)
        : platform_(utc_at(clock), parse_key_script(keys)), console_(platform_) {
        draw_stand_in_cluster_screen(console_);
        console_.set_view_rows(9, 22);
        console_.set_color(11, 9);
    }

    void run() {
        try {
            show_muf_chart(console_, state, waits::kMufChart);
            returned = true;
        } catch (const KeysExhausted&) {
            returned = false;
        }
    }

    Screen at_key(std::size_t n) const { return screen_at_key(platform_, n); }
    // Page 2 holds the cluster screen drawn in the constructor, so equality over the whole page
    // means that nothing of the chart is left on page 0.
    bool page_0_restored() const {
        return std::equal(console_.page(0).begin(), console_.page(0).end(),
                          console_.page(2).begin());
    }
    std::size_t keys_taken() const { return platform_.key_screens().size(); }
    std::size_t beeps() const { return platform_.tones().size(); }
    const Console& console() const { return console_; }
    const WatchedPlatform& platform() const { return platform_; }

    // Input and output in one: the DX texts have to be set before run(), and the sunrise and
    // sunset texts can be read after it.
    WwvReportState state;
    bool returned = false;

  private:
    WatchedPlatform platform_;
    Console console_;
};

// The chart for a clock and a DX position; `screen` is the chart as the first key found it.
struct Chart {
    explicit Chart(const std::string& clock = "1991-10-01 14:30:00", std::string latitude = "",
                   std::string longitude = "", const std::string& keys = "ESC")
        : window(keys, clock) {
        window.state.dx_latitude_text = std::move(latitude);
        window.state.dx_longitude_text = std::move(longitude);
        window.run();
        // A constructor cannot use the ASSERT macros, because they return from the function on
        // failure. With EXPECT a chart that did not close is reported and the test carries on.
        EXPECT_TRUE(window.returned);
        screen = window.at_key(1);
    }
    // Rows of column `column` (among 1..25) holding the sun symbol.
    std::vector<int> sun_rows(int column) const {
        // Collects each match instead of stopping at the first, so comparing with a one-element
        // list also proves that the column holds no second sun.
        std::vector<int> rows;
        for (int row = 1; row <= 25; ++row)
            if (screen.character(row, column) == kSunSymbol) rows.push_back(row);
        return rows;
    }
    ChartWindow window;
    Screen screen;
};

TEST(MufChart, PlotOfFirstOctober) {
    const Chart chart;
    // Hour 11 (29 MHz) joins the 30 MHz row, as the odd values below 29 join their upper row.
    constexpr int kRowByHour[24] = {15, 15, 15, 15, 16, 16, 16, 16, 14, 10, 8,  7,
                                    7,  7,  7,  7,  7,  7,  10, 11, 12, 12, 13, 14};
    for (int hour = 0; hour < 24; ++hour) {
        // Hour h has its two digits in columns 6 + 3h and 7 + 3h of the UTC row, and the sun
        // stands over the second one. Hour 0 gives column 7 and hour 23 gives column 76.
        const int column = 7 + 3 * hour;
        EXPECT_EQ(chart.sun_rows(column), std::vector<int>{kRowByHour[hour]}) << "hour " << hour;
        EXPECT_EQ(chart.screen.attribute(kRowByHour[hour], column), attr(14, 9)) << hour;
    }
    // The label is centred one row below the sun of its hour. Sunrise at 0651 belongs to hour 6,
    // whose sun is at row 16, column 25, so the seven letters fill columns 22 to 28 of row 17.
    // Sunset at 1828 goes under the hour 18 sun at row 10, column 61.
    EXPECT_EQ(chart.screen.text(17, 22, 7), "Sunrise");
    EXPECT_TRUE(chart.screen.has_attribute(17, 22, 7, attr(15, 9)));
    EXPECT_EQ(chart.screen.text(11, 58, 6), "Sunset");
    EXPECT_TRUE(chart.screen.has_attribute(11, 58, 6, attr(15, 9)));

    // The progress row is gone; the two blinking arrows stand under 14 UTC.
    EXPECT_EQ(chart.screen.text(24, 1, 80), blanks(47) + "\x18\x18" + blanks(31));
    EXPECT_TRUE(chart.screen.has_attribute(24, 1, 40, attr(14, 9)));
    // Foreground 28 is colour 12 plus 16, where the 16 asks for blinking; the 31 of the "Working"
    // text is 15 plus 16 in the same way.
    EXPECT_TRUE(chart.screen.has_attribute(24, 48, 2, attr(28, 9)));

    EXPECT_EQ(chart.screen.text(25, 10, 14), "<Another Date>");
    EXPECT_EQ(chart.screen.text(25, 38, 5), "<ESC>");
    EXPECT_TRUE(chart.screen.has_attribute(25, 10, 14, attr(14, 9)));
    EXPECT_TRUE(chart.screen.has_attribute(25, 38, 5, attr(14, 9)));
    EXPECT_EQ(chart.window.beeps(), 0u);

    // ESC restores page 2 and leaves the whole screen as the view, in yellow on blue.
    EXPECT_TRUE(chart.window.page_0_restored());
    // ChartWindow started with view rows 9 to 22 and foreground 11, so these values can only come
    // from the chart's own exit path.
    EXPECT_EQ(chart.window.console().view_top(), 1);
    EXPECT_EQ(chart.window.console().view_bottom(), 25);
    EXPECT_EQ(chart.window.console().foreground(), 14);
    EXPECT_EQ(chart.window.console().background(), 9);
}

TEST(MufChart, Header) {
    const Chart chart;
    const Screen& s = chart.screen;
    EXPECT_EQ(s.text(1, 1, 80), "    DATE: 10-01-1991" + blanks(12) + "Short path MUF" +
                                    blanks(13) + "Solar Flux = 208 " + blanks(4));
    EXPECT_EQ(s.text(2, 1, 80),
              "    TIME: 14:30:00" + blanks(41) + "Sun spot # = 164 " + blanks(4));
    // Longitude counts west as positive, so a place 35.1 degrees east is shown as -35.1. Code F8
    // is the degree sign in CP437.
    EXPECT_EQ(s.text(3, 1, 80), "    Sunrise 0651 Z" + blanks(6) +
                                    "Israel at LAT  31.7 \xF8 LON -35.1 \xF8  " + "Sunset 1828 Z" +
                                    blanks(8));
    EXPECT_EQ(s.text(4, 33, 15), "Bearing  56 \xF8  ");
    EXPECT_TRUE(s.has_attribute(1, 5, 72, attr(11, 9)));
    EXPECT_TRUE(s.has_attribute(2, 5, 72, attr(11, 9)));
    EXPECT_TRUE(s.has_attribute(3, 5, 14, attr(14, 9)));
    EXPECT_TRUE(s.has_attribute(3, 25, 48, attr(14, 9)));
    EXPECT_EQ(s.attribute(4, 33), attr(14, 9));
    EXPECT_EQ(chart.window.state.sunrise_text, "0651");
    EXPECT_EQ(chart.window.state.sunset_text, "1828");
}

TEST(MufChart, ArrowsStandUnderTheCurrentHour) {
    struct Case {
        const char* clock;
        int column;
    };
    // The minutes play no part: 14:00 and 14:59 both give 6 + 3 * 14 = 48, the column of the
    // hour's first digit. Hours 0 and 23 test the two ends of the row, columns 6 and 75.
    const Case cases[] = {
        {"1991-10-01 14:00:00", 48},
        {"1991-10-01 14:59:00", 48},
        {"1991-10-01 00:10:00", 6},
        {"1991-10-01 23:30:00", 75},
    };
    for (const Case& c : cases) {
        const Chart chart(c.clock);
        EXPECT_EQ(chart.screen.text(24, 1, 80), blanks(static_cast<std::size_t>(c.column - 1)) +
                                                    "\x18\x18" +
                                                    blanks(static_cast<std::size_t>(79 - c.column)))
            << c.clock;
    }
}

TEST(MufChart, TheDateComesFromTheClock) {
    // On 21 June the afternoon MUF reaches 33 MHz; 18 UTC stays on the 30 MHz row.
    const Chart june("1991-06-21 10:00:00");
    EXPECT_EQ(june.screen.text(1, 5, 16), "DATE: 06-21-1991");
    // This column tells the dates apart: on 1 October the 18 UTC sun is in row 10. At 12 UTC both
    // dates give row 7.
    EXPECT_EQ(june.sun_rows(7 + 3 * 18), std::vector<int>{7});
    EXPECT_EQ(june.sun_rows(7 + 3 * 12), std::vector<int>{7});
}

TEST(MufChart, WorkingRowGrowsHourByHour) {
    const Chart chart;
    // Blocks in columns 9..32 of each presented screen that shows the blinking "Working".
    std::vector<int> counts;
    for (const Page& bytes : chart.window.platform().presented) {
        Screen s;
        s.bytes = bytes;
        // Presents made before the progress row appears or after it is cleared show other text
        // here and are not counted.
        if (s.text(24, 1, 7) != "Working") continue;
        EXPECT_TRUE(s.has_attribute(24, 1, 7, attr(31, 9)));
        // The limit is tested before the cell is read, so the scan stops at column 32 even when
        // all 24 blocks are drawn. The cells after the last block must still be blank, black on
        // black.
        int blocks = 0;
        while (blocks < 24 && s.character(24, 9 + blocks) == 0xDB) ++blocks;
        EXPECT_TRUE(s.has_attribute(24, 9, static_cast<std::size_t>(blocks), attr(12, 0)));
        EXPECT_EQ(s.text(24, 9 + blocks, static_cast<std::size_t>(24 - blocks)),
                  blanks(static_cast<std::size_t>(24 - blocks)));
        EXPECT_TRUE(
            s.has_attribute(24, 9 + blocks, static_cast<std::size_t>(24 - blocks), attr(0, 0)));
        counts.push_back(blocks);
    }
    std::vector<int> expected;
    for (int n = 1; n <= 24; ++n) expected.push_back(n);
    // An exact match means one present for each hour, in order: a skipped, repeated or empty
    // progress row would change the list.
    EXPECT_EQ(counts, expected);
}

TEST(MufChart, OnlyEscapeClosesIt) {
    const Chart chart("1991-10-01 14:30:00", "", "", "M,ENTER,x,F1,ESC");
    // Fatal on purpose, since the loop below asks for the screens of keys 2 to 5.
    ASSERT_EQ(chart.window.keys_taken(), 5u);
    // Screen n is the one the nth key found, so screens 2 to 5 show the effect of M, ENTER, x and
    // F1. Equality with the first screen means that none of them changed a cell.
    for (std::size_t key = 2; key <= 5; ++key)
        EXPECT_EQ(chart.window.at_key(key).bytes, chart.screen.bytes) << key;
    EXPECT_TRUE(chart.window.page_0_restored());
}

TEST(MufChart, LatitudeOutOfRangeStopsAtTheAxes) {
    const Chart chart("1991-10-01 14:30:00", "95");
    const Screen& s = chart.screen;
    EXPECT_EQ(s.text(2, 1, 80),
              "You must select a Country using the Bearing command or Counrty under the cursor!");
    EXPECT_TRUE(s.has_attribute(2, 1, 80, attr(15, 4)));
    // Fatal because the next line reads the first tone, which has to exist.
    ASSERT_EQ(chart.window.beeps(), 1u);
    EXPECT_EQ(chart.window.platform().tones()[0].frequency_hz, 800);
    EXPECT_EQ(s.text(25, 10, 14), "<Another Date>");
    EXPECT_EQ(s.text(25, 38, 5), "<ESC>");

    // No header, no progress row, no curve, and the sun times are left alone.
    for (int row : {1, 3, 24}) EXPECT_EQ(s.text(row, 1, 80), blanks(80)) << row;
    // Columns 5 to 75 lie between the "Mhz" and "Mtrs" headings; the bearing would otherwise start
    // at column 33 here.
    EXPECT_EQ(s.text(4, 5, 71), blanks(71));
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            ASSERT_NE(s.character(row, column), kSunSymbol) << row << "," << column;
    EXPECT_EQ(chart.window.state.sunrise_text, "");
    EXPECT_EQ(chart.window.state.sunset_text, "");
    EXPECT_TRUE(chart.window.page_0_restored());

    // The axes, scale and band lines stand alone here.
    EXPECT_EQ(s.text(22, 1, 80), "  0|" + std::string(73, '_') + blanks(3));
    EXPECT_TRUE(s.has_attribute(22, 5, 73, attr(14, 9)));
    EXPECT_EQ(
        s.text(23, 1, 80),
        " UTC 00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23" + blanks(4));
    EXPECT_EQ(s.attribute(23, 2), attr(15, 9));
    EXPECT_TRUE(s.has_attribute(23, 6, 71, attr(11, 9)));
    EXPECT_EQ(s.text(4, 1, 4), " Mhz");
    EXPECT_EQ(s.text(4, 76, 5), "Mtrs ");
    const std::string rule(72, '\xC4');
    // The pieces add up to the full width: 4 for the scale, 30 + 10 + 32 = 72 for the line with
    // its caption, and 4 for the label.
    EXPECT_EQ(s.text(5, 1, 80),
              " 50|" + rule.substr(0, 30) + "VHF region" + rule.substr(0, 32) + "6   ");
    EXPECT_EQ(s.text(6, 1, 80), " 40|" + blanks(76));
    struct Band {
        int row;
        std::string label;
    };
    // Each band sits on the row of its frequency, with odd values joining the even one above. The
    // 20 metre band at 14 MHz is on row 15, and the 15 metre band at 21 MHz shares row 11 with 22.
    const Band bands[] = {{8, "10"},  {10, "12"}, {11, "15"}, {13, "17"}, {15, "20"},
                          {17, "30"}, {18, "40"}, {20, "80"}, {21, "160"}};
    for (int row = 7; row <= 22; ++row) {
        // Two MHz per row, counting down from 30 at row 7: row 13 gives 18 and row 22 gives 0.
        // Values of one digit are padded to two columns.
        std::string scale = std::to_string(30 - 2 * (row - 7));
        if (scale.size() < 2) scale = " " + scale;
        EXPECT_EQ(s.text(row, 2, 3), scale + "|") << row;
        EXPECT_TRUE(s.has_attribute(row, 2, 3, attr(14, 9))) << row;
        std::string expected_line = blanks(72);
        // Row 22 is the zero axis, made of underscores and compared above, so only its scale is
        // checked in this loop.
        if (row == 22) continue;
        std::string label = blanks(4);
        for (const Band& band : bands)
            if (band.row == row) {
                expected_line = rule;
                label = band.label + blanks(4 - band.label.size());
            }
        EXPECT_EQ(s.text(row, 5, 76), expected_line + label) << row;
    }
    EXPECT_TRUE(s.has_attribute(21, 5, 75, attr(12, 9)));
}

TEST(MufChart, WhichLatitudesAreRefused) {
    struct Case {
        const char* latitude;
        bool refused;
    };
    // The number at the start of the text decides: "+91x" counts as 91 and is refused, while "abc"
    // gives no number beyond the limit. Exactly 90 is accepted on both sides.
    const Case cases[] = {
        {"95", true},    {"-90.5", true}, {"+91x", true}, {"90", false},
        {" -90", false}, {"abc", false},  {"", false},    {"31.7", false},
    };
    for (const Case& c : cases) {
        const Chart chart("1991-10-01 14:30:00", c.latitude);
        // Together with the next check this makes the two outcomes exclude each other: either the
        // message or the header, not both and not neither.
        EXPECT_EQ(chart.screen.text(2, 1, 8) == "You must", c.refused) << c.latitude;
        EXPECT_EQ(chart.screen.text(1, 33, 14) == "Short path MUF", !c.refused) << c.latitude;
        EXPECT_EQ(chart.window.beeps(), c.refused ? 1u : 0u) << c.latitude;
    }
}

TEST(MufChart, LongitudeOutOfRangeIsReportedAndTheChartDrawn) {
    struct Case {
        const char* longitude;
        bool reported;
    };
    const Case cases[] = {{"400", true}, {"-360.5", true}, {"360", false}, {"-360", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longitude);
        const Chart chart("1991-10-01 14:30:00", "", c.longitude);
        const Screen& s = chart.screen;
        EXPECT_EQ(s.text(1, 33, 14), "Short path MUF");
        EXPECT_EQ(chart.sun_rows(7), std::vector<int>{15});
        if (c.reported) {
            // From the end of row 21, after the "160" label, it wraps onto row 22.
            EXPECT_EQ(s.text(21, 77, 4), "160L");
            // Only the "L" fits in column 80 of row 21. The other 35 characters overwrite the
            // scale and the start of the axis in row 22, and column 36 still shows the axis
            // underscore.
            EXPECT_EQ(s.text(22, 1, 36), "ON MUST BE IN THE RANGE (-360,+360)_");
            EXPECT_TRUE(s.has_attribute(21, 77, 4, attr(12, 9)));
            EXPECT_TRUE(s.has_attribute(22, 1, 35, attr(12, 9)));
            // Had the text pushed the screen up, the "160" label would now be in this row.
            EXPECT_EQ(s.text(20, 77, 2), "80") << "nothing scrolled";
            EXPECT_EQ(chart.window.beeps(), 1u);
        } else {
            EXPECT_EQ(s.text(21, 77, 4), "160 ");
            EXPECT_EQ(s.text(22, 1, 5), "  0|_");
            EXPECT_EQ(chart.window.beeps(), 0u);
        }
    }
}

TEST(MufChartRow, ValueToRow) {
    struct Case {
        int mhz;
        std::optional<int> row;
    };
    // Up to 30 MHz the row is 22 - (mhz + 1) / 2 in whole numbers: 15 gives 22 - 8 = 14, and 14
    // gives 22 - 7 = 15. Above that the rows are coarser: 31 to 34 stay on row 7, 35 to 40 take
    // row 6, and anything higher lands on row 5. A negative value has no row.
    const Case cases[] = {
        {100, 5}, {41, 5},  {40, 6},  {36, 6}, {35, 6},
        {34, 7},  {30, 7},  {29, 7},  {28, 8}, {27, 8},
        {26, 9},  {15, 14}, {14, 15}, {8, 18}, {7, 18},
        {6, 19},  {5, 19},  {1, 21},  {0, 22}, {-1, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(muf_chart_row(c.mhz), c.row) << c.mhz;
}

}  // namespace
}  // namespace orva::testing
