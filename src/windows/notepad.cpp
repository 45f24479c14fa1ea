#include "windows/notepad.hpp"

#include <string>

#include "console/screen_text.hpp"

namespace orva {
namespace {

constexpr int kTopRow = 8;
constexpr int kBottomRow = 24;
constexpr int kLeftColumn = 9;
constexpr int kInnerWidth = 60;  // columns 10..69
constexpr char kRuleCode = '\xCD';
constexpr int kFirstNoteRow = 9;
constexpr int kNoteColumn = 11;

// Yellow titles set into the frame lines, then the two notes in white.
constexpr ScreenText kWindowTexts[] = {
    {8, 34, "[ NOTEPAD ]", Colours{14}},
    {24, 14, "[ ESC to QUIT ]", kKeep},
    {24, 44, "[ CONTROL Y to ERASE ]", kKeep},
    {kFirstNoteRow, kNoteColumn, "ZF4QRS will be back on at 0500 Z on 28305.0 Khz.", Colours{15}},
    {kFirstNoteRow + 1, kNoteColumn, "Fix keyer before DX contest and get log forms.", kKeep},
};

void draw_rule(Console& console, int row, char left, char right) {
    console.locate(row, kLeftColumn);
    console.print_text(left + std::string(kInnerWidth, kRuleCode) + right);
}

}  // namespace

void show_notepad(Console& console, std::string_view /*notepad_text*/,
                  double /*screen_to_restore*/) {
    console.set_view_rows();
    console.set_color(10, 0);
    draw_rule(console, kTopRow, '\xC9', '\xBB');
    const std::string inside = '\xBA' + std::string(kInnerWidth, ' ') + '\xBA';
    for (int row = kTopRow + 1; row < kBottomRow; ++row) {
        console.locate(row, kLeftColumn);
        console.print_line(inside);
    }
    draw_rule(console, kBottomRow, '\xC8', '\xBC');

    draw_texts(console, kWindowTexts);

    // Where typing would begin; nothing can be typed, and any key (ESC, Ctrl-Y too) closes it.
    console.locate(kFirstNoteRow, kNoteColumn);
    console.wait_for_any_key();
}

}  // namespace orva
