/*
 * Drives the WWV report window with scripted keys and checks what it draws, which keys it takes
 * and what it leaves behind. Each test builds a WwvWindow from a key script, calls run() once and
 * only then looks at the results. Keys reach show_wwv_report through the headless platform, which
 * also keeps the screens seen at key reads, so a test can compare the window as it stood at a key
 * with the pages after the return. Page 2 holds the caller's screen and is the reference for
 * whether page 0 was put back.
 */
#include "propagation/wwv_report.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.hpp"
#include "tests/test_support.hpp"
#include "tests/tour_fixture.hpp"

namespace orva::testing {
namespace {

// The WWV window opened over a stand-in cluster screen: 'c' in every cell, kept on page 2, with
// the caller's "PRESS M" on page 0 only.
class WwvWindow {
  public:
    explicit WwvWindow(const std::string& keys, const std::string& clock = "1991-10-01 14:30:00")
        : platform_(utc_at(clock), parse_key_script(keys)), console_(platform_) {
        set_up_wwv_table(vars);
        draw_stand_in_cluster_screen(console_);
        console_.locate(23, 30);
        console_.print_text("PRESS M");
        // Ends at 24 so that the bottom row of 25 expected after a typed-ahead Escape has to come
        // from the call.
        console_.set_view_rows(1, 24);
    }

    void run() {
        try {
            result = show_wwv_report(console_, vars.wwv, waits::kWwvReportOfV);
            returned = true;
        } catch (const KeysExhausted&) {
            // The script ran out while the window still wanted a key; result then keeps its -1.
            returned = false;
        }
    }

    // Counts from 1, so at_key(keys_taken()) is the screen at the last key read.
    Screen at_key(std::size_t n) const { return screen_at_key(platform_, n); }
    Screen page(int number) const {
        Screen screen;
        std::copy_n(console_.page(number).begin(), kPageShownBytes, screen.bytes.begin());
        return screen;
    }
    bool page_0_restored() const { return page(0).bytes == page(2).bytes; }
    std::size_t keys_taken() const { return platform_.key_screens().size(); }
    std::size_t beeps() const { return platform_.tones().size(); }

    const Console& console() const { return console_; }
    const HeadlessPlatform& platform() const { return platform_; }

    ProgramVariables vars;
    double result = -1;
    bool returned = false;

