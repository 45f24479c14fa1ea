/*
 * Checks that boxes, dividers and blank bands paint exactly the cells they should. The fixture
 * fills the screen with a backdrop that differs from everything drawn later in both character and
 * colours, then selects the drawing colours. Each test draws over it, reads the cells back, and
 * where spilling matters scans the rest of the screen for changes. Tests that loop over cases
 * repaint first, because the screen is shared between the cases.
 */
#include "console/box_drawing.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/attribute.hpp"
#include "console/display_memory.hpp"
#include "platform/headless/headless_platform.hpp"

namespace orva {
namespace {

// Neither a blank nor a line glyph, so blanking a cell shows up as clearly as drawing on it.
constexpr char kBackdrop = '.';
const std::uint8_t kBackdropAttribute = make_attribute(7, 0, false);
const std::uint8_t kDrawAttribute = make_attribute(14, 1, false);

// A console whose whole screen is dots in grey on black, drawing in yellow on blue.
class BoxDrawingTest : public ::testing::Test {
  protected:
    BoxDrawingTest() : platform_(0, {}), console_(platform_) { paint_backdrop(); }

    void paint_backdrop() {
        console_.set_view_rows();
        console_.set_color(7, 0);
        for (int row = 1; row <= kRows; ++row) {
            // Each row is placed explicitly: a full 80 columns leaves the cursor waiting at column
            // 81, so even row 25 is filled without a scroll.
            console_.locate(row, 1);
            console_.print_text(std::string(kColumns, kBackdrop));
        }
        // Set last, so whatever a test draws next carries kDrawAttribute unless it changes colours
        // itself.
        console_.set_color(14, 1);
    }

    std::string text_at(int row, int column, int length) const {
        std::string text;
        // The cast brings glyphs above 0x7F to the same char values as the escapes in the expected
        // strings.
        for (int i = 0; i < length; ++i)
            text += static_cast<char>(console_.character_at(row, column + i));
        return text;
    }

    // "row,column" of every cell outside the rectangle that is not the backdrop any more.
    std::vector<std::string> touched_outside(int top, int left, int bottom, int right) const {
        std::vector<std::string> touched;
        for (int row = 1; row <= kRows; ++row)
            for (int column = 1; column <= kColumns; ++column) {
                const bool inside =
                    row >= top && row <= bottom && column >= left && column <= right;
                // A change of either character or colour counts, so a blank or a dot written in
                // the wrong place is caught by its attribute.
                if (!inside && (console_.character_at(row, column) != kBackdrop ||
                                console_.attribute_at(row, column) != kBackdropAttribute))
                    touched.push_back(std::to_string(row) + "," + std::to_string(column));
            }
        return touched;
    }

    // Looks at colours only; the tests check the characters separately.
    bool all_drawn(int top, int left, int bottom, int right) const {
        for (int row = top; row <= bottom; ++row)
            for (int column = left; column <= right; ++column)
                if (console_.attribute_at(row, column) != kDrawAttribute) return false;
        return true;
    }

    // The console is built on the platform, so this order of members matters.
    HeadlessPlatform platform_;
    Console console_;
};

TEST_F(BoxDrawingTest, BoxesInBothStylesFrameABlankInside) {
    struct Case {
        BoxStyle style;
        std::string top, side, bottom, divider;
    };
    const Case cases[] = {
        {BoxStyle::kDouble, "\xC9\xCD\xCD\xCD\xCD\xBB", "\xBA    \xBA", "\xC8\xCD\xCD\xCD\xCD\xBC",
         "\xBA\xCD\xCD\xCD\xCD\xBA"},
        {BoxStyle::kSingle, "\xDA\xC4\xC4\xC4\xC4\xBF", "\xB3    \xB3", "\xC0\xC4\xC4\xC4\xC4\xD9",
         "\xB3\xC4\xC4\xC4\xC4\xB3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        paint_backdrop();
        // Rows 3..7, columns 75..80: six columns wide with four inside, and the right side on the
        // screen's last column, where a careless print would wrap.
        const Box box = {3, 75, 7, 80};
        draw_box(console_, box, c.style);
        EXPECT_EQ(text_at(3, 75, 6), c.top);
        for (int row = 4; row <= 6; ++row) EXPECT_EQ(text_at(row, 75, 6), c.side) << row;
        EXPECT_EQ(text_at(7, 75, 6), c.bottom);
        EXPECT_TRUE(all_drawn(3, 75, 7, 80));
        EXPECT_TRUE(touched_outside(3, 75, 7, 80).empty());
        // After the corner in column 80, waiting to wrap; nothing wrapped onto row 8.
        EXPECT_EQ(console_.cursor().row, 7);
        EXPECT_EQ(console_.cursor().column, 81);

        // Drawn into the box already there, so the scan below covers both; the divider's ends are
        // plain side glyphs, not joints.
        draw_divider(console_, box, 5, c.style);
        EXPECT_EQ(text_at(5, 75, 6), c.divider);
        EXPECT_TRUE(touched_outside(3, 75, 7, 80).empty());
    }
}

TEST_F(BoxDrawingTest, ABoxBlanksWhatStoodInsideIt) {
    console_.locate(11, 11);
    // Eight characters in columns 11..18, all within the nine inside columns 11..19 of the box
    // drawn next.
    console_.print_text("old text");
    draw_box(console_, {10, 10, 12, 20}, BoxStyle::kDouble);
    EXPECT_EQ(text_at(11, 10, 11), "\xBA         \xBA");
}

TEST_F(BoxDrawingTest, BlankBandsCoverExactlyTheirRowsAndColumns) {
    struct Case {
        int first_row, last_row;
        Columns columns;
    };
    // Besides a plain band these take the whole bottom row, where a scroll would shift the screen,
    // the area inside the border, and a single cell in column 80.
    const Case cases[] = {
        {2, 4, {3, 4}},
        {25, 25, {1, 80}},
        {1, 24, kInsideBorder},
        {9, 9, {80, 1}},
    };
    for (const Case& c : cases) {
        paint_backdrop();
        blank_band(console_, c.first_row, c.last_row, c.columns);
        // Columns holds a first column and a width, so {3, 4} ends at 3 + 4 - 1 = 6.
        const int last_column = c.columns.first + c.columns.width - 1;
        for (int row = c.first_row; row <= c.last_row; ++row)
            EXPECT_EQ(text_at(row, c.columns.first, c.columns.width),
                      std::string(static_cast<std::size_t>(c.columns.width), ' '))
                << row;
        EXPECT_TRUE(all_drawn(c.first_row, c.columns.first, c.last_row, last_column));
        EXPECT_TRUE(touched_outside(c.first_row, c.columns.first, c.last_row, last_column).empty())
            << c.first_row << " " << c.columns.first;
    }
}

}  // namespace
}  // namespace orva
