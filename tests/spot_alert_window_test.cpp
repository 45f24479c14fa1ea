/*
 * Opens the spot alert window over a patterned screen and checks it cell by cell, along with what
 * it leaves behind. AlertWindow captures the screen, shows the window with a band and a call, and
 * captures again, all in its constructor. Expected rows are written as pairs of strings, one for
 * characters and one for colours, which code_of and attribute_of turn into screen codes and
 * attributes.
 */
#include "alerts/spot_alert_window.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/patterned_screen.hpp"

namespace orva::testing {
namespace {

// These bounds include the frame: 8 rows of 23 columns.
constexpr int kTop = 12;
constexpr int kBottom = 19;
constexpr int kLeft = 8;
constexpr int kRight = 30;

struct AlertWindow {
    // One key is queued and must still be there afterwards, which shows that the window did not
    // read it.
    TourRun run{"x"};
    Screen before;
    Screen after;

    AlertWindow(std::string_view band, std::string_view dx) {
        before = load_patterned_screen(run);
        show_spot_alerts(run.console(), band, dx);
        after = run.final_screen();
    }
};

// One row of the window, columns 8..30: its characters ('|' the double side, '^' and 'v' the
// arrows) and their colours (y: 14 on 12, c: 11 on 12, w: 15 on 12).
struct WindowRow {
    std::string text;
    std::string colours;
};

std::string top_or_bottom(char left, char right) {
    return std::string(1, left) + std::string(21, '\xCD') + std::string(1, right);
}

WindowRow frame_row(char left, char right) {
    return {top_or_bottom(left, right), std::string(23, 'y')};
}

// A lower-case v stands for the arrow, so an expected text cannot use it as a plain letter. The
// cast keeps a frame code such as '\xC9' at 201 where char is signed.
std::uint8_t code_of(char shown) {
    switch (shown) {
        case '|':
            return 186;
        case '^':
            return 24;
        case 'v':
            return 25;
        default:
            return static_cast<std::uint8_t>(shown);
    }
}

// Any letter other than c and w counts as y.
std::uint8_t attribute_of(char colour) {
    switch (colour) {
        case 'c':
            return attr(11, 12);
        case 'w':
            return attr(15, 12);
        default:
            return attr(14, 12);
    }
}

struct WindowCase {
    const char* name;
    std::string band;
    std::string dx;
    WindowRow band_row;
    WindowRow dx_row;
};

// The band's value starts at index 18 of the row, column 26, which leaves four cells before the
// side at column 30, so 160M-BAND shows as 160M. The call starts at index 11, column 19, which
// leaves eleven, so VK0/W1AW-LONGER shows as VK0/W1AW-LO.
const WindowCase kCases[] = {
    {"nothing set",
     "",
     "",
     {"| Band alert ^v   OFF |", "yywcccccccccyccyyyyyyyy"},
     {"| DX alert       NONE |", "yywcccccccyyyyyyyyyyyyy"}},
    {"band and call set",
     "20",
     "W1AW",
     {"| Band alert ^v   20  |", "yywcccccccccyccyyyyyyyy"},
     // "DX alert " carries its trailing blank in the label colour.
     {"| DX alert W1AW       |", "yywccccccccyyyyyyyyyyyy"}},
    // Longer settings stop at the right side of the frame.
    {"long settings cut at the frame",
     "160M-BAND",
     "VK0/W1AW-LONGER",
     {"| Band alert ^v   160M|", "yywcccccccccyccyyyyyyyy"},
     {"| DX alert VK0/W1AW-LO|", "yywccccccccyyyyyyyyyyyy"}},
};

TEST(SpotAlerts, DrawsTheWindowWithItsSettingsInsideTheFrameOnly) {
    for (const WindowCase& c : kCases) {
        SCOPED_TRACE(c.name);
        AlertWindow window(c.band, c.dx);
        const WindowRow rows[] = {
            frame_row('\xC9', '\xBB'),
            {"| Spot alert       ON |", "yywcccccccccyyyyyyyyyyy"},
            {"| Priority alert   ON |", "yywcccccccccccccyyyyyyy"},
            c.band_row,
            c.dx_row,
            {"| Mode alert      SSB |", "yywcccccccccyyyyyyyyyyy"},
            {"|        <ESC>        |", "yyyyyyyyywwwwwyyyyyyyyy"},
            frame_row('\xC8', '\xBC'),
        };
        for (int row = kTop; row <= kBottom; ++row) {
            const WindowRow& expected = rows[row - kTop];
            // Guards the indexing below, which reads 23 characters and 23 colours from each row.
            ASSERT_EQ(expected.text.size(), 23u) << row;
            ASSERT_EQ(expected.colours.size(), 23u) << row;
            for (int column = kLeft; column <= kRight; ++column) {
                const auto i = static_cast<std::size_t>(column - kLeft);
                EXPECT_EQ(window.after.character(row, column), code_of(expected.text[i]))
                    << row << "," << column;
                EXPECT_EQ(window.after.attribute(row, column), attribute_of(expected.colours[i]))
                    << row << "," << column;
            }
        }
        // The frame counts as inside, so a change even one cell beyond it is reported.
        const auto inside_window = [](int row, int column) {
            return row >= kTop && row <= kBottom && column >= kLeft && column <= kRight;
        };
        EXPECT_EQ(changed_cells(window.before, window.after, inside_window),
                  std::vector<std::string>{});
    }
}

TEST(SpotAlerts, SavesTheScreenFirstAndReturnsAtOnceIn14On12) {
    AlertWindow window("", "");
    Console& console = window.run.console();
    // The comparison runs for the length of the earlier screen, so page 2 must hold at least that
    // many bytes.
    EXPECT_TRUE(
        std::equal(window.before.bytes.begin(), window.before.bytes.end(), console.page(2).begin()))
        << "page 2 holds the screen as it was before the window";
    EXPECT_EQ(console.foreground(), 14);
    EXPECT_EQ(console.background(), 12);
    EXPECT_EQ(window.run.keys_taken(), 0u);
    EXPECT_TRUE(window.run.platform().keys_left());
    EXPECT_EQ(window.run.platform().monotonic_now(), 0) << "nothing waited";
}

}  // namespace
}  // namespace orva::testing
