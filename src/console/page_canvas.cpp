/*
 * Writes characters and attribute bytes in pairs into a page buffer that the caller owns. The
 * cursor and the two current colours persist between calls, so locate and set_color govern the
 * prints that follow until they are changed.
 */
#include "console/page_canvas.hpp"

#include "console/attribute.hpp"
#include "console/errors.hpp"

namespace orva {

void PageCanvas::locate(int row, int column) {
    if (row < 1 || row > kRows || column < 1 || column > kColumns)
        throw FatalError(kIllegalFunctionCall);
    row_ = row;
    column_ = column;
}

void PageCanvas::set_color(std::optional<int> foreground, std::optional<int> background) {
    // Both colours are checked before either is stored, so a refused call changes nothing.
    if (!colours_in_range(foreground, background)) throw FatalError(kIllegalFunctionCall);
    if (foreground) foreground_ = *foreground;
    if (background) background_ = *background;
}

void PageCanvas::print_text(std::string_view text) {
    const std::uint8_t attribute = current_attribute();
    for (char c : text) {
        // After a write into column 80 the cursor rests at 81, so further text is dropped until
        // locate or print_line moves it.
        if (column_ > kColumns) return;
        const std::size_t at = cell_offset(row_, column_);
        cells_[at] = static_cast<std::uint8_t>(c);
        cells_[at + 1] = attribute;
        ++column_;
    }
}

void PageCanvas::print_line(std::string_view text) {
    print_text(text);
    if (row_ < kRows) ++row_;
    column_ = 1;
}

std::uint8_t PageCanvas::current_attribute() const {
    return attribute_of_colours(foreground_, background_);
}

}  // namespace orva
