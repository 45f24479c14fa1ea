#include "windows/quick_help.hpp"

#include <gtest/gtest.h>

#include "tests/patterned_screen.hpp"

namespace orva::testing {
namespace {

enum class Box { kLower, kUpper };

struct Shown {
    Box box;
    int first_row;  // the grey bar
    int last_row;   // the last row the box covers
};

constexpr Shown kLower{Box::kLower, 9, 23};
constexpr Shown kUpper{Box::kUpper, 2, 17};

struct HelpRun {
    TourRun run;
    Screen before;
    Screen after;
    double result = -1;

    HelpRun(HelpScreenOf screen_of, const std::string& keys = "x") : run(keys) {
        before = load_patterned_screen(run);
        result = show_quick_help(run.console(), screen_of, waits::kDatabaseHelp);
        after = run.final_screen();
    }
};

// Which help each screen gets, told by its first command row.
struct ScreenCase {
    HelpScreenOf screen_of;
    Shown shown;
    int row;
    int column;
    const char* first_entry;
};

constexpr ScreenCase kScreenCases[] = {
    {HelpScreenOf::kDatabase, kLower, 12, 5, "P -Search database by prefix"},
    {HelpScreenOf::kClusterSpots, kLower, 10, 5, "W -Sends SH/WWV & loads table"},
    {HelpScreenOf::kTerminal, kUpper, 4, 22, "ESC -Returns to Cluster operating screen"},
    {HelpScreenOf::kStatus, kLower, 12, 15, "W -Enter the STATE code for status"},
};

TEST(QuickHelp, EachScreensHelpPaintsItsBoxAndNothingOutsideIt) {
    for (const ScreenCase& c : kScreenCases) {
        SCOPED_TRACE(static_cast<int>(c.screen_of));
        HelpRun help(c.screen_of);
        EXPECT_EQ(help.result, 0);
        const Screen& s = help.after;
        EXPECT_EQ(s.text(c.row, c.column, std::string(c.first_entry).size()), c.first_entry);

        const auto inside_box = [&](int row, int column) {
            return row >= c.shown.first_row && row <= c.shown.last_row && column >= 2 &&
                   column <= 79;
        };
        EXPECT_EQ(changed_cells(help.before, s, inside_box), std::vector<std::string>{});

        // Grey bar and sides, blue inside that no text breaks through.
        const int bar = c.shown.first_row;
        EXPECT_TRUE(s.has_attribute(bar, 2, 78, attr(0, 7)));
        const int last_side_row = c.shown.box == Box::kUpper ? 16 : 23;
        for (int row = bar + 1; row <= last_side_row; ++row) {
            for (int column : {2, 79}) {
                EXPECT_EQ(s.character(row, column), ' ') << row << "," << column;
                EXPECT_EQ(s.attribute(row, column), attr(0, 7)) << row << "," << column;
            }
            for (int column = 3; column <= 78; ++column)
                EXPECT_EQ((s.attribute(row, column) >> 4) & 7, 1) << row << "," << column;
        }
        if (c.shown.box == Box::kLower) {
            EXPECT_EQ(s.text(9, 2, 78),
                      std::string(28, ' ') + "QUICK HELP SCREEN" + std::string(33, ' '));
        } else {
            EXPECT_EQ(s.text(2, 2, 78), std::string(78, ' '));
            EXPECT_EQ(s.text(3, 30, 17), "QUICK HELP SCREEN");
            EXPECT_TRUE(s.has_attribute(3, 30, 17, attr(13, 9)));
            EXPECT_EQ(s.text(17, 2, 78), std::string(78, ' ')) << "the bottom bar";
            EXPECT_TRUE(s.has_attribute(17, 2, 78, attr(0, 7)));
        }
        EXPECT_EQ(help.run.console().view_top(), 1);
        EXPECT_EQ(help.run.console().view_bottom(), 25);
    }
}

// The status screen help is the one no pause of the guided path shows, so its golden screen is
// missing: a key in light red, its description in yellow, and the closing line.
struct StatusHelpText {
    int row;
    int column;
    const char* text;
    int foreground;
};

constexpr StatusHelpText kStatusHelpTexts[] = {
    {15, 15, "O", 12},
    {15, 16, " -Enter the RUSSIAN call ie. -UK4Q- for status", 14},
    {19, 15, "D", 12},
    {19, 16, " -Shell to DOS ", 14},
    {23, 30, "ANY KEY TO RETURN", 14},
};

TEST(QuickHelp, TheStatusHelpsEntriesAndClosingLine) {
    const Screen s = HelpRun(HelpScreenOf::kStatus).after;
    for (const StatusHelpText& c : kStatusHelpTexts) {
        SCOPED_TRACE(c.text);
        const std::size_t length = std::string(c.text).size();
        EXPECT_EQ(s.text(c.row, c.column, length), c.text);
        EXPECT_TRUE(s.has_attribute(c.row, c.column, length, attr(c.foreground, 9)));
    }
}

TEST(QuickHelp, AnyKeyClosesItAndIsTaken) {
    // A key already waiting ends the wait at once; ESC is an ordinary key here.
    HelpRun ahead(HelpScreenOf::kDatabase, "ahead:ESC");
    EXPECT_EQ(ahead.run.platform().monotonic_now(), 0);
    EXPECT_EQ(ahead.run.keys_taken(), 1u);
    EXPECT_EQ(ahead.run.console().poll_key(), "") << "the key is consumed";

    HelpRun function_key(HelpScreenOf::kClusterSpots, "F1");
    EXPECT_EQ(function_key.run.keys_taken(), 1u);
    EXPECT_EQ(function_key.run.console().foreground(), 11);
    EXPECT_EQ(function_key.run.console().background(), 9);

    // With no key the help keeps waiting, its box standing.
    TourRun waiting("");
    load_patterned_screen(waiting);
    EXPECT_THROW(show_quick_help(waiting.console(), HelpScreenOf::kStatus, waits::kDatabaseHelp),
                 KeysExhausted);
    EXPECT_EQ(waiting.final_screen().text(23, 30, 17), "ANY KEY TO RETURN");
}

}  // namespace
}  // namespace orva::testing
