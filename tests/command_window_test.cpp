/*
 * Checks the cluster command window cell by cell: its frame, command names, connect target and the
 * console state it leaves. Constructing a CommandRun does all the work, loading a patterned
 * screen, showing the window and keeping the screens before and after. The tests then compare
 * expected text and attributes inside the window, and the two screens outside it. Expected rows
 * are given in absolute screen columns, so moving the window means changing the tables, the
 * predicate and the literal positions together.
 */
#include "windows/command_window.hpp"

#include <gtest/gtest.h>

#include <set>

#include "tests/patterned_screen.hpp"

namespace orva::testing {
namespace {

constexpr std::uint8_t kFrame = attr(15, 1);
constexpr std::uint8_t kName = attr(14, 1);
constexpr std::uint8_t kKey = attr(12, 1);

// One showing of the window over a patterned background. The run must come first, since the
// constructor body draws on its console and the two screens are copies taken before and after.
struct CommandRun {
    TourRun run;
    Screen before;
    Screen after;
    // Starts at a value the window is not expected to return, so a check for 0 really sees the
    // call's result.
    double result = -1;

    explicit CommandRun(std::string_view target = "", const std::string& keys = "") : run(keys) {
        before = load_patterned_screen(run);
        result = show_command_window(run.console(), target);
        after = run.final_screen();
    }
};

// The window's rectangle with its frame, 32 columns by 13 rows; cells here are exempt from the
// comparison with the background.
bool inside_window(int row, int column) {
    return row >= 3 && row <= 15 && column >= 8 && column <= 39;
}

TEST(CommandWindow, DoubleFrameWithTwoDividersAndNothingOutsideIt) {
    const CommandRun command;
    const Screen& s = command.after;
    EXPECT_EQ(changed_cells(command.before, s, inside_window), std::vector<std::string>{});

    // The 32 columns less the two side glyphs.
    const std::string rule(30, '\xCD');
    struct RuleRow {
        int row;
        std::string text;  // columns 8..39
    };
    // The dividers on rows 5 and 12 end in the plain side glyph, not in a joint.
    const RuleRow rules[] = {
        {3, "\xC9" + rule + "\xBB"},
        {5, "\xBA" + rule + "\xBA"},
        {12, "\xBA" + rule + "\xBA"},
        {15, "\xC8" + rule + "\xBC"},
    };
    for (const RuleRow& r : rules) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(s.text(r.row, 8, 32), r.text);
        EXPECT_TRUE(s.has_attribute(r.row, 8, 32, kFrame));
    }
    // Rows 5 and 12 are included: the sides run unbroken through the dividers.
    for (int row = 4; row <= 14; ++row) {
        for (int column : {8, 39}) {
            EXPECT_EQ(s.character(row, column), 0xBA) << row << "," << column;
            EXPECT_EQ(s.attribute(row, column), kFrame) << row << "," << column;
        }
    }
    // Inside cells no text reaches keep the frame's white on blue blank.
    for (const auto& [row, column] : {std::pair{4, 9}, {4, 38}, {6, 38}, {13, 9}, {14, 38}}) {
        EXPECT_EQ(s.character(row, column), ' ') << row << "," << column;
        EXPECT_EQ(s.attribute(row, column), kFrame) << row << "," << column;
    }
}

// A command row as written from column 10, and the columns of its light red key letters.
struct CommandRow {
    int row;
    const char* text;
    // Absolute screen columns: in "Bye   SH/Contest  SH/WX" column 10 is B, 20 the o of Contest
    // and 31 the W. A row with two keys fills the third place with 0, which matches no column
    // because the text starts at 10.
    std::array<int, 3> key_columns;
};

constexpr CommandRow kCommandRows[] = {
    {6, "Bye   SH/Contest  SH/WX", {10, 20, 31}},
    {7, "Del   SH/Bureau   SET/Here", {10, 23, 32}},
    {8, "Dir   SH/IRC      SET/NOHere", {11, 21, 35}},
    {9, "Read  SH/QSL      SH/Announce", {10, 19, 30}},
    {10, "Send  SH/Buck     SET/Page", {10, 22, 32}},
    {11, "Talk  SH/Users    SH/CONFig", {10, 19, 34}},
    {13, "Connect           EXECUTE", {12, 29, 0}},
};

TEST(CommandWindow, CommandNamesInYellowWithTheirKeyLettersInLightRed) {
    const Screen s = CommandRun().after;
    EXPECT_EQ(s.text(4, 15, 16), "Cluster Commands");
    EXPECT_TRUE(s.has_attribute(4, 15, 16, kName));
    EXPECT_EQ(s.text(14, 20, 7), "< ESC >");
    EXPECT_TRUE(s.has_attribute(14, 20, 7, kKey));

    // Shared by all the rows, so a key used twice anywhere in the window is found; upper and lower
    // case count as different.
    std::set<char> letters;
    for (const CommandRow& c : kCommandRows) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        EXPECT_EQ(s.text(c.row, 10, text.size()), text);
        for (int i = 0; i < static_cast<int>(text.size()); ++i) {
            const int column = 10 + i;
            const bool key = column == c.key_columns[0] || column == c.key_columns[1] ||
                             column == c.key_columns[2];
            // The Connect row's gap is the frame's blank; the command rows' gaps are written.
            const bool frame_gap = c.row == 13 && column >= 18 && column < 28;
            EXPECT_EQ(s.attribute(c.row, column), key         ? kKey
                                                  : frame_gap ? kFrame
                                                              : kName)
                << column;
            if (key) {
                EXPECT_NE(text[static_cast<std::size_t>(i)], ' ') << column;
                // The insertion fails for a character already in the set.
                EXPECT_TRUE(letters.insert(text[static_cast<std::size_t>(i)]).second)
                    << "used twice: " << text[static_cast<std::size_t>(i)];
            }
        }
    }
}

