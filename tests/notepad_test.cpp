/*
 * Checks the notepad window cell by cell, along with how it waits for a key. Each run lays down a
 * patterned screen, opens the window over it and keeps the screens from before and after. The
 * expected rows are built from the frame and a short list of placed texts, while cells outside the
 * window are compared with the pattern. The key tests cover plain, extended, typed-ahead and
 * absent keys.
 */
#include "windows/notepad.hpp"

#include <gtest/gtest.h>

#include "tests/patterned_screen.hpp"

namespace orva::testing {
namespace {

constexpr std::uint8_t kFrame = attr(10, 0);
constexpr std::uint8_t kTitle = attr(14, 0);
constexpr std::uint8_t kNote = attr(15, 0);

constexpr const char* kFirstNote = "ZF4QRS will be back on at 0500 Z on 28305.0 Khz.";
constexpr const char* kSecondNote = "Fix keyer before DX contest and get log forms.";

// The whole run happens in the constructor, so a test only reads the results. The key script must
// hold at least one key: with none, show_notepad throws KeysExhausted and no object is made, so
// that case uses a TourRun directly.
struct NotepadRun {
    TourRun run;
    Screen before;
    Screen after;

    explicit NotepadRun(const std::string& keys) : run(keys) {
        before = load_patterned_screen(run);
        // A narrower view left by someone else: the notepad takes the whole screen itself.
        run.console().set_view_rows(1, 12);
        show_notepad(run.console());
        after = run.final_screen();
    }
};

// A text set into a frame line or the inside, and its colour.
struct Placed {
    int row;
    int column;
    std::string text;
    std::uint8_t attribute;
};

// Row `row` from column 9 to 70 as the notepad shows it, with its attribute per cell.
std::pair<std::string, std::vector<std::uint8_t>> expected_row(int row) {
    // Columns 9 to 70 are 62 cells, so index 0 is column 9 and index 61 is column 70.
    std::string text(62, row == 8 || row == 24 ? '\xCD' : ' ');
    std::vector<std::uint8_t> attributes(62, kFrame);
    if (row == 8) text.front() = '\xC9', text.back() = '\xBB';
    if (row == 24) text.front() = '\xC8', text.back() = '\xBC';
    if (row > 8 && row < 24) text.front() = text.back() = '\xBA';
    const Placed placed[] = {
        {8, 34, "[ NOTEPAD ]", kTitle},
        {24, 14, "[ ESC to QUIT ]", kTitle},
        {24, 44, "[ CONTROL Y to ERASE ]", kTitle},
        {9, 11, kFirstNote, kNote},
        {10, 11, kSecondNote, kNote},
    };
    for (const Placed& p : placed) {
        if (p.row != row) continue;
        // Turns a screen column into an index in the row: the title at column 34 starts at index
        // 25.
        const std::size_t at = static_cast<std::size_t>(p.column - 9);
        // Replaces as many characters as it inserts, so the text stays 62 long and in step with
        // the attributes.
        text.replace(at, p.text.size(), p.text);
        std::fill_n(attributes.begin() + static_cast<std::ptrdiff_t>(at), p.text.size(),
                    p.attribute);
    }
    return {text, attributes};
}

TEST(Notepad, FrameTitlesAndNotesInTheirColoursAndNothingOutsideTheWindow) {
    NotepadRun notepad("x");
    const Screen& s = notepad.after;
    for (int row = 8; row <= 24; ++row) {
        SCOPED_TRACE(row);
        const auto [text, attributes] = expected_row(row);
        EXPECT_EQ(s.text(row, 9, 62), text);
        for (int column = 9; column <= 70; ++column)
            EXPECT_EQ(s.attribute(row, column), attributes[static_cast<std::size_t>(column - 9)])
                << column;
    }
    const auto inside_window = [](int row, int column) {
        return row >= 8 && row <= 24 && column >= 9 && column <= 70;
    };
    EXPECT_EQ(changed_cells(notepad.before, s, inside_window), std::vector<std::string>{});
    // The run had set the view to rows 1 to 12, so these two checks show the full view stands
    // after the window closes.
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
        // The screen as the key was taken equals the final one, so closing neither redraws nor
        // restores anything.
        EXPECT_EQ(notepad.run.at_key(1).bytes, notepad.after.bytes) << "drawn before the wait";
        EXPECT_EQ(notepad.after.text(9, 11, 48), kFirstNote);
        EXPECT_EQ(notepad.run.console().cursor().row, 9);
        EXPECT_EQ(notepad.run.console().cursor().column, 11);
    }
}

TEST(Notepad, KeyAlreadyWaitingClosesItAtOnceAndIsTaken) {
    NotepadRun ahead("ahead:ESC,b");
    // The clock still at 0 shows that the wait took no time.
    EXPECT_EQ(ahead.run.platform().monotonic_now(), 0);
    EXPECT_EQ(ahead.run.keys_taken(), 1u);
    EXPECT_EQ(ahead.run.console().poll_key(), "") << "one key taken, the next not yet typed";

    // With no key it keeps waiting, the window standing.
    TourRun waiting("");
    // Running out of scripted keys throws, which is how an endless wait shows up here.
    EXPECT_THROW(show_notepad(waiting.console()), KeysExhausted);
    EXPECT_EQ(waiting.final_screen().text(8, 34, 11), "[ NOTEPAD ]");
}

}  // namespace
}  // namespace orva::testing
