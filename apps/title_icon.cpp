// orvademo-icon: the program's icon, the big "O" of the title screen's name on the title's own
// background, made at build time by the image tool's renderer so that it is the tour's pixels.
#include <charconv>
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "render/png_render.hpp"

namespace {

// The "O" with its shadow: rows 5..11, columns 12..20 of the title screen, 8 x 16 pixel cells.
constexpr int kLetterLeft = 11 * 8;
constexpr int kLetterTop = 4 * 16;
constexpr int kLetterWidth = 9 * 8;
constexpr int kLetterHeight = 7 * 16;
constexpr int kIconSide = 128;  // the letter and a margin; other sizes scale this one

orva::RgbPicture letter_icon(const orva::RgbPicture& title) {
    orva::RgbPicture icon{kIconSide, kIconSide, {}};
    // The margin takes the colour of the title's background just left of the letter.
    const auto background =
        static_cast<std::size_t>(3 * (kLetterTop * title.width + kLetterLeft - 1));
    for (int pixel = 0; pixel < kIconSide * kIconSide; ++pixel)
        for (int k = 0; k < 3; ++k) icon.pixels.push_back(title.pixels[background + k]);
    const int left = (kIconSide - kLetterWidth) / 2, top = (kIconSide - kLetterHeight) / 2;
    for (int y = 0; y < kLetterHeight; ++y)
        for (int x = 0; x < kLetterWidth; ++x)
            for (int k = 0; k < 3; ++k)
                icon.pixels[static_cast<std::size_t>(3 * ((top + y) * kIconSide + left + x) + k)] =
                    title.pixels[static_cast<std::size_t>(
                        3 * ((kLetterTop + y) * title.width + kLetterLeft + x) + k)];
    return icon;
}

// Half the size, each pixel the mean of the four it covers.
orva::RgbPicture halved(const orva::RgbPicture& picture) {
    orva::RgbPicture half{picture.width / 2, picture.height / 2, {}};
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x)
            for (int k = 0; k < 3; ++k) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += picture.pixels[static_cast<std::size_t>(
                            3 * ((2 * y + dy) * picture.width + 2 * x + dx) + k)];
                half.pixels.push_back(static_cast<std::uint8_t>((sum + 2) / 4));
            }
    return half;
}

}  // namespace

int main(int argc, char** argv) {
    int side = 0;
    const std::string_view size_text = argc >= 3 ? argv[2] : "";
    std::from_chars(size_text.data(), size_text.data() + size_text.size(), side);
    const bool font_given = argc == 6 && std::string_view(argv[4]) == "--font";
    if ((argc != 4 && !font_given) ||
        (side != 32 && side != 64 && side != 128 && side != 256 && side != 512)) {
        std::cerr << "usage: orvademo-icon TITLE.BSV 32|64|128|256|512 OUTPUT.png "
                     "[--font UNIFONT.hex]\n";
        return 2;
    }
    try {
        const auto font =
            orva::load_unifont_cp437(font_given ? argv[5] : orva::kDefaultUnifontPath);
        orva::RgbPicture icon =
            letter_icon(orva::render_screen(orva::read_screen_image_file(argv[1]), font));
        while (icon.width > side) icon = halved(icon);
        orva::write_png(orva::scale_picture(icon, side / icon.width), argv[3]);
    } catch (const std::exception& failure) {
        std::cerr << "orvademo-icon: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}
