/*
 * Turns a text page into RGB pixels, reshapes them and encodes them as a PNG. render_screen makes
 * the base picture, and scale_picture and stretch_to_monitor_shape each build a new picture from
 * the one they are given. Rows are packed without padding, so pixel (x, y) starts at byte 3 * (y *
 * width + x) in every function here. write_png encodes in memory first, so a failed encoding never
 * touches the target file.
 */
#include "render/png_render.hpp"

#include <png.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "console/cga_palette.hpp"
#include "console/pixel_shape.hpp"

namespace orva {

RgbPicture render_screen(const ScreenPage& page, const Cp437Font& font) {
    RgbPicture picture;
    picture.width = kColumns * kGlyphWidth;
    picture.height = kRows * kGlyphHeight;
    // With 80x25 cells of 8x16 pixels this is 640 * 400 * 3 = 768000 bytes.
    picture.pixels.resize(static_cast<std::size_t>(picture.width * picture.height * 3));
    // Rows and columns from 0 here: they place pixels.
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            // cell_offset counts rows and columns from 1, hence the + 1. The character is at the
            // offset it returns and the attribute in the byte after.
            const std::size_t cell = cell_offset(row + 1, column + 1);
            const GlyphRows& glyph = font[page[cell]];
            const std::uint8_t attribute = page[cell + 1];
            const Rgb ink = kCgaPalette[static_cast<std::size_t>(foreground_of(attribute))];
            const Rgb paper = kCgaPalette[static_cast<std::size_t>(background_of(attribute))];
            for (int y = 0; y < kGlyphHeight; ++y) {
                const std::uint8_t bits = glyph[static_cast<std::size_t>(y)];
                for (int x = 0; x < kGlyphWidth; ++x) {
                    // Bit 7 is the leftmost pixel: x = 0 tests 0x80 and x = 7 tests 0x01.
                    const Rgb colour = (bits & (0x80 >> x)) ? ink : paper;
                    // For row 1, column 2, y 3, x 4 this is 3 * (19 * 640 + 20) = 36540.
                    const std::size_t at = static_cast<std::size_t>(
                        3 * ((row * kGlyphHeight + y) * picture.width + column * kGlyphWidth + x));
                    picture.pixels[at] = colour.red;
                    picture.pixels[at + 1] = colour.green;
                    picture.pixels[at + 2] = colour.blue;
                }
            }
        }
    }
    return picture;
}

RgbPicture scale_picture(const RgbPicture& picture, int factor) {
    // Zero and negative factors also return a plain copy, which keeps the divisions by factor
    // below valid.
    if (factor <= 1) return picture;
    RgbPicture scaled;
    scaled.width = picture.width * factor;
    scaled.height = picture.height * factor;
    scaled.pixels.resize(static_cast<std::size_t>(scaled.width * scaled.height * 3));
    for (int y = 0; y < scaled.height; ++y) {
        for (int x = 0; x < scaled.width; ++x) {
            // Integer division repeats pixels: with factor 3, new columns 0 to 2 read old column 0
            // and 3 to 5 read column 1.
            const auto from =
                static_cast<std::size_t>(3 * ((y / factor) * picture.width + x / factor));
            const auto to = static_cast<std::size_t>(3 * (y * scaled.width + x));
            for (int k = 0; k < 3; ++k) scaled.pixels[to + k] = picture.pixels[from + k];
        }
    }
    return scaled;
}

RgbPicture stretch_to_monitor_shape(const RgbPicture& picture) {
    // Measured in sixths of an old row (fifths of a new one), old row i spans [6i, 6i + 6) and new
    // row j spans [5j, 5j + 5); the weights are whole numbers and add up to 5.
    constexpr int kOld = kMonitorPixelHeight, kNew = kMonitorPixelWidth;
    RgbPicture stretched;
    stretched.width = picture.width;
    // 400 rows become 480. The division rounds down, so the last new row never reaches below the
    // last old one.
    stretched.height = picture.height * kOld / kNew;
    stretched.pixels.resize(static_cast<std::size_t>(stretched.width * stretched.height * 3));
    const auto row_bytes = static_cast<std::size_t>(3 * picture.width);
    for (int y = 0; y < stretched.height; ++y) {
        // Row y = 1 spans 5 to 10: first is 0, split is 6, and the weights are 1 and 4. Row y = 0
        // lies wholly in old row 0, with weights 5 and 0.
        const int top = kNew * y, bottom = top + kNew;
        const int first = top / kOld;
        const int split = std::min(bottom, (first + 1) * kOld);  // where the first old row ends
        const int first_weight = split - top, second_weight = bottom - split;
        const std::uint8_t* upper =
            picture.pixels.data() + row_bytes * static_cast<std::size_t>(first);
        const std::uint8_t* lower =
            second_weight > 0 ? upper + row_bytes : upper;  // the next row, when it is covered
        std::uint8_t* out = stretched.pixels.data() + row_bytes * static_cast<std::size_t>(y);
        // Adding kNew / 2 rounds to nearest. As the weights add up to 5, the largest result is (5
        // * 255 + 2) / 5 = 255, which still fits a byte.
        for (std::size_t k = 0; k < row_bytes; ++k)
            out[k] = static_cast<std::uint8_t>(
                (first_weight * upper[k] + second_weight * lower[k] + kNew / 2) / kNew);
    }
    return stretched;
}

void write_png(const RgbPicture& picture, const std::filesystem::path& path) {
    // The simplified libpng interface reports failures in the image record, never by jumping.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    const png_int_32 stride = 3 * picture.width;
    // With a null buffer libpng only works out the size needed; the second call does the writing.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.pixels.data(), stride,
                                   nullptr))
        throw std::runtime_error(std::string("PNG encoding failed: ") + image.message);
    std::string encoded(size, '\0');
    if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, picture.pixels.data(), stride,
                                   nullptr))
        throw std::runtime_error(std::string("PNG encoding failed: ") + image.message);
    // The second call sets size to the bytes really written, so anything beyond them is cut off.
    encoded.resize(size);
    write_file_whole(path, encoded);
}

}  // namespace orva
