/*
 * Paints each variant of the split screen over a patterned screen and compares the result with the
 * screen captured before. SplitRun does all the drawing in its constructor, so a test only picks a
 * variant and inspects the captured screens. One test loops over the variants for what they share,
 * the divider, the blank window and the untouched surroundings; the other two look at the speed
 * scale and the foot, which belong to the CW keyboard variant.
 */
#include "windows/split_screen.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/patterned_screen.hpp"

namespace orva::testing {
namespace {

enum class Variant { kTwoTnc, kTwoTncWithCwKeyboard, kCwKeyboard };

// A split screen painted over a patterned talk screen, with no keys to give: a wait would throw.
struct SplitRun {
    TourRun run{""};
    Screen before;
    Screen after;

    explicit SplitRun(Variant variant) {
        // Captured before any drawing, so that later differences come from the split screen.
        before = load_patterned_screen(run);
        run.console().set_view_rows();
        PortOptions options;
        options.cw_keyboard_on = variant == Variant::kTwoTncWithCwKeyboard ? 1 : 0;
        if (variant == Variant::kCwKeyboard) {
            draw_cw_keyboard_split_screen(run.console());
        } else {
            draw_two_tnc_split_screen(run.console(), options);
        }
        after = run.final_screen();
    }
};

// Row 10 as the divider shows it, with or without the CW keyboard's labels.
struct Cell {
    char character;
    std::uint8_t attribute;
};

// Indexed by the screen column itself, hence 81 entries; 0, 1 and 80 stay zero and are not
// compared. The double line is laid first and the labels overwrite it: the 11 characters put at
// column 11 end at 21, right before the arrow at 22.
std::array<Cell, 81> expected_divider(bool cw_labels) {
    std::array<Cell, 81> row{};
    for (int column = 2; column <= 79; ++column) row[column] = {'\xCD', attr(15, 5)};
    const auto put = [&](int column, std::string_view text, std::uint8_t attribute) {
        for (char c : text) row[column++] = {c, attribute};
    };
    put(10, "\x19", attr(30, 12));
    put(11, " F2-Bottom ", attr(14, 12));
    put(22, "\x19", attr(30, 12));
    put(62, "\x18 F3-Top \x18", attr(12, 1));
    if (cw_labels) {
        put(27, "F8-TX Buffer", attr(14, 1));
        put(42, "<\x1B> CW-Speed <\x1A>", attr(14, 1));
    }
    return row;
}

// Exactly 78 characters, so it fills columns 2 to 79 and is compared without padding.
const std::string kLegend =
    "F4=CQ  F5=Call  F6=MSG1 F7=MSG2 (>)=BK  (<)=KN  ([)=AR  (])=SK  (\\)=AS  (-)=BT";

struct VariantCase {
    Variant variant;
    bool cw_labels;
    bool foot;  // rows 22..24 rewritten
};

constexpr VariantCase kVariants[] = {
    {Variant::kTwoTnc, false, false},
    {Variant::kTwoTncWithCwKeyboard, true, false},
    {Variant::kCwKeyboard, true, true},
};

TEST(SplitScreen, ChangesOnlyTheTopWindowTheDividerAndTheCwFoot) {
    for (const VariantCase& c : kVariants) {
        SCOPED_TRACE(static_cast<int>(c.variant));
        SplitRun split(c.variant);
        const Screen& s = split.after;
        // Cells that may change: rows 2 to 10, and rows 22 to 24 when the foot is rewritten. An
        // empty list from changed_cells means that the pattern survived everywhere else.
        const auto painted = [&](int row, int column) {
            const bool band = row >= 2 && row <= 10;
            const bool foot = c.foot && row >= 22 && row <= 24;
            return (band || foot) && column >= 2 && column <= 79;
        };
        EXPECT_EQ(changed_cells(split.before, s, painted), std::vector<std::string>{});

        const auto divider = expected_divider(c.cw_labels);
        for (int column = 2; column <= 79; ++column) {
            // The cast matters where char is signed: '\xCD' would otherwise compare as -51 and not
            // 205.
            EXPECT_EQ(s.character(10, column), static_cast<std::uint8_t>(divider[column].character))
                << column;
            EXPECT_EQ(s.attribute(10, column), divider[column].attribute) << column;
        }

        if (c.cw_labels) {
            EXPECT_EQ(s.text(2, 2, 78), kLegend);
            EXPECT_TRUE(s.has_attribute(2, 2, 78, attr(14, 1)));
        }
        // The window in which the second device's text appears: blank, black on cyan.
        const int first_blank_row = c.cw_labels ? (c.foot ? 4 : 3) : 2;
        // The blank part starts at row 2 for kTwoTnc, at 3 below the legend, and at 4 when the
        // speed scale takes row 3 as well.
        for (int row = first_blank_row; row <= 9; ++row) {
            EXPECT_EQ(s.text(row, 2, 78), std::string(78, ' ')) << row;
            EXPECT_TRUE(s.has_attribute(row, 2, 78, attr(0, 3))) << row;
        }
        EXPECT_TRUE(split.run.platform().key_screens().empty());
    }
}

TEST(SplitScreen, CwKeyboardShowsTheSpeedScaleWithItsMarker) {
    SplitRun split(Variant::kCwKeyboard);
    const Screen& s = split.after;
    EXPECT_EQ(s.text(3, 2, 11), std::string(11, ' '));
    EXPECT_TRUE(s.has_attribute(3, 2, 11, attr(0, 3)));
    EXPECT_EQ(s.text(3, 69, 11), std::string(11, ' '));
    EXPECT_TRUE(s.has_attribute(3, 69, 11, attr(0, 3)));
    // The scale has 179 at every fifth column from 13 to 68 and 22 between them. Column 28 would
    // be one of the fifths too (28 - 13 = 15), but the marker takes its place.
    for (int column = 13; column <= 68; ++column) {
        SCOPED_TRACE(column);
        if (column == 28) {
            EXPECT_EQ(s.character(3, column), 157);
            EXPECT_EQ(s.attribute(3, column), attr(14, 0));
        } else {
            EXPECT_EQ(s.character(3, column), (column - 13) % 5 == 0 ? 179 : 22);
            EXPECT_EQ(s.attribute(3, column), attr(12, 0));
        }
    }
}

TEST(SplitScreen, CwKeyboardExplainsItselfAtTheFoot) {
    SplitRun split(Variant::kCwKeyboard);
    const Screen& s = split.after;
    const std::string foot[] = {
        "We now see the split screen again but we are now in the full featured CW",
        "keyboard mode. Anything you type in the CW window will be sent to the printer",
        "port then through the interface to the radio for CW operation. ",
    };
    for (int i = 0; i < 3; ++i) {
        const int row = 22 + i;
        // A line must not exceed 78 characters, or the unsigned subtraction would wrap; the second
        // has 77 and gets one blank.
        const std::string padded = foot[i] + std::string(78 - foot[i].size(), ' ');
        EXPECT_EQ(s.text(row, 2, 78), padded) << row;
        EXPECT_TRUE(s.has_attribute(row, 2, 78, attr(11, 9))) << row;
    }
    // The last line ends with a line end onto row 25, which does not scroll the whole-screen view.
    EXPECT_EQ(split.run.console().cursor().row, 25);
    EXPECT_EQ(split.run.console().cursor().column, 1);
}

}  // namespace
}  // namespace orva::testing
