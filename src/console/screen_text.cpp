#include "console/screen_text.hpp"

#include "console/console.hpp"

namespace orva {

void draw_texts(Console& console, std::span<const ScreenText> texts) {
    for (const ScreenText& text : texts) {
        if (text.foreground != kKeepColour || text.background != kKeepColour) {
            const auto given = [](int colour) {
                return colour == kKeepColour ? std::nullopt : std::optional<int>(colour);
            };
            console.set_color(given(text.foreground), given(text.background));
        }
        console.locate(text.row, text.column);
        if (text.how == How::kLine) {
            console.print_line(text.text);
        } else {
            console.print_text(text.text);
        }
    }
}

}  // namespace orva
