/*
 * Draws the chapter list as a framed box over a copy of a text screen, and turns a digit key into
 * a chapter number. Rows go from the top down, each frame row before the text on it, because a
 * write replaces what its cells held. The caller's screen stays unchanged, so presenting it again
 * takes the menu away.
 */
#include "viewer/chapter_menu.hpp"

#include <string>
#include <string_view>

#include "tour/guided_path.hpp"

namespace orva {
namespace {

constexpr int kLeft = 17;   // column of the frame, 1-based
constexpr int kWidth = 46;  // frame included
constexpr int kTop = 6;
constexpr std::uint8_t kFrame = 0x1F;    // bright white on blue
constexpr std::uint8_t kText = 0x17;     // grey on blue
constexpr std::uint8_t kCurrent = 0x1E;  // yellow on blue

void put(ShownPage& page, int row, int column, std::string_view text, std::uint8_t attribute) {
    for (char c : text) {
        if (column > kColumns) return;
        // Two bytes a cell, row by row: with 80 columns, row 6, column 17 starts at (5 * 80 + 16)
        // * 2 = 832. Only the column is checked, so the row must be on the page.
        const auto at = static_cast<std::size_t>(((row - 1) * kColumns + column - 1) * 2);
        page[at] = static_cast<std::uint8_t>(c);
        page[at + 1] = attribute;
        ++column;
    }
}

// A row of the frame: its left edge, the inside filled with `inside` or the text, its right edge.
void frame_row(ShownPage& page, int row, char left, char inside, char right) {
    std::string text(kWidth, inside);
    text.front() = left;
    text.back() = right;
    put(page, row, kLeft, text, kFrame);
}

}  // namespace

ShownPage with_chapter_menu(const ShownPage& screen, int current_chapter) {
    ShownPage page = screen;
    int row = kTop;
    frame_row(page, row, '\xC9', '\xCD', '\xBB');
    put(page, row, kLeft + (kWidth - 10) / 2, " Chapters ", kFrame);
    ++row;
    frame_row(page, row++, '\xBA', ' ', '\xBA');
    for (const Chapter& chapter : kChapters) {
        frame_row(page, row, '\xBA', ' ', '\xBA');
        const bool current = chapter.number == current_chapter;
        std::string item(1, current ? '\x10' : ' ');
        item += static_cast<char>('0' + chapter.number);
        item += "  ";
        item += chapter.title;
        // The title starts at column 24 and has 38 characters before it would overwrite the right
        // edge at column 62.
        put(page, row, kLeft + 3, item, current ? kCurrent : kText);
        ++row;
    }
    frame_row(page, row++, '\xBA', ' ', '\xBA');
    frame_row(page, row, '\xC8', '\xCD', '\xBC');
    put(page, row, kLeft + (kWidth - 26) / 2, " 1..9 choose \xFA ESC closes ", kFrame);
    return page;
}

int chapter_of_key(const std::string& key) {
    // The length test turns away an empty key and keys of several bytes.
    if (key.size() != 1 || key[0] < '1' || key[0] > '0' + static_cast<int>(kChapters.size()))
        return 0;
    return key[0] - '0';
}

}  // namespace orva
