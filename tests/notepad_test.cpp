#include "windows/notepad.hpp"

#include <gtest/gtest.h>

#include "tests/patterned_screen.hpp"

namespace orva::testing {
namespace {

struct NotepadRun {
    TourRun run;
    Screen before;
    Screen after;

    explicit NotepadRun(const std::string& keys) : run(keys) {
        before = load_patterned_screen(run);
        // A narrower view left by someone else: the notepad takes the whole screen itself.
        run.console().set_view_rows(1, 12);
        show_notepad(run.console(), waits::kNotepad);
        after = run.final_screen();
    }
};

// No cell in the list, or how many there are and the first: a short failure.
::testing::AssertionResult no_cells(const std::vector<std::string>& cells) {
    if (cells.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << cells.size() << " cells, the first at " << cells.front();
}

// The golden screen holds what the window draws; over a screen whose every cell differs from
// its neighbours a stray write outside the window shows too.
TEST(Notepad, DrawsNothingOutsideItsWindowAndTakesTheWholeScreenAsItsView) {
    NotepadRun notepad("x");
    const auto inside_window = [](int row, int column) {
        return row >= 8 && row <= 24 && column >= 9 && column <= 70;
    };
    EXPECT_TRUE(no_cells(changed_cells(notepad.before, notepad.after, inside_window)))
        << "changed outside the window";
    EXPECT_EQ(notepad.run.console().view_top(), 1);
    EXPECT_EQ(notepad.run.console().view_bottom(), 25);
}

TEST(Notepad, AnyKeyClosesItWithTheCursorWhereTypingWouldBegin) {
    // ESC ends nothing here and Ctrl-Y erases nothing; extended keys close it as well.
    for (const char* key : {"ESC", "\x19", "a", "ENTER", "F1", "ALT-N"}) {
        SCOPED_TRACE(key);
        NotepadRun notepad(key);
        EXPECT_EQ(notepad.run.keys_taken(), 1u);
        EXPECT_FALSE(notepad.run.platform().keys_left());
        EXPECT_TRUE(no_cells(changed_cells(notepad.run.at_key(1), notepad.after, [](int, int) {
            return false;
        }))) << "drawn after the wait";
        EXPECT_EQ(notepad.run.console().cursor().row, 9);
        EXPECT_EQ(notepad.run.console().cursor().column, 11);
    }
}

TEST(Notepad, KeyAlreadyWaitingClosesItAtOnceAndIsTaken) {
    NotepadRun ahead("ahead:ESC,b");
    EXPECT_EQ(ahead.run.platform().monotonic_now(), 0);
    EXPECT_EQ(ahead.run.keys_taken(), 1u);
    EXPECT_EQ(ahead.run.console().poll_key(), "") << "one key taken, the next not yet typed";

    // With no key it keeps waiting, the window standing.
    TourRun waiting("");
    EXPECT_THROW(show_notepad(waiting.console(), waits::kNotepad), KeysExhausted);
    EXPECT_EQ(waiting.final_screen().text(8, 34, 11), "[ NOTEPAD ]");
}

}  // namespace
}  // namespace orva::testing
