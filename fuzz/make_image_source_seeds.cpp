// Writes readable screen-image sources that compile, for the image-source compiler's fuzzing
// corpus: pages of every glyph and of few or many colours, blinking and not, from a fixed
// pseudo-random sequence so that the same seeds come out every time. Usage: make_image_source_seeds
// FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include "render/image_source.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_image_source_seeds FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    std::mt19937 random(19911001);
    struct Kind {
        const char* name;
        int glyphs;      // distinct codes drawn from
        int attributes;  // distinct attribute bytes drawn from
    };
    const Kind kinds[] = {{"blank", 1, 1},           {"two-colours", 4, 2},
                          {"boxes", 32, 6},          {"every-glyph", 256, 8},
                          {"many-colours", 256, 60}, {"legend-full", 64, 93}};
    for (const Kind& kind : kinds) {
        for (int variant = 0; variant < 2; ++variant) {
            orva::ScreenPage page{};
            const int first_code = static_cast<int>(random() % 256);
            const int first_attribute = static_cast<int>(random() % 256);
            for (std::size_t cell = 0; cell < page.size() / 2; ++cell) {
                // Runs of the same cell, as screens have, in half of the variants.
                const bool repeat = variant == 1 && cell > 0 && random() % 4 != 0;
                page[2 * cell] =
                    repeat
                        ? page[2 * cell - 2]
                        : static_cast<std::uint8_t>(
                              (first_code + random() % static_cast<unsigned>(kind.glyphs)) % 256);
                page[2 * cell + 1] = repeat
                                         ? page[2 * cell - 1]
                                         : static_cast<std::uint8_t>(
                                               (first_attribute +
                                                random() % static_cast<unsigned>(kind.attributes)) %
                                               256);
            }
            const std::string name = std::string(kind.name) + "-" + std::to_string(variant);
            std::string source;
            try {
                source = orva::write_image_source(name + ".BSV", page);
            } catch (const std::runtime_error&) {
                continue;  // more colours than legend keys
            }
            orva::parse_image_source(source);  // every seed compiles
            std::ofstream(folder / (name + ".txt"), std::ios::binary) << source;
        }
    }
    return 0;
}
