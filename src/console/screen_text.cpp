#include "console/screen_text.hpp"

#include "console/console.hpp"

namespace orva {

void set_colours(Console& console, Colours colours) {
    console.set_color(colours.foreground, colours.background);
}

void draw_text(Console& console, const ScreenText& text) {
    set_colours(console, text.colours);
    console.locate(text.row, text.column);
    if (text.how == kLine) {
        console.print_line(text.text);
    } else if (text.how == kGlyphs) {
        console.print_glyphs(text.text);
    } else {
        console.print_text(text.text);
    }
}

void draw_texts(Console& console, std::span<const ScreenText> texts) {
    for (const ScreenText& text : texts) draw_text(console, text);
}

}  // namespace orva
