#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "image_source.hpp"
#include "unifont.hpp"

namespace orva {

// An RGB picture, three bytes a pixel, row by row from the top.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Draws the page as the display shows it: 80x25 cells of 8x16 pixels in the CGA colours, blinking
// cells in the phase where their foreground is visible.
RgbPicture render_screen(const ScreenPage& page, const Cp437Font& font);

// The picture enlarged `factor` times in both directions (1 gives it back unchanged).
RgbPicture scale_picture(const RgbPicture& picture, int factor);

// Writes the picture as a PNG file, whole or not at all. Throws std::runtime_error.
void write_png(const RgbPicture& picture, const std::filesystem::path& path);

}  // namespace orva