struct TargetCase {
    const char* target;
    const char* row13;  // columns 10..39
};

// The target starts in column 18 and EXECUTE covers 28..34, so its characters 1 to 10 show before
// the word and 18 to 21 after it, in columns 35..38. With "Q1AA-QB2CDG" the 11th character, G,
// falls under the E of EXECUTE.
constexpr TargetCase kTargetCases[] = {
    {"", "Connect           EXECUTE    \xBA"},
    {"Q1AA", "Connect Q1AA      EXECUTE    \xBA"},
    {"Q1AA-QB2CDG", "Connect Q1AA-QB2CDEXECUTE    \xBA"},
    {"Q1AA-QB2CDG-QC2DFJ-", "Connect Q1AA-QB2CDEXECUTEJ-  \xBA"},
    // Longer than the inside: cut at column 38, so the side and the screen beyond stay.
    {"Q1AA-QB2CDG-QC2DFJ-QD1G-Q1DH-Q3EGK-Q1EJ-Q1CEH-QA3BCE-Q1BF-Q1BCD-QB2CDG",
     "Connect Q1AA-QB2CDEXECUTEJ-QD\xBA"},
};

TEST(CommandWindow, ConnectTargetFollowsConnectAndExecuteIsWrittenOverIt) {
    for (const TargetCase& c : kTargetCases) {
        SCOPED_TRACE(c.target);
        const CommandRun command(c.target);
        const Screen& s = command.after;
        EXPECT_EQ(s.text(13, 10, 30), c.row13);
        // The colours must hold for each target: EXECUTE keeps its yellow and its light red X even
        // where target text lay beneath.
        EXPECT_EQ(s.attribute(13, 12), kKey);
        EXPECT_EQ(s.attribute(13, 28), kName);
        EXPECT_EQ(s.attribute(13, 29), kKey);
        EXPECT_TRUE(s.has_attribute(13, 30, 5, kName));
        EXPECT_EQ(changed_cells(command.before, s, inside_window), std::vector<std::string>{});
    }
}

TEST(CommandWindow, ReadsNoKeyAndLeavesCursorHiddenAndColoursSet) {
    // A key pressed before stays for the caller; with none the window does not wait either.
    CommandRun waiting("", "ahead:x");
    EXPECT_EQ(waiting.result, 0);
    EXPECT_EQ(waiting.run.keys_taken(), 0u);
    // The simulated clock has not moved, so showing the window involved no wait.
    EXPECT_EQ(waiting.run.platform().monotonic_now(), 0);
    EXPECT_EQ(waiting.run.console().poll_key(), "x");

    CommandRun none;
    Console& console = none.run.console();
    EXPECT_EQ(none.run.platform().monotonic_now(), 0);
    EXPECT_FALSE(console.cursor().visible);
    EXPECT_EQ(console.cursor().start_line, 0);
    EXPECT_EQ(console.cursor().stop_line, 6);
    // Light red on blue, the colours of the < ESC > label; what the caller prints next takes them
    // unless it sets its own.
    EXPECT_EQ(console.foreground(), 12);
    EXPECT_EQ(console.background(), 1);
    // The view is the whole screen, so the caller's later clearing or scrolling is not confined to
    // the window's rows.
    EXPECT_EQ(console.view_top(), 1);
    EXPECT_EQ(console.view_bottom(), 25);
}

}  // namespace
}  // namespace orva::testing
