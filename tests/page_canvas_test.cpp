/*
 * Checks that a canvas over a plain byte buffer draws as the console does on its own page, and
 * pins down where the two differ. The same templated drawing routine runs on both, each starting
 * from the same dotted screen, and the cells and final colours are compared. The other tests work
 * on the canvas alone: text is cut at column 80, control bytes are stored as glyphs, and places or
 * colours out of range throw without changing anything.
 */
#include "console/page_canvas.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "console/attribute.hpp"
#include "console/box_drawing.hpp"
#include "console/cga_colours.hpp"
#include "console/console.hpp"
#include "console/cp437.hpp"
#include "console/errors.hpp"
#include "console/screen_text.hpp"
#include "platform/headless/headless_platform.hpp"

namespace orva {
namespace {

using ShownCells = std::array<std::uint8_t, kPageShownBytes>;

// A screen of dots in grey on black, on the console's page 0 and in a buffer apart.
ShownCells dotted_screen() {
    ShownCells cells{};
    // A cell is a character byte followed by its attribute byte, so the loop steps by whole cells.
    for (std::size_t at = 0; at < cells.size(); at += kCellBytes) {
        cells[at] = '.';
        cells[at + 1] = make_attribute(colour::kLightGrey, colour::kBlack, false);
    }
    return cells;
}

// Must leave the same cells as dotted_screen, or the comparison of the two surfaces would fail
// before any drawing differed.
void paint_dots(Console& console) {
    console.set_view_rows();
    console.set_color(colour::kLightGrey, colour::kBlack);
    for (int row = 1; row <= kRows; ++row) {
        console.locate(row, 1);
        console.print_glyphs(std::string(kColumns, '.'));
    }
}

// The order matters: kKeep entries take the colours left by the entry before, so rows 4 and 5 stay
// yellow on blue from row 3. The entries also mix the inline, line and glyph ways of printing.
constexpr ScreenText kTexts[] = {
    {3, 5, "yellow on blue", kInline, Colours{colour::kYellow, colour::kBlue}},
    {4, 5, "kept colours, then a line", kLine, kKeep},
    {5, 7, glyph_text<glyph::kRightPointer, " 1  a pointer and a digit">, kGlyphs, kKeep},
    {6, 5, "blinks on a bright background", Colours{blinking(colour::kWhite), colour::kLightRed}},
    {25, 1, "the bottom row", kInline, Colours{colour::kBlack, colour::kLightGrey}},
};

// The kit's drawing calls, the same for any surface it draws on.
template <class Surface>
void draw_sample(Surface& surface) {
    set_colours(surface, Colours{colour::kWhite, colour::kBlue});
    draw_box(surface, {2, 3, 8, 60}, BoxStyle::kDouble);
    draw_divider(surface, {2, 3, 8, 60}, 7, BoxStyle::kSingle);
    draw_texts(surface, kTexts);
    // The last text leaves black on light grey, so the colours are set anew before the band and
    // the second box.
    set_colours(surface, Colours{colour::kLightCyan, colour::kBlack});
    blank_band(surface, 10, 12, kInsideBorder);
    draw_box(surface, {15, 70, 20, 80}, BoxStyle::kSingle);
}

TEST(PageCanvas, TheKitDrawsTheSameCellsOnABufferAsOnTheConsolesPage) {
    HeadlessPlatform platform(0, {});
    Console console(platform);
    paint_dots(console);
    draw_sample(console);

    ShownCells cells = dotted_screen();
    PageCanvas canvas(cells);
    draw_sample(canvas);

    const auto page0 = console.page(0);
    // Compares characters and attributes together, over the shown cells only.
    ASSERT_TRUE(std::equal(cells.begin(), cells.end(), page0.begin()));
    // Equal cells could still hide a different colour left for the next call, so that is compared
    // too.
    EXPECT_EQ(canvas.current_attribute(), console.current_attribute());
}

TEST(PageCanvas, APageOfDisplayMemoryKeepsItsUnshownBytes) {
    std::array<std::uint8_t, kPageBytes> page{};
    // A filler byte that the drawing does not write marks every untouched place, shown or not.
    page.fill(0xEE);
    PageCanvas canvas(page);
    canvas.set_color(colour::kYellow, colour::kBlue);
    canvas.locate(25, 75);
    // Columns 75 to 80 hold six of the nine characters, "ends h", so 'h' lands in column 80 and
    // "ere" is dropped.
    canvas.print_line("ends here");
    EXPECT_EQ(page[cell_offset(25, 75)], 'e');
    EXPECT_EQ(page[cell_offset(25, 75) + 1], make_attribute(colour::kYellow, colour::kBlue, false));
    EXPECT_EQ(page[cell_offset(25, 80)], 'h');
    EXPECT_TRUE(std::all_of(page.begin() + kPageShownBytes, page.end(), [](std::uint8_t byte) {
        return byte == 0xEE;
    })) << "text past column 80 is cut off, never written beyond the shown cells";
    // print_line on the last row neither scrolls nor leaves the page.
    EXPECT_EQ(canvas.row(), 25);
    EXPECT_EQ(canvas.column(), 1);
    // The filler still in the top left cell shows that the rows did not move up.
    EXPECT_EQ(page[cell_offset(1, 1)], 0xEE);
}

TEST(PageCanvas, ControlBytesAreGlyphsAndNothingWraps) {
    ShownCells cells = dotted_screen();
    PageCanvas canvas(cells);
    // Three cells remain on the row, so the three control bytes fill it and "XY" falls off the
    // end.
    canvas.locate(1, 78);
    canvas.print_text("\a\r\nXY");  // a console would beep, return and break the line
    EXPECT_EQ(cells[cell_offset(1, 78)], '\a');
    EXPECT_EQ(cells[cell_offset(1, 79)], '\r');
    EXPECT_EQ(cells[cell_offset(1, 80)], '\n');
    EXPECT_EQ(cells[cell_offset(2, 1)], '.') << "the cut-off text does not wrap onto row 2";
}

TEST(PageCanvas, PlacesAndColoursOutsideTheScreenAreRefused) {
    ShownCells cells = dotted_screen();
    const ShownCells before = cells;
    PageCanvas canvas(cells);
    struct Place {
        int row, column;
    };
    for (const Place& place : {Place{0, 1}, Place{26, 1}, Place{1, 0}, Place{1, 81}})
        EXPECT_THROW(canvas.locate(place.row, place.column), FatalError)
            << place.row << "," << place.column;
    EXPECT_THROW(canvas.set_color(32), FatalError);
    EXPECT_THROW(canvas.set_color(-1), FatalError);
    EXPECT_THROW(canvas.set_color(std::nullopt, 16), FatalError);
    // No colour has been set successfully yet, so this is also the attribute a new canvas starts
    // with.
    EXPECT_EQ(canvas.current_attribute(), make_attribute(colour::kLightGrey, colour::kBlack, false))
        << "a refused colour changes nothing";
    // An empty foreground keeps the current one. Light blue, 9, loses its bright bit and becomes
    // blue, 1.
    canvas.set_color(std::nullopt, colour::kLightBlue);  // backgrounds 8..15 show as 0..7
    EXPECT_EQ(canvas.current_attribute(), make_attribute(colour::kLightGrey, colour::kBlue, false));
    // Neither moving nor setting colours writes a cell, whether the call is accepted or refused.
    EXPECT_EQ(cells, before);
}

}  // namespace
}  // namespace orva
