/*
 * Paints the split talk screen in layers on the given console, where later text overwrites earlier
 * cells. Both entry points first lay the divider on row 10 and blank the window above it; the CW
 * labels come next, and the keyboard variant goes on to the speed scale and the explanation. The
 * console's current colours are shared between the steps, so a step that sets none draws in what
 * the one before it left. No key is read here.
 */
#include "windows/split_screen.hpp"

#include <string>

#include "console/box_drawing.hpp"
#include "console/cga_colours.hpp"
#include "console/cp437.hpp"
#include "console/screen_text.hpp"

namespace orva {
namespace {

constexpr int kDividerRow = 10;
constexpr int kTopWindowFirstRow = 2;
constexpr int kTopWindowLastRow = 9;

constexpr int kScaleRow = 3;
constexpr int kScaleFirstColumn = 13;
constexpr int kScaleLength = 56;  // columns 13..68
constexpr int kScaleMarkSpacing = 5;
// Bounds the loop and is not itself a mark: marks fall on 13, 18 and so on to 68, the bar's last
// column, and the next, 73, is past 70.
constexpr int kScaleLastMarkColumn = 70;
constexpr int kSpeedMarkerColumn = 28;

// The labels of the divider: which key moves the cluster window down or up.
constexpr ScreenText kDividerLabels[] = {
    {kDividerRow, 10, glyph_text<glyph::kDownArrow>,
     Colours{blinking(colour::kYellow), colour::kLightRed}},
    {kDividerRow, 11, " F2-Bottom ", Colours{colour::kYellow}},
    {kDividerRow, 22, glyph_text<glyph::kDownArrow>, kLine, Colours{blinking(colour::kYellow)}},
    {kDividerRow, 62, glyph_text<glyph::kUpArrow, " F3-Top ", glyph::kUpArrow>,
     Colours{colour::kLightRed, colour::kBlue}},
};

constexpr ScreenText kCwLabels[] = {
    {kDividerRow, 27, "F8-TX Buffer", Colours{colour::kYellow, colour::kBlue}},
    {kDividerRow, 42, glyph_text<"<", glyph::kLeftArrow, "> CW-Speed <", glyph::kRightArrow, ">">,
     kKeep},
};

constexpr ScreenText kKeyLegend = {
    kTopWindowFirstRow, kInsideBorder.first,
    "F4=CQ  F5=Call  F6=MSG1 F7=MSG2 (>)=BK  (<)=KN  ([)=AR  (])=SK  (\\)=AS  (-)=BT", kKeep};

constexpr ScreenText kCwExplanation[] = {
    {22, 2, "We now see the split screen again but we are now in the full featured CW", kLine,
     Colours{colour::kLightCyan, colour::kLightBlue}},
    {23, 2, "keyboard mode. Anything you type in the CW window will be sent to the printer", kLine,
     kKeep},
    {24, 2, "port then through the interface to the radio for CW operation. ", kLine, kKeep},
};

// The divider with its labels, and the top window empty, black on cyan.
void draw_divider_and_top_window(Console& console) {
    console.set_color(colour::kWhite, colour::kMagenta);
    console.locate(kDividerRow, kInsideBorder.first);
    console.print_text(std::string(kInsideBorder.width, glyph::kDoubleRule));
    // The labels replace parts of the rule, so they must come after it.
    draw_texts(console, kDividerLabels);
    // Set after the labels, which bring their own colours and would otherwise colour the blanked
    // window.
    console.set_color(colour::kBlack, colour::kCyan);
    blank_band(console, kTopWindowFirstRow, kTopWindowLastRow, kInsideBorder);
}

// The CW buffer and speed labels on the divider, and the key legend on the window's first row.
void draw_cw_labels(Console& console) {
    draw_texts(console, kCwLabels);
    // No colour is set here, so the row is blanked in whatever the labels leave current.
    blank_band(console, kTopWindowFirstRow, kTopWindowFirstRow, kInsideBorder);
    draw_text(console, kKeyLegend);
}

// The speed scale with a mark every fifth column and the current speed's marker on the fourth.
void draw_speed_scale(Console& console) {
    console.set_color(colour::kLightRed, colour::kBlack);
    console.locate(kScaleRow, kScaleFirstColumn);
    console.print_text(std::string(kScaleLength, glyph::kThickBar));
    for (int column = kScaleFirstColumn; column <= kScaleLastMarkColumn;
         column += kScaleMarkSpacing) {
        console.locate(kScaleRow, column);
        console.print_text(glyph_text<glyph::kSingleSide>);
    }
    // Column 28 also carries a mark (13 + 3 * 5), so the marker must follow the loop to stay on
    // top.
    draw_text(console,
              {kScaleRow, kSpeedMarkerColumn, glyph_text<glyph::kYen>, Colours{colour::kYellow}});
}

}  // namespace

void draw_two_tnc_split_screen(Console& console, const PortOptions& port_options) {
    draw_divider_and_top_window(console);
    // Only the value 1 adds the labels; with any other the window's first row stays blank.
    if (port_options.cw_keyboard_on == 1) draw_cw_labels(console);
}

void draw_cw_keyboard_split_screen(Console& console) {
    draw_divider_and_top_window(console);
    draw_cw_labels(console);
    // The same pair as the explanation's first line, so the cells its text does not reach match
    // it.
    console.set_color(colour::kLightCyan, colour::kLightBlue);
    blank_band(console, 22, 24, kInsideBorder);
    // Row 3 lies in the top window, so the scale must follow the blanking of rows 2..9.
    draw_speed_scale(console);
    draw_texts(console, kCwExplanation);
}

}  // namespace orva
