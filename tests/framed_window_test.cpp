/*
 * Draws the tour's text window on a headless console and reads the screen back cell by cell to
 * check borders, colours and everything around the frame. The frame can be opened with whole
 * numbers through open_window or drawn from values set directly in ProgramVariables, and both ways
 * must give the same layout. Blanking the inside and waiting for a key are checked in the same
 * manner. Each run has its own platform, console and variables, so colours and cursor don't carry
 * over.
 */
#include <gtest/gtest.h>

#include "tests/tour_fixture.hpp"
#include "tour/framed_window.hpp"

namespace orva::testing {
namespace {

TEST(TextFrame, BordersSidesAndColoursForEveryHeight) {
    struct Case {
        double last_row;
        int bottom_row;
    };
    // 10 gives the two borders alone; 24 puts the bottom border on row 25 without scrolling.
    for (const Case c :
         {Case{10, 11}, Case{11, 12}, Case{18, 19}, Case{20, 21}, Case{24, 25}, Case{13.4, 14}}) {
        HeadlessPlatform platform(0, {});
        Console console(platform);
        ProgramVariables vars;
        // Row 25 serves as a tell-tale: if drawing scrolled the screen, this text would move up or
        // vanish. It ends at column 6, clear of the frame's columns 19 to 60.
        console.locate(25, 1);
        console.print_text("status");
        // For 13.4 the cast gives 13, which differs from 13.4, so that case takes the branch with
        // hand-set variables. It rounds to 13 and the bottom border lands on row 14.
        const int whole_row = static_cast<int>(c.last_row);
        if (whole_row == c.last_row) {
            open_window(console, vars, {.foreground = 14, .background = 12, .last_row = whole_row});
        } else {
            // A fractional row set by hand rounds to the nearest.
            vars.frame_foreground = 14;
            vars.frame_background = 12;
            vars.frame_last_row = c.last_row;
            draw_text_frame(console, vars);
        }
        const Screen screen = Screen::of(console);
        EXPECT_EQ(screen.character(10, 19), 0xD5) << c.last_row;
        EXPECT_EQ(screen.text(10, 20, 40), std::string(40, '\xCD')) << c.last_row;
        EXPECT_EQ(screen.character(10, 60), 0xB8) << c.last_row;
        // Runs no rounds when the last row is 10, as the bottom border is then already on row 11.
        for (int row = 11; row < c.bottom_row; ++row) {
            // 42 cells: a side bar at column 19, 40 blanks, and a side bar at column 60.
            EXPECT_EQ(screen.text(row, 19, 42), "\xB3" + std::string(40, ' ') + "\xB3") << row;
            EXPECT_TRUE(screen.has_attribute(row, 19, 42, attr(14, 12))) << row;
        }
        EXPECT_EQ(screen.character(c.bottom_row, 19), 0xD4) << c.last_row;
        EXPECT_EQ(screen.text(c.bottom_row, 20, 40), std::string(40, '\xCD')) << c.last_row;
        EXPECT_EQ(screen.character(c.bottom_row, 60), 0xBE) << c.last_row;
        EXPECT_EQ(screen.text(9, 19, 42), std::string(42, ' ')) << "nothing above the frame";
        EXPECT_EQ(screen.character(11, 18), ' ') << "nothing beside it";
        EXPECT_EQ(screen.character(11, 61), ' ');
        EXPECT_EQ(screen.text(25, 1, 6), "status") << "nothing scrolls";
        EXPECT_EQ(console.foreground(), 14) << "the frame colours stay set";
        EXPECT_EQ(console.background(), 12);
    }
}

TEST(TextFrame, BlankRowsTakeTheCurrentColours) {
    HeadlessPlatform platform(0, {});
    Console console(platform);
    ProgramVariables vars;
    open_window(console, vars, {.foreground = 15, .background = 11, .last_row = 18});
    // Changes the foreground only; the background stays 11 from the window, hence attr(12, 11)
    // below.
    console.set_color(12);
    console.locate(12, 20);
    console.print_text("text to remove");
    blank_rows(console, vars, 11, 18, 20, 40);
    const Screen screen = Screen::of(console);
    for (int row = 11; row <= 18; ++row) {
        EXPECT_EQ(screen.text(row, 19, 42), "\xB3" + std::string(40, ' ') + "\xB3") << row;
        EXPECT_TRUE(screen.has_attribute(row, 20, 40, attr(12, 11))) << row;
    }
    // The counter is left one past the last row blanked, 18 + 1.
    EXPECT_EQ(vars.loop_row, 19) << "the tour's shared counter ends past the last row";
}

TEST(WaitKey, EscEndsAndEveryOtherKeyGoesOn) {
    HeadlessPlatform platform(0, parse_key_script("F1,x,ESC"));
    Console console(platform);
    ProgramVariables vars;
    wait_key(console, vars, waits::kTitle);
    // F1 arrives as a NUL followed by ';'. The explicit length is needed because a plain literal
    // would end at the NUL.
    EXPECT_EQ(vars.last_key, std::string("\0;", 2));
    wait_key(console, vars, waits::kTitle);
    EXPECT_EQ(vars.last_key, "x");
    console.set_color(3, 5);
    console.locate(25, 1);
    console.print_text("kept");
    // ESC leaves by exception, but the console outlives it, so the screen can still be examined.
    EXPECT_THROW(wait_key(console, vars, waits::kTitle), ProgramEnd);
    const Screen screen = Screen::of(console);
    EXPECT_TRUE(screen.has_attribute(1, 1, 80, attr(3, 5)))
        << "the view is cleared in the current colours";
    EXPECT_EQ(screen.text(25, 1, 4), "kept") << "row 25 lies outside the view";
}

}  // namespace
}  // namespace orva::testing
