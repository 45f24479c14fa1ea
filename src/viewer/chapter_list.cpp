/*
 * Draws a framed menu of the tour's chapters over a copy of the screen and turns typed keys into a
 * choice. The caller alternates the two halves: it shows what drawn_over returns, hands the next
 * key to take_key, and stops once the outcome is no longer kOpen. The halves share only the marked
 * chapter, and the chosen one has a meaning only after kChosen. Text is laid out in CP437, where
 * one byte fills one column, so a translation is used only if it converts whole and fits.
 */
#include "viewer/chapter_list.hpp"

#include <string_view>

#include "console/box_drawing.hpp"
#include "console/cga_colours.hpp"
#include "console/cp437.hpp"
#include "console/keys.hpp"
#include "console/page_canvas.hpp"
#include "console/screen_text.hpp"
#include "console/text_columns.hpp"
#include "tour/guided_path.hpp"

namespace orva {
namespace {

constexpr int kChapterCount = static_cast<int>(kChapters.size());
// With nine chapters the frame runs from row 6 to row 18: titles on rows 8 to 16, with a blank row
// above and below them.
constexpr Box kFrame{6, 17, 6 + kChapterCount + 3, 62};
constexpr Colours kFrameColours{colour::kWhite, colour::kBlue};
constexpr Colours kTitleColours{colour::kLightGrey, colour::kBlue};
constexpr Colours kMarkedColours{colour::kYellow, colour::kBlue};
constexpr int kItemColumn = kFrame.left_column + 3;

// A text centred on a row of the frame, in the frame's colours.
ScreenText centred(int row, std::string_view text) {
    // Both borders count towards the width, here 46, so a text of 10 glyphs starts at column 17 +
    // 18 = 35.
    const int width = kFrame.right_column - kFrame.left_column + 1;
    return {row, kFrame.left_column + (width - static_cast<int>(text.size())) / 2, text,
            kFrameColours};
}

// A title has the row from the item's column to the frame, less the marker, digit and blanks.
constexpr std::size_t kTitleRoom = kFrame.right_column - kItemColumn - 4;

// The text translated, as the PC's glyphs, where they show all of it within `room`; else the
// English, which they always can.
std::string in_pc_glyphs(const MessageCatalogue& words, std::string_view english,
                         std::size_t room) {
    const std::string_view translated = words.tr(english);
    const std::string glyphs = utf8_to_cp437(translated);
    // A '?' in the glyphs marks a character CP437 lacks, unless the translation has a '?' of its
    // own; then the two cannot be told apart and the text passes.
    const bool shown_whole =
        glyphs.find('?') == std::string::npos || translated.find('?') != std::string_view::npos;
    if (shown_whole && glyphs.size() <= room) return glyphs;
    return utf8_to_cp437(english);
}

}  // namespace

bool opens_chapter_list(const std::string& key) {
    return key == function_key(2) || key == function_key(12);
}

ChapterList::ChapterList(int current_chapter, const MessageCatalogue& words)
    : words_(words),
      marked_(current_chapter < 1 || current_chapter > kChapterCount ? 1 : current_chapter) {}

ChapterList::Outcome ChapterList::take_key(const std::string& key) {
    if (key == std::string(1, kEscKey) || opens_chapter_list(key)) return Outcome::kClosed;
    // 0 means the key is no chapter digit, and the tests below get it.
    if (const int chapter = chapter_of_key(key)) {
        chosen_ = chapter;
        return Outcome::kChosen;
    }
    if (key == std::string(1, kEnterKey)) {
        chosen_ = marked_;
        return Outcome::kChosen;
    }
    // The arrows wrap round, as a menu of the PC's programs does.
    if (key == extended_key(scan::kUp) || key == extended_key(scan::kLeft))
        marked_ = marked_ == 1 ? kChapterCount : marked_ - 1;
    if (key == extended_key(scan::kDown) || key == extended_key(scan::kRight))
        marked_ = marked_ == kChapterCount ? 1 : marked_ + 1;
    if (key == extended_key(scan::kHome) || key == extended_key(scan::kPageUp)) marked_ = 1;
    if (key == extended_key(scan::kEnd) || key == extended_key(scan::kPageDown))
        marked_ = kChapterCount;
    // A move of the marker and a key with no meaning here both leave the list open.
    return Outcome::kOpen;
}

ShownPage ChapterList::drawn_over(const ShownPage& screen) const {
    ShownPage page = screen;
    PageCanvas canvas(page);
    set_colours(canvas, kFrameColours);
    draw_box(canvas, kFrame, BoxStyle::kDouble);
    constexpr auto kFrameWidth =
        static_cast<std::size_t>(kFrame.right_column - kFrame.left_column - 1);
    const std::string heading = in_pc_glyphs(words_, to_translate(" Chapters "), kFrameWidth);
    draw_text(canvas, centred(kFrame.top_row, heading));
    for (const Chapter& chapter : kChapters) {
        const bool marked = chapter.number == marked_;
        std::string item(1, marked ? glyph::kRightPointer : ' ');
        // One character holds the number, so chapter numbers must stay within 1 to 9.
        item += static_cast<char>('0' + chapter.number);
        item += "  ";
        item += in_pc_glyphs(words_, chapter.title, kTitleRoom);
        draw_text(canvas, {kFrame.top_row + 1 + chapter.number, kItemColumn, item,
                           marked ? kMarkedColours : kTitleColours});
    }
    // The glyphs of the help line are the PC's, its words the viewer's.
    constexpr std::string_view kHelp = to_translate(" 1..9 choose %s %s ENTER %s ESC closes ");
    // The glyphs go into the catalogue's text as UTF-8, and the finished line is turned back into
    // CP437 as a whole.
    const std::string dot = cp437_to_utf8(glyph::kMiddleDot);
    const std::string arrows = cp437_to_utf8(glyph::kUpArrow) + cp437_to_utf8(glyph::kDownArrow);
    std::string help_glyphs = utf8_to_cp437(words_.format(kHelp, {dot, arrows, dot}));
    // Stricter than in_pc_glyphs: any '?' here, even the translation's own, brings back the
    // English.
    if (help_glyphs.find('?') != std::string::npos || help_glyphs.size() > kFrameWidth)
        help_glyphs = utf8_to_cp437(filled_in(kHelp, {dot, arrows, dot}));
    draw_text(canvas, centred(kFrame.bottom_row, help_glyphs));
    return page;
}

int chapter_of_key(const std::string& key) {
    if (key.size() != 1 || key[0] < '1' || key[0] > '0' + kChapterCount) return 0;
    return key[0] - '0';
}

}  // namespace orva
