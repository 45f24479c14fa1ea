/*
 * Paints a framed command menu in layers: the box and its dividers, then whole rows of text, then
 * single letters in a second colour on top. The connect row is put together at run time, because
 * its target comes from the caller, and is layered in the same way.
 */
#include "windows/command_window.hpp"

#include <string>

#include "console/box_drawing.hpp"
#include "console/cga_colours.hpp"
#include "console/screen_text.hpp"

namespace orva {
namespace {

// The double box on rows 3..15, columns 8..39; its inside is columns 9..38.
constexpr Box kFrame = {3, 8, 15, 39};
constexpr int kLastInnerColumn = kFrame.right_column - 1;
constexpr int kNameForeground = colour::kYellow;
constexpr int kKeyForeground = colour::kLightRed;
constexpr int kConnectRow = 13;
constexpr int kConnectColumn = 10;
constexpr std::string_view kConnect = "Connect ";
// "Connect " has 8 characters, so the target starts at column 18 and has 21 columns, 18 to 38.
constexpr int kTargetColumn = kConnectColumn + static_cast<int>(kConnect.size());
// The target may fill the frame's inside but never break its right side or the screen beyond.
constexpr std::size_t kLongestTarget = kLastInnerColumn - kTargetColumn + 1;

// Each row is written in one piece, so the gaps between the names are yellow blanks too.
constexpr ScreenText kCommandRows[] = {
    {4, 15, "Cluster Commands", Colours{kNameForeground}},
    {6, 10, "Bye   SH/Contest  SH/WX", kKeep},
    {7, 10, "Del   SH/Bureau   SET/Here", kKeep},
    {8, 10, "Dir   SH/IRC      SET/NOHere", kKeep},
    {9, 10, "Read  SH/QSL      SH/Announce", kKeep},
    {10, 10, "Send  SH/Buck     SET/Page", kKeep},
    {11, 10, "Talk  SH/Users    SH/CONFig", kKeep},
};

// Each letter repaints one cell of a row above, so its place must match that text: column 20 of
// row 6 is the "o" of "SH/Contest".
constexpr ScreenText kKeyLetters[] = {
    {6, 10, "B", Colours{kKeyForeground}},
    {6, 20, "o", kKeep},
    {6, 31, "W", kKeep},
    {7, 10, "D", kKeep},
    {7, 23, "a", kKeep},
    {7, 32, "H", kKeep},
    {8, 11, "i", kKeep},
    {8, 21, "C", kKeep},
    {8, 35, "e", kKeep},
    {9, 10, "R", kKeep},
    {9, 19, "Q", kKeep},
    {9, 30, "/", kKeep},
    {10, 10, "S", kKeep},
    {10, 22, "k", kKeep},
    {10, 32, "P", kKeep},
    {11, 10, "T", kKeep},
    {11, 19, "U", kKeep},
    {11, 34, "F", kKeep},
};

}  // namespace

double show_command_window(Console& console, std::string_view connect_target) {
    console.set_cursor(0, 0, 6);
    console.set_view_rows();
    console.set_color(colour::kWhite, colour::kBlue);
    draw_box(console, kFrame, BoxStyle::kDouble);
    draw_divider(console, kFrame, 12, BoxStyle::kDouble);
    draw_divider(console, kFrame, 5, BoxStyle::kDouble);

    draw_texts(console, kCommandRows);
    draw_texts(console, kKeyLetters);

    // The row below only refers to this text, so it is a named string that lives until the drawing
    // is done.
    const std::string connect =
        std::string(kConnect) + std::string(connect_target.substr(0, kLongestTarget));
    // The order matters: "EXECUTE" covers columns 28 to 34 of a target longer than 10 characters,
    // and the "n" and "X" land on words already drawn.
    const ScreenText connect_rows[] = {
        {kConnectRow, kConnectColumn, connect, Colours{kNameForeground}},
        {kConnectRow, 28, "EXECUTE", kKeep},
        {kConnectRow, 12, "n", Colours{kKeyForeground}},
        {kConnectRow, 29, "X", kKeep},
        {14, 20, "< ESC >", kKeep},
    };
    draw_texts(console, connect_rows);
    return 0;
}

}  // namespace orva
