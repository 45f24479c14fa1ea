#include "viewer/chapter_list.hpp"

#include <string_view>

#include "console/cp437.hpp"
#include "console/keys.hpp"
#include "tour/guided_path.hpp"

namespace orva {
namespace {

constexpr int kLeft = 17;   // column of the frame, 1-based
constexpr int kWidth = 46;  // frame included
constexpr int kTop = 6;
constexpr std::uint8_t kFrame = 0x1F;   // bright white on blue
constexpr std::uint8_t kText = 0x17;    // grey on blue
constexpr std::uint8_t kMarked = 0x1E;  // yellow on blue
constexpr int kChapterCount = static_cast<int>(kChapters.size());

void put(ShownPage& page, int row, int column, std::string_view text, std::uint8_t attribute) {
    for (char c : text) {
        if (column > kColumns) return;
        const std::size_t at = cell_offset(row, column);
        page[at] = static_cast<std::uint8_t>(c);
        page[at + 1] = attribute;
        ++column;
    }
}

// A row of the frame: its left edge, the inside filled with `inside`, its right edge.
void frame_row(ShownPage& page, int row, char left, char inside, char right) {
    std::string text(kWidth, inside);
    text.front() = left;
    text.back() = right;
    put(page, row, kLeft, text, kFrame);
}

void centred(ShownPage& page, int row, std::string_view text) {
    put(page, row, kLeft + (kWidth - static_cast<int>(text.size())) / 2, text, kFrame);
}

}  // namespace

ChapterList::ChapterList(int current_chapter)
    : marked_(current_chapter < 1 || current_chapter > kChapterCount ? 1 : current_chapter) {}

ChapterList::Outcome ChapterList::take_key(const std::string& key) {
    if (key == std::string(1, kEscKey) || key == function_key(12)) return Outcome::kClosed;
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
    return Outcome::kOpen;
}

ShownPage ChapterList::drawn_over(const ShownPage& screen) const {
    ShownPage page = screen;
    int row = kTop;
    frame_row(page, row, glyph::kDoubleTopLeft, glyph::kDoubleRule, glyph::kDoubleTopRight);
    centred(page, row, " Chapters ");
    ++row;
    frame_row(page, row++, glyph::kDoubleSide, ' ', glyph::kDoubleSide);
    for (const Chapter& chapter : kChapters) {
        frame_row(page, row, glyph::kDoubleSide, ' ', glyph::kDoubleSide);
        const bool marked = chapter.number == marked_;
        std::string item(1, marked ? glyph::kRightPointer : ' ');
        item += static_cast<char>('0' + chapter.number);
        item += "  ";
        item += chapter.title;
        put(page, row, kLeft + 3, item, marked ? kMarked : kText);
        ++row;
    }
    frame_row(page, row++, glyph::kDoubleSide, ' ', glyph::kDoubleSide);
    frame_row(page, row, glyph::kDoubleBottomLeft, glyph::kDoubleRule, glyph::kDoubleBottomRight);
    centred(page, row,
            glyph_text<" 1..9 choose ", glyph::kMiddleDot, " ", glyph::kUpArrow, glyph::kDownArrow,
                       " ENTER ", glyph::kMiddleDot, " ESC closes ">);
    return page;
}

int chapter_of_key(const std::string& key) {
    if (key.size() != 1 || key[0] < '1' || key[0] > '0' + kChapterCount) return 0;
    return key[0] - '0';
}

}  // namespace orva