  private:
    // Must stay declared before console_, which is constructed from it: members are initialised in
    // declaration order.
    HeadlessPlatform platform_;
    Console console_;
};

std::string blanks(std::size_t n) {
    return std::string(n, ' ');
}

// --- The report table --------------------------------------------------------------------------

TEST(WwvTable, DrawsTheReportsAndWaitsForAKey) {
    WwvWindow window("x");
    window.run();
    ASSERT_TRUE(window.returned);
    EXPECT_EQ(window.result, 0);
    ASSERT_EQ(window.keys_taken(), 1u);
    const Screen table = window.at_key(1);

    // 27 + 22 + 29 fills the 78 columns, and the title starts at column 2 + 27 = 29, where
    // KeysAtTheTable looks for it.
    EXPECT_EQ(table.text(8, 2, 78), blanks(27) + "WWV Report and Forcast" + blanks(29));
    EXPECT_TRUE(table.has_attribute(8, 2, 78, attr(15, 12)));
    for (int row = 9; row <= 21; ++row)
        EXPECT_TRUE(table.has_attribute(row, 2, 78, attr(11, 9))) << row;
    // Entries 0 to 5 land on rows 9 to 14, which leaves rows 15 to 21 blank.
    for (std::size_t i = 0; i <= 5; ++i) {
        const std::string& report = window.vars.wwv.table[i];
        const int row = 9 + static_cast<int>(i);
        EXPECT_EQ(table.text(row, 2, 78), report + blanks(78 - report.size())) << row;
    }
    for (int row = 15; row <= 21; ++row) EXPECT_EQ(table.text(row, 2, 78), blanks(78)) << row;

    EXPECT_EQ(table.text(22, 2, 78), "  <ENTER> to Save" + blanks(11) + "ANY KEY TO RETURN !" +
                                         blanks(16) + "< MUF >" + blanks(8));
    // The lit spans follow from the text above: the labels start 2, 28 and 63 characters in, so at
    // columns 4, 30 and 65.
    EXPECT_TRUE(table.has_attribute(22, 4, 15, attr(14, 12)));
    EXPECT_TRUE(table.has_attribute(22, 30, 19, attr(14, 12)));
    EXPECT_TRUE(table.has_attribute(22, 65, 7, attr(14, 12)));
    EXPECT_EQ(table.attribute(22, 2), attr(15, 12));
    EXPECT_EQ(table.attribute(22, 79), attr(15, 12));

    // The band 8..22, columns 2..79, and nothing else.
    for (int row = 1; row <= 25; ++row) {
        const bool in_window = row >= 8 && row <= 22;
        EXPECT_EQ(table.character(row, 1), 'c') << row;
        EXPECT_EQ(table.character(row, 80), 'c') << row;
        // Row 23 carries the caller's PRESS M and is checked separately below.
        if (!in_window && row != 23) {
            EXPECT_EQ(table.text(row, 1, 80), std::string(80, 'c'));
        }
    }
    EXPECT_EQ(table.text(23, 30, 7), "PRESS M");

    // It returns with the window drawn and the view on its rows, for the caller to clear up.
    EXPECT_EQ(window.page(0).bytes, table.bytes);
    // The view starts one row below the title in row 8.
    EXPECT_EQ(window.console().view_top(), 9);
    EXPECT_EQ(window.console().view_bottom(), 22);
    EXPECT_EQ(window.page(2).text(8, 1, 80), std::string(80, 'c'));
}

TEST(WwvTable, EscapeTypedAheadRestoresTheScreenAtOnce) {
    WwvWindow window("ahead:ESC");
    window.run();
    ASSERT_TRUE(window.returned);
    EXPECT_EQ(window.keys_taken(), 1u);
    EXPECT_TRUE(window.page_0_restored()) << "page 2 is back, without the caller's PRESS M";
    EXPECT_EQ(window.console().view_top(), 1);
    EXPECT_EQ(window.console().view_bottom(), 25);
    EXPECT_EQ(window.console().foreground(), 14);
    EXPECT_EQ(window.console().background(), 0);
}

TEST(WwvTable, KeysAtTheTable) {
    struct Case {
        const char* keys;
        bool opens_chart;
        const char* why;
    };
    const Case cases[] = {
        {"M,ESC", true, "M opens the chart"},
        {"m,ESC", true, "so does a lower-case m"},
        {"x", false, "any other key returns"},
        {"ENTER", false, "ENTER saves nothing and returns"},
        {"ESC", false, "ESC at the table returns like any key"},
        {"F1", false, "an extended key returns"},
        {"ahead:x,ESC", false, "a key typed ahead is swallowed; the window waits for the next"},
        {"ahead:M,x", false, "even a typed-ahead M is swallowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        WwvWindow window(c.keys);
        window.run();
        ASSERT_TRUE(window.returned);
        // Together with the return, this shows that the call took exactly the scripted keys. For
        // "ahead:x,ESC", a window that accepted the typed-ahead x would leave ESC unread.
        EXPECT_FALSE(window.platform().keys_left());
        // With M this is the chart waiting for its ESC; otherwise it is the table at the key that
        // closed it.
        const Screen last_key = window.at_key(window.keys_taken());
        if (c.opens_chart) {
            EXPECT_EQ(last_key.text(1, 33, 14), "Short path MUF");
            EXPECT_TRUE(window.page_0_restored());
        } else {
            EXPECT_EQ(last_key.text(8, 29, 22), "WWV Report and Forcast");
            EXPECT_EQ(window.page(0).bytes, last_key.bytes) << "the window stays";
        }
    }
}

}  // namespace
}  // namespace orva::testing
