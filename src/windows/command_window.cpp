#include "windows/command_window.hpp"

#include <string>

#include "console/screen_text.hpp"

namespace orva {
namespace {

constexpr auto I = How::kInline;
constexpr int K = kKeepColour;

constexpr int kTopRow = 3;
constexpr int kBottomRow = 15;
constexpr int kLeftColumn = 8;
constexpr int kInnerWidth = 30;  // columns 9..38
constexpr int kLastInnerColumn = kLeftColumn + kInnerWidth;
constexpr int kNameForeground = 14;
constexpr int kKeyForeground = 12;
constexpr int kConnectRow = 13;
constexpr int kConnectColumn = 10;
constexpr std::string_view kConnect = "Connect ";
constexpr int kTargetColumn = kConnectColumn + static_cast<int>(kConnect.size());
// The target may fill the frame's inside but never break its right side or the screen beyond.
constexpr std::size_t kLongestTarget = kLastInnerColumn - kTargetColumn + 1;
constexpr char kRuleCode = '\xCD';

// Each row is written in one piece, so the gaps between the names are yellow blanks too.
constexpr ScreenText kCommandRows[] = {
    {6, 10, K, K, I, "Bye   SH/Contest  SH/WX"},
    {7, 10, K, K, I, "Del   SH/Bureau   SET/Here"},
    {8, 10, K, K, I, "Dir   SH/IRC      SET/NOHere"},
    {9, 10, K, K, I, "Read  SH/QSL      SH/Announce"},
    {10, 10, K, K, I, "Send  SH/Buck     SET/Page"},
    {11, 10, K, K, I, "Talk  SH/Users    SH/CONFig"},
};

constexpr ScreenText kKeyLetters[] = {
    {6, 10, K, K, I, "B"},  {6, 20, K, K, I, "o"},  {6, 31, K, K, I, "W"},  {7, 10, K, K, I, "D"},
    {7, 23, K, K, I, "a"},  {7, 32, K, K, I, "H"},  {8, 11, K, K, I, "i"},  {8, 21, K, K, I, "C"},
    {8, 35, K, K, I, "e"},  {9, 10, K, K, I, "R"},  {9, 19, K, K, I, "Q"},  {9, 30, K, K, I, "/"},
    {10, 10, K, K, I, "S"}, {10, 22, K, K, I, "k"}, {10, 32, K, K, I, "P"}, {11, 10, K, K, I, "T"},
    {11, 19, K, K, I, "U"}, {11, 34, K, K, I, "F"},
};

constexpr ScreenText kConnectKeys[] = {
    {13, 12, K, K, I, "n"},
    {13, 29, K, K, I, "X"},
    {14, 20, K, K, I, "< ESC >"},
};

void draw_rule(Console& console, int row, char left, char right) {
    console.locate(row, kLeftColumn);
    console.print_text(left + std::string(kInnerWidth, kRuleCode) + right);
}

void draw_divider(Console& console, int row) {
    console.locate(row, kLeftColumn + 1);
    console.print_text(std::string(kInnerWidth, kRuleCode));
}

}  // namespace

double show_command_window(Console& console, std::string_view connect_target) {
    console.set_cursor(0, 0, 6);
    console.set_view_rows();
    console.set_color(15, 1);
    draw_rule(console, kTopRow, '\xC9', '\xBB');
    const std::string inside = '\xBA' + std::string(kInnerWidth, ' ') + '\xBA';
    for (int row = kTopRow + 1; row < kBottomRow; ++row) {
        console.locate(row, kLeftColumn);
        console.print_text(inside);
    }
    draw_rule(console, kBottomRow, '\xC8', '\xBC');
    draw_divider(console, 12);
    draw_divider(console, 5);

    console.set_color(kNameForeground);
    console.locate(4, 15);
    console.print_text("Cluster Commands");
    draw_texts(console, kCommandRows);

    console.set_color(kKeyForeground);
    draw_texts(console, kKeyLetters);

    console.set_color(kNameForeground);
    console.locate(kConnectRow, kConnectColumn);
    console.print_text(std::string(kConnect) +
                       std::string(connect_target.substr(0, kLongestTarget)));
    console.locate(kConnectRow, 28);
    console.print_text("EXECUTE");

    console.set_color(kKeyForeground);
    draw_texts(console, kConnectKeys);
    return 0;
}

}  // namespace orva
