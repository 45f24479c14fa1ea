#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "render/image_source.hpp"
#include "render/unifont.hpp"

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

// The picture in the PC monitor's shape: its rows stretched to 6/5 as many, each new row the
// average of the old rows it covers, by how much it covers them. A new row is less than one old
// row high, so it straddles at most one edge: columns stay sharp and no edge blurs beyond one row.
// Wanted after scale_picture, whose whole multiples keep the old rows' edges where they were.
RgbPicture stretch_to_monitor_shape(const RgbPicture& picture);

// Writes the picture as a PNG file, whole or not at all. Throws std::runtime_error.
void write_png(const RgbPicture& picture, const std::filesystem::path& path);

}  // namespace orva
