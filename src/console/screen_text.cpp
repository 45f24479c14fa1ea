#include "console/screen_text.hpp"

#include "console/console.hpp"

namespace orva {

void draw_text(Console& console, const ScreenText& text) {
    console.set_color(text.colours.foreground, text.colours.background);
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
