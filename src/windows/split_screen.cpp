#include "windows/split_screen.hpp"

#include <string>

#include "console/screen_text.hpp"

namespace orva {
namespace {

constexpr int kFirstColumn = 2;
constexpr int kWidth = 78;  // columns 2..79
constexpr int kDividerRow = 10;
constexpr int kTopWindowFirstRow = 2;
constexpr int kTopWindowLastRow = 9;

constexpr int kScaleRow = 3;
constexpr int kScaleFirstColumn = 13;
constexpr int kScaleLength = 56;  // columns 13..68
constexpr int kScaleMarkSpacing = 5;
constexpr int kScaleLastMarkColumn = 70;
constexpr int kSpeedMarkerColumn = 28;

// The labels of the divider: which key moves the cluster window down or up.
constexpr ScreenText kDividerLabels[] = {
    {kDividerRow, 10, "\x19", Colours{30, 12}},
    {kDividerRow, 11, " F2-Bottom ", Colours{14}},
    {kDividerRow, 22, "\x19", kLine, Colours{30}},
    {kDividerRow, 62, "\x18 F3-Top \x18", Colours{12, 1}},
};

constexpr ScreenText kCwLabels[] = {
    {kDividerRow, 27, "F8-TX Buffer", Colours{14, 1}},
    {kDividerRow, 42, "<\x1B> CW-Speed <\x1A>", kKeep},
};

constexpr ScreenText kKeyLegend = {
    kTopWindowFirstRow, kFirstColumn,
    "F4=CQ  F5=Call  F6=MSG1 F7=MSG2 (>)=BK  (<)=KN  ([)=AR  (])=SK  (\\)=AS  (-)=BT", kKeep};

constexpr ScreenText kCwExplanation[] = {
    {22, 2, "We now see the split screen again but we are now in the full featured CW", kLine,
     Colours{11, 9}},
    {23, 2, "keyboard mode. Anything you type in the CW window will be sent to the printer", kLine,
     kKeep},
    {24, 2, "port then through the interface to the radio for CW operation. ", kLine, kKeep},
};

// The divider with its labels, and the top window empty, black on cyan.
void draw_divider_and_top_window(Console& console) {
    console.set_color(15, 5);
    console.locate(kDividerRow, kFirstColumn);
    console.print_text(std::string(kWidth, '\xCD'));
    draw_texts(console, kDividerLabels);
    console.set_color(0, 3);
    blank_rows_inside_border(console, kTopWindowFirstRow, kTopWindowLastRow);
}

// The CW buffer and speed labels on the divider, and the key legend on the window's first row.
void draw_cw_labels(Console& console) {
    draw_texts(console, kCwLabels);
    blank_rows_inside_border(console, kTopWindowFirstRow, kTopWindowFirstRow);
    draw_text(console, kKeyLegend);
}

// The speed scale with a mark every fifth column and the current speed's marker on the fourth.
void draw_speed_scale(Console& console) {
    console.set_color(12, 0);
    console.locate(kScaleRow, kScaleFirstColumn);
    console.print_text(std::string(kScaleLength, '\x16'));
    for (int column = kScaleFirstColumn; column <= kScaleLastMarkColumn;
         column += kScaleMarkSpacing) {
        console.locate(kScaleRow, column);
        console.print_text("\xB3");
    }
    console.set_color(14);
    console.locate(kScaleRow, kSpeedMarkerColumn);
    console.print_text("\x9D");
}

}  // namespace

void blank_rows_inside_border(Console& console, int first_row, int last_row) {
    const std::string blanks(kWidth, ' ');
    for (int row = first_row; row <= last_row; ++row) {
        console.locate(row, kFirstColumn);
        console.print_text(blanks);
    }
}

void draw_two_tnc_split_screen(Console& console, const PortOptions& port_options) {
    draw_divider_and_top_window(console);
    if (port_options.cw_keyboard_on == 1) draw_cw_labels(console);
}

void draw_cw_keyboard_split_screen(Console& console) {
    draw_divider_and_top_window(console);
    draw_cw_labels(console);
    console.set_color(11, 9);
    blank_rows_inside_border(console, 22, 24);
    draw_speed_scale(console);
    draw_texts(console, kCwExplanation);
}

}  // namespace orva
