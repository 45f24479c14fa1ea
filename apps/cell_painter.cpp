// The page's cell painter: a small WebAssembly module of its own that draws text page 0 into the
// 640 x 400 picture the page's screen puts on its canvas (src/platform/web/page/screen.js). Only
// the cells that changed are drawn, and at a turn of the blink the blinking ones. The page
// compiles it at once, before the first frame, so the first screen is drawn in that frame; it
// also gives the page the console's blink phases, so that the page blinks with the terminal and
// the window.
#include <array>
#include <cstdint>
#include <memory>

#include "console/attribute.hpp"
#include "console/blink_phase.hpp"
#include "console/display_memory.hpp"
#include "render/unifont.hpp"

namespace {

using orva::kColumns;
using orva::kGlyphHeight;
using orva::kGlyphWidth;
using orva::kRows;

constexpr int kCells = kColumns * kRows;
constexpr int kWidth = kColumns * kGlyphWidth;
constexpr int kHeight = kRows * kGlyphHeight;

// What the page writes (glyphs, ink, the page to show) and reads (the pixels), in the module's
// memory, which never grows, so the page's views of it stay valid.
struct Painter {
    std::array<std::uint8_t, 256 * kGlyphHeight> glyphs{};  // bit 7 leftmost
    std::array<std::uint32_t, 16> ink{};                    // colour number -> canvas pixel word
    std::array<std::uint8_t, orva::kPageShownBytes> page{};
    std::array<std::uint8_t, orva::kPageShownBytes> shown{};
    std::array<std::uint32_t, kWidth * kHeight> pixels{};
    bool any_shown = false;
    bool blink_visible = true;  // the phase the blinking cells of `shown` are drawn in
};

void draw_cell(Painter& painter, int cell, bool blink_visible) {
    const std::uint8_t character = painter.page[2 * cell];
    const std::uint8_t attribute = painter.page[2 * cell + 1];
    const std::uint32_t fore = painter.ink[orva::foreground_of(attribute)];
    const std::uint32_t back = painter.ink[orva::background_of(attribute)];
    const bool hidden = orva::blinks(attribute) && !blink_visible;
    std::uint32_t* row =
        &painter
             .pixels[(cell / kColumns) * kGlyphHeight * kWidth + (cell % kColumns) * kGlyphWidth];
    const std::uint8_t* glyph = &painter.glyphs[character * kGlyphHeight];
    for (int y = 0; y < kGlyphHeight; ++y, row += kWidth) {
        const unsigned bits = hidden ? 0U : glyph[y];
        for (int x = 0; x < kGlyphWidth; ++x) row[x] = (bits & (0x80U >> x)) != 0 ? fore : back;
    }
}

}  // namespace

extern "C" {

__attribute__((export_name("painter_create"))) Painter* painter_create() {
    // The page keeps the painter for its life.
    return std::make_unique<Painter>().release();
}

__attribute__((export_name("painter_glyphs"))) std::uint8_t* painter_glyphs(Painter* painter) {
    return painter->glyphs.data();
}

__attribute__((export_name("painter_ink"))) std::uint32_t* painter_ink(Painter* painter) {
    return painter->ink.data();
}

__attribute__((export_name("painter_page"))) std::uint8_t* painter_page(Painter* painter) {
    return painter->page.data();
}

__attribute__((export_name("painter_shown"))) std::uint8_t* painter_shown(Painter* painter) {
    return painter->shown.data();
}

__attribute__((export_name("painter_pixels"))) std::uint32_t* painter_pixels(Painter* painter) {
    return painter->pixels.data();
}

// Draws the cells of the page that differ from what is shown (all of them the first time), and
// the blinking cells where `blink_visible` is not the phase they are shown in. Returns the first
// row drawn, plus 256 times the number of rows from there to the last one drawn (0: none), plus
// 65536 if any cell of the page blinks.
__attribute__((export_name("painter_draw"))) int painter_draw(Painter* painter, int blink_visible) {
    const bool visible = blink_visible != 0;
    const bool turned = visible != painter->blink_visible;
    int top = kRows;
    int bottom = -1;
    bool blinking = false;
    for (int cell = 0; cell < kCells; ++cell) {
        const std::uint8_t attribute = painter->page[2 * cell + 1];
        blinking = blinking || orva::blinks(attribute);
        const bool changed = !painter->any_shown ||
                             painter->shown[2 * cell] != painter->page[2 * cell] ||
                             painter->shown[2 * cell + 1] != attribute;
        if (!changed && !(turned && orva::blinks(attribute))) continue;
        draw_cell(*painter, cell, visible);
        const int row = cell / kColumns;
        if (row < top) top = row;
        bottom = row;
    }
    painter->shown = painter->page;
    painter->any_shown = true;
    painter->blink_visible = visible;
    const int rows = bottom < top ? 0 : bottom - top + 1;
    return (bottom < top ? 0 : top) + 256 * rows + (blinking ? 65536 : 0);
}

// The console's blink, for the page's clock (microseconds, as the program's clocks count): 1
// where blinking cells show their foreground at `now`, and when the next phase begins.
__attribute__((export_name("painter_blink_visible_at"))) int painter_blink_visible_at(double now) {
    return orva::blink_visible_at(static_cast<orva::Micros>(now)) ? 1 : 0;
}

__attribute__((export_name("painter_next_blink_change"))) double painter_next_blink_change(
    double now) {
    return static_cast<double>(orva::next_blink_change(static_cast<orva::Micros>(now)));
}

}  // extern "C"
