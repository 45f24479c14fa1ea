/*
 * Draws text through draw_text and draw_texts on a console over a headless platform, then reads
 * back the characters, attributes, cursor and current colours. The fixture sets 3 on 5 before each
 * test body, so a colour that is left out has a known value to carry on from.
 */
#include "console/screen_text.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/attribute.hpp"
#include "console/console.hpp"
#include "platform/headless/headless_platform.hpp"

namespace orva {
namespace {

class ScreenTextTest : public ::testing::Test {
  protected:
    ScreenTextTest() : platform_(0, {}), console_(platform_) {
        console_.set_view_rows();
        console_.set_color(3, 5);
    }

    std::string text_at(int row, int column, int length) const {
        std::string text;
        for (int i = 0; i < length; ++i)
            text += static_cast<char>(console_.character_at(row, column + i));
        return text;
    }

    // Declared before the console, which is constructed from it: members are made in this order
    // and destroyed in reverse.
    HeadlessPlatform platform_;
    Console console_;
};

TEST_F(ScreenTextTest, ColoursGivenAreSetAndTheOthersCarryOn) {
    struct Case {
        Colours colours;
        int foreground;
        int background;
    };
    const Case cases[] = {
        {kKeep, 3, 5},
        {Colours{12}, 12, 5},
        {Colours{std::nullopt, 1}, 3, 1},
        {Colours{28, 4}, 28, 4},
    };
    for (const Case& c : cases) {
        // A draw leaves its colours current, so without this reset the third case would start from
        // foreground 12 and not 3.
        console_.set_color(3, 5);
        draw_text(console_, {7, 20, "text", c.colours});
        // A foreground of 16 or more is folded into 0 to 15 with the third argument set: 28
        // becomes 12 with true, while the console still reports 28.
        const std::uint8_t expected =
            make_attribute(c.foreground % 16, c.background % 8, c.foreground >= 16);
        for (int column = 20; column < 24; ++column)
            EXPECT_EQ(console_.attribute_at(7, column), expected) << c.foreground << " " << column;
        EXPECT_EQ(console_.foreground(), c.foreground);
        EXPECT_EQ(console_.background(), c.background);
    }
}

TEST_F(ScreenTextTest, InlineLeavesTheCursorAfterTheTextALineMovesToTheNextRow) {
    draw_text(console_, {4, 10, "abc", kKeep});
    EXPECT_EQ(console_.cursor().row, 4);
    EXPECT_EQ(console_.cursor().column, 13) << "written inline when no `how` is given";
    draw_text(console_, {4, 10, "abc", kInline, kKeep});
    EXPECT_EQ(console_.cursor().column, 13);
    draw_text(console_, {4, 10, "abc", kLine, kKeep});
    EXPECT_EQ(console_.cursor().row, 5);
    EXPECT_EQ(console_.cursor().column, 1);
    EXPECT_EQ(text_at(4, 10, 3), "abc");
}

TEST_F(ScreenTextTest, ATableIsDrawnInOrderAndItsColoursCarryDownIt) {
    // The second and third entries overwrite single letters of the first. E is 12 on the
    // background 1 left by the first entry, W and the next row keep both, and the untouched
    // letters stay 15 on 1.
    const ScreenText table[] = {
        {9, 1, "hello world", Colours{15, 1}},
        {9, 2, "E", Colours{12}},
        {9, 7, "W", kKeep},
        {10, 1, "next", kKeep},
    };
    draw_texts(console_, table);
    EXPECT_EQ(text_at(9, 1, 11), "hEllo World");
    EXPECT_EQ(console_.attribute_at(9, 1), make_attribute(15, 1, false));
    EXPECT_EQ(console_.attribute_at(9, 2), make_attribute(12, 1, false));
    EXPECT_EQ(console_.attribute_at(9, 3), make_attribute(15, 1, false));
    EXPECT_EQ(console_.attribute_at(9, 7), make_attribute(12, 1, false));
    EXPECT_EQ(console_.attribute_at(10, 1), make_attribute(12, 1, false));
    EXPECT_EQ(text_at(10, 1, 4), "next");
}

}  // namespace
}  // namespace orva
