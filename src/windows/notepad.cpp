#include "windows/notepad.hpp"

#include "console/box_drawing.hpp"
#include "console/cga_colours.hpp"
#include "console/screen_text.hpp"

namespace orva {
namespace {

// The double box on rows 8..24, columns 9..70.
constexpr Box kFrame = {8, 9, 24, 70};
constexpr int kFirstNoteRow = 9;
constexpr int kNoteColumn = 11;

// Yellow titles set into the frame lines, then the two notes in white.
constexpr ScreenText kWindowTexts[] = {
    {kFrame.top_row, 34, "[ NOTEPAD ]", Colours{colour::kYellow}},
    {kFrame.bottom_row, 14, "[ ESC to QUIT ]", kKeep},
    {kFrame.bottom_row, 44, "[ CONTROL Y to ERASE ]", kKeep},
    {kFirstNoteRow, kNoteColumn, "ZF4QRS will be back on at 0500 Z on 28305.0 Khz.",
     Colours{colour::kWhite}},
    {kFirstNoteRow + 1, kNoteColumn, "Fix keyer before DX contest and get log forms.", kKeep},
};

}  // namespace

void show_notepad(Console& console, const KeyWait& wait) {
    console.set_view_rows();
    console.set_color(colour::kLightGreen, colour::kBlack);
    draw_box(console, kFrame, BoxStyle::kDouble);

    draw_texts(console, kWindowTexts);

    // Where typing would begin; nothing can be typed, and any key (ESC, Ctrl-Y too) closes it.
    console.locate(kFirstNoteRow, kNoteColumn);
    console.wait_for_any_key(wait);
}

}  // namespace orva
