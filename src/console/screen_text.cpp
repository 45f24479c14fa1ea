/*
 * Draws positioned, coloured texts on a Console or a PageCanvas through shared templates, so both
 * surfaces receive the same sequence of calls. The public overloads only choose the surface type.
 * Cursor and colours live in the surface and carry over from one text to the next.
 */
#include "console/screen_text.hpp"

#include "console/console.hpp"
#include "console/page_canvas.hpp"

namespace orva {
namespace {

// The console and a page canvas draw alike through set_color, locate and the print calls.
template <class Surface>
void set_colours_on(Surface& surface, Colours colours) {
    surface.set_color(colours.foreground, colours.background);
}

template <class Surface>
void draw_text_on(Surface& surface, const ScreenText& text) {
    set_colours_on(surface, text.colours);
    surface.locate(text.row, text.column);
    if (text.how == kLine) {
        surface.print_line(text.text);
    } else if (text.how == kGlyphs) {
        // On a PageCanvas this does the same as print_text, which acts on no control codes there.
        surface.print_glyphs(text.text);
    } else {
        surface.print_text(text.text);
    }
}

}  // namespace

void set_colours(Console& console, Colours colours) {
    set_colours_on(console, colours);
}
void set_colours(PageCanvas& canvas, Colours colours) {
    set_colours_on(canvas, colours);
}

void draw_text(Console& console, const ScreenText& text) {
    draw_text_on(console, text);
}
void draw_text(PageCanvas& canvas, const ScreenText& text) {
    draw_text_on(canvas, text);
}

void draw_texts(Console& console, std::span<const ScreenText> texts) {
    // The order matters: a text with kKeep takes the colours left by the one before it, or those
    // the surface had before the first.
    for (const ScreenText& text : texts) draw_text(console, text);
}
void draw_texts(PageCanvas& canvas, std::span<const ScreenText> texts) {
    for (const ScreenText& text : texts) draw_text(canvas, text);
}

}  // namespace orva
