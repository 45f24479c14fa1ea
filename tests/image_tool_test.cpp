// The screen image tool: its source format, the compiled images and the PNG renderer.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/image_source.hpp"
#include "render/png_render.hpp"
#include "render/unifont.hpp"
#include "tests/scratch_folder.hpp"

namespace orva {
namespace {

namespace fs = std::filesystem;

std::string grid(char fill) {
    std::string rows;
    // Each row takes 83 bytes: two bars, 80 cells and the line feed. The case of a grid that ends
    // early relies on this to cut after ten whole rows.
    for (int r = 0; r < kRows; ++r) rows += "|" + std::string(kColumns, fill) + "|\n";
    return rows;
}

// A small source: every cell a blank in colour 'a', except a few cells set by the tests.
std::string source_with(const std::string& glyph_rows, const std::string& colour_rows) {
    // The grids may use the letters a, b and c only. The remark line and the one behind the first
    // legend entry are there to be skipped, so each test that parses this source covers them too.
    return "image TEST.BSV\n# a remark\nlegend\n  a = 7 on 0   # grey on black\n"
           "  b = 14 on 1\n  c = 12 on 4 blink\nglyphs\n" +
           glyph_rows + "colours\n" + colour_rows;
}

// Rows count from 0 and must exist in the grid. The width of `cells` is left unchecked on purpose
// of the callers, some of which pass 79 or 81 cells to provoke an error.
std::string replace_row(std::string rows, int row, const std::string& cells) {
    std::size_t at = 0;
    for (int r = 0; r < row; ++r) at = rows.find('\n', at) + 1;
    // The line feed at `end` stays in place, so the number of lines does not change and the
    // expected line numbers hold.
    const std::size_t end = rows.find('\n', at);
    return rows.replace(at, end - at, "|" + cells + "|");
}

std::vector<std::uint8_t> read_bytes(const fs::path& path) {
    // A file that cannot be opened gives an empty vector rather than an error, which a caller
    // notices by checking the size.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ImageSourceTest, ParsesGlyphsColoursAndSpecialCodes) {
    // Row 1: a double corner, a check mark, the code 0 and code 255 notations, then blanks.
    const std::string row0 = "╔√\u2400\u237D" + std::string(76, ' ');
    // Letter b colours the first cell, c the second and a the other 78.
    const std::string colours0 = "bc" + std::string(78, 'a');
    const ImageSource image = parse_image_source(
        source_with(replace_row(grid(' '), 0, row0), replace_row(grid('a'), 0, colours0)));
    EXPECT_EQ(image.name, "TEST.BSV");
    // The page holds two bytes for each cell, the glyph code and then the colour, so cell n has
    // its glyph at 2n and its colour at 2n + 1. The double corner is code 201 in code page 437.
    EXPECT_EQ(image.page[0], 201);
    EXPECT_EQ(image.page[1], 0x1E);  // 14 on 1
    EXPECT_EQ(image.page[2], 251);
    // The colour byte is the blink bit, the background times 16 and the foreground: 0x80 + 0x40 +
    // 0x0C = 0xCC.
    EXPECT_EQ(image.page[3], 0xCC);  // 12 on 4, blinking
    EXPECT_EQ(image.page[4], 0);
    EXPECT_EQ(image.page[6], 255);
    EXPECT_EQ(image.page[8], 32);
    EXPECT_EQ(image.page[9], 0x07);
    // The last byte of the page: 80 x 25 cells of two bytes make 4000, and the last one is the
    // colour of the bottom right cell.
    EXPECT_EQ(image.page[3999], 0x07);
}

TEST(ImageSourceTest, RejectsMalformedSourcesWithTheirLineNumbers) {
    const std::string good_glyphs = grid(' ');
    const std::string good_colours = grid('a');
    struct Case {
        std::string text;
        int line;
        std::string reason;
    };
    const std::string header = "image TEST.BSV\nlegend\n  a = 7 on 0\nglyphs\n";
    const std::vector<Case> cases = {
        {"picture X\n", 1, "first line"},
        {"image a/b\n", 1, "image name"},
        {header + replace_row(good_glyphs, 2, std::string(79, ' ')) + "colours\n" + good_colours, 7,
         "holds 79 cells"},
        {header + replace_row(good_glyphs, 0, "\u4E00" + std::string(79, ' ')) + "colours\n" +
             good_colours,
         5, "not in code page 437"},
        {header + replace_row(good_glyphs, 0, std::string(80, ' ') + " ") + "colours\n" +
             good_colours,
         5, "holds 81 cells"},
        {header + good_glyphs + "colours\n" +
             replace_row(good_colours, 24, std::string(79, 'a') + "z"),
         55, "colour letter 'z'"},
        {header + good_glyphs + "colours\n" + good_colours.substr(0, 83 * 10), 41, "ends after 10"},
        {header + good_glyphs + "colours\n" + good_colours + "extra\n", 56, "unexpected text"},
        {"image T\nlegend\n  a = 16 on 0\n", 3, "foreground"},
        {"image T\nlegend\n  a = 7 on 8\n", 3, "background"},
        {"image T\nlegend\n  a = 7 on 0\n  a = 1 on 0\n", 4, "defined twice"},
        {"image T\nlegend\n  a = 7 over 0\n", 3, "legend entry"},
        {"image T\nlegend\n  a = 7 on 0\n", 4, "missing 'glyphs'"},
    };
    for (const Case& c : cases) {
        try {
            parse_image_source(c.text);
            // Reached only when the parser accepted the source; ADD_FAILURE records that and lets
            // the remaining cases run.
            ADD_FAILURE() << "accepted: " << c.reason;
        } catch (const SourceError& error) {
            EXPECT_EQ(error.line(), c.line) << error.what();
            // Only a fragment of the message is looked for, so its wording may change around that
            // fragment, while the line number must match exactly.
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

TEST(ImageSourceTest, DecompiledPageCompilesToTheSameBytes) {
    ScreenPage page{};
    // Even positions are glyphs and run through the even codes, 0 among them, which need their own
    // notation in the source. Odd positions are colours of at most 89, so none blinks; they take
    // 45 different values, which the written legend has to tell apart.
    for (std::size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<std::uint8_t>(i % 2 ? (i * 7) % 90 : (i * 13) % 256);
    const std::string text = write_image_source("round.bsv", page);
    const ImageSource again = parse_image_source(text);
    EXPECT_EQ(again.name, "round.bsv");
    EXPECT_EQ(again.page, page);
}

TEST(ImageToolTest, CompilesEverySourceIntoAFullScreenImage) {
    const fs::path demo = ORVA_DEMO_DIR;
    const std::vector<std::string> names = {"intro.BSV", "FILE.BSV",    "MAIN.BSV", "CLUSTER.BSV",
                                            "view.bsv",  "ORVALOG.bsv", "talk.bsv"};
    const std::vector<std::uint8_t> header = {0xFD, 0x00, 0xB8, 0x00, 0x00, 0xA0, 0x0F};
    for (const std::string& name : names) {
        const auto bytes = read_bytes(demo / name);
        // The header of 7 bytes and the page of 4000 make 4007. This has to be an ASSERT, because
        // std::equal below reads as many bytes as the header has without checking that the file is
        // that long.
        ASSERT_EQ(bytes.size(), 4007u) << name;
        EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin())) << name;
        // Each compiled image decompiles and compiles back to itself; its blanks are code 32.
        const ScreenPage page = read_screen_image_file(demo / name);
        // Steps over the colour bytes and looks at glyph codes only; half the position is the cell
        // number given in the message.
        for (std::size_t cell = 0; cell < page.size(); cell += 2)
            ASSERT_NE(page[cell], 0) << name << " cell " << cell / 2;
        EXPECT_EQ(parse_image_source(write_image_source(name, page)).page, page) << name;
    }
}

TEST(ImageToolTest, FailedCompileReportsOneLineAndWritesNothing) {
    const testing::ScratchFolder work("orvabsv");
    {
        std::ofstream bad(work / "bad.txt");
        bad << "image BAD.BSV\nlegend\n  a = 7 on 0\nglyphs\n|short|\n";
    }
    const std::string tool = std::string(ORVA_DEMO_DIR) + "/orvabsv";
    const std::string command = tool + " compile " + (work / "bad.txt").string() + " " +
                                (work / "BAD.BSV").string() + " 2>" + (work / "err").string();
    // The exit status would also differ from 0 if the tool could not be started, so the check of
    // its message below is what shows that it refused the source.
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_FALSE(fs::exists(work / "BAD.BSV"));
    std::ifstream err(work / "err");
    const std::string message{std::istreambuf_iterator<char>(err),
                              std::istreambuf_iterator<char>()};
    EXPECT_NE(message.find("bad.txt: line 5: grid row holds 5 cells"), std::string::npos)
        << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
}

class PngRenderTest : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, so the font file is read a single time and
    // shared through the static member.
    static void SetUpTestSuite() { font_ = load_unifont_cp437(kDefaultUnifontPath); }
    static Cp437Font font_;
};
Cp437Font PngRenderTest::font_{};

// Pixels lie row after row, three bytes each and without padding. At width 640, pixel (11, 2)
// starts at 3 * (2 * 640 + 11) = 3873. The position must lie inside the picture, since nothing
// here checks it.
std::array<std::uint8_t, 3> pixel(const RgbPicture& picture, int x, int y) {
    const auto at = static_cast<std::size_t>(3 * (y * picture.width + x));
    return {picture.pixels[at], picture.pixels[at + 1], picture.pixels[at + 2]};
}

TEST_F(PngRenderTest, DrawsGlyphsInBothColoursAndJoinsBoxLines) {
    // Row 1: 'A' in yellow on blue, a full block blinking light red on red, then a double rule.
    const std::string row0 = "A█══" + std::string(76, ' ');
    // The 'A' and both rule cells take colour b, the block takes c.
    const std::string colours0 = "bcbb" + std::string(76, 'a');
    const ImageSource image = parse_image_source(
        source_with(replace_row(grid(' '), 0, row0), replace_row(grid('a'), 0, colours0)));
    const testing::ScratchFolder work("orvabsv-png");
    const fs::path png_path = work / "screen.png";
    write_png(render_screen(image.page, font_), png_path);

    // Read the file back so the test checks what a viewer sees.
    png_image read{};
    // libpng requires the version to be set, and the rest of the structure zeroed, before the
    // first call.
    read.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&read, png_path.string().c_str())) << read.message;
    // Set before the buffer is sized, because PNG_IMAGE_SIZE is worked out from the format: here
    // three bytes for each pixel.
    read.format = PNG_FORMAT_RGB;
    RgbPicture picture{static_cast<int>(read.width), static_cast<int>(read.height), {}};
    picture.pixels.resize(PNG_IMAGE_SIZE(read));
    // A row stride of 0 asks for rows without padding, the layout that pixel() counts on.
    ASSERT_TRUE(png_image_finish_read(&read, nullptr, picture.pixels.data(), 0, nullptr));
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 400);

    const std::array<std::uint8_t, 3> yellow{0xFF, 0xFF, 0x55}, blue{0x00, 0x00, 0xAA},
        light_red{0xFF, 0x55, 0x55}, black{0, 0, 0};
    // The glyph 'A' matches the font bit for bit, ink yellow and paper blue.
    const GlyphRows& a = font_['A'];
    int ink = 0;
    for (int y = 0; y < kGlyphHeight; ++y)
        for (int x = 0; x < kGlyphWidth; ++x) {
            // The highest bit of a font row is its leftmost pixel.
            const bool on = a[static_cast<std::size_t>(y)] & (0x80 >> x);
            ink += on;
            EXPECT_EQ(pixel(picture, x, y), on ? yellow : blue) << x << "," << y;
        }
    // A font with an empty 'A' would agree with an all-blue cell in the loop above; counting the
    // ink rules that out.
    EXPECT_GT(ink, 10);
    EXPECT_EQ(pixel(picture, 0, 0), blue);  // the top scan line of 'A' is empty
    // The blinking block is drawn in its visible phase: all ink.
    for (int y = 0; y < kGlyphHeight; ++y) EXPECT_EQ(pixel(picture, 8 + 3, y), light_red);
    // The double rule runs without a gap across the two cells.
    int rule_rows = 0;
    for (int y = 0; y < kGlyphHeight; ++y) {
        bool full = true;
        // Cells 2 and 3 cover columns 16 to 31. A single pixel of paper in between, as at a cell
        // border, makes the row incomplete, and exactly two rows must be complete.
        for (int x = 16; x < 32; ++x) full = full && pixel(picture, x, y) == yellow;
        rule_rows += full;
    }
    EXPECT_EQ(rule_rows, 2);
    // A blank cell elsewhere shows its paper only.
    EXPECT_EQ(pixel(picture, 8 * 40 + 4, 16 * 12 + 8), black);
}

// A checkerboard of `square` x `square` pixels, yellow and blue, at the screen's size.
RgbPicture checkerboard(int square) {
    RgbPicture board{kColumns * kGlyphWidth, kRows * kGlyphHeight, {}};
    for (int y = 0; y < board.height; ++y)
        for (int x = 0; x < board.width; ++x) {
            // Squares on the right or bottom edge may be cut: with side 3, 400 rows make 133 whole
            // squares and one of a single row.
            const bool yellow = (x / square + y / square) % 2 == 0;
            const std::array<std::uint8_t, 3> colour =
                yellow ? std::array<std::uint8_t, 3>{0xFF, 0xFF, 0x55}
                       : std::array<std::uint8_t, 3>{0x00, 0x00, 0xAA};
            board.pixels.insert(board.pixels.end(), colour.begin(), colour.end());
        }
    return board;
}

TEST(MonitorShape, StretchesRowsOnceAndBlursEachEdgeOnOneRowAtMost) {
    for (const int square : {1, 3, 8})
        for (int scale = 1; scale <= 4; ++scale) {
            if (square * scale < 2) continue;  // a 1-pixel pattern cannot stay sharp at 6:5
            SCOPED_TRACE("square " + std::to_string(square) + ", scale " + std::to_string(scale));
            const RgbPicture board = checkerboard(square);
            // The stretch makes six rows out of five, 400 to 480, and leaves the width alone.
            // Scaling comes first, so at a larger scale a blurred row is a smaller part of the
            // picture.
            const RgbPicture shown = stretch_to_monitor_shape(scale_picture(board, scale));
            ASSERT_EQ(shown.width, 640 * scale);
            ASSERT_EQ(shown.height, 480 * scale);
            // Rounded up so that a cut last band counts: 400 rows in bands of 3 give 134.
            const int bands = (board.height + square - 1) / square;
            int blurred_rows = 0;
            std::vector<bool> band_shown(static_cast<std::size_t>(bands), false);
            for (int y = 0; y < shown.height; ++y) {
                // Output row y spans [5y, 5y + 5) sixths of a scaled source row; the source row
                // at its middle is the one a sharp row shows.
                const int middle = (10 * y + 5) / (12 * scale);
                bool sharp = true;
                for (int x = 0; x < shown.width && sharp; ++x)
                    sharp = pixel(shown, x, y) == pixel(board, x / scale, middle);
                if (sharp) {
                    band_shown[static_cast<std::size_t>(middle / square)] = true;
                    continue;
                }
                ++blurred_rows;
                // A blurred row straddles an edge between two bands, lies between their colours
                // in every channel, and is as sharp as the source across.
                int edges = 0;
                for (int band = 1; band < bands; ++band) {
                    // An edge, counted in the same sixths, blurs a row only when it lies strictly
                    // inside it. With side 3 at scale 1 the first edge is at 18 and row 3 spans 15
                    // to 20, so that row mixes two bands; an edge that falls on a row's border
                    // leaves both rows sharp.
                    const int edge = 6 * band * square * scale;
                    edges += edge > 5 * y && edge < 5 * y + 5;
                }
                EXPECT_EQ(edges, 1) << "row " << y;
                for (int x = 0; x < shown.width; ++x) {
                    const auto colour = pixel(shown, x, y);
                    // Red and green are equal in the yellow, at 0xFF, and in the blue, at 0, so a
                    // true mixture keeps them equal and strictly between the two.
                    EXPECT_TRUE(colour[0] == colour[1] && colour[0] > 0 && colour[0] < 0xFF)
                        << x << "," << y;
                    // Within one square each pixel must equal its left neighbour. Skipping the
                    // first column of each square also keeps x - 1 from going below 0.
                    if (x % (square * scale) != 0) {
                        EXPECT_EQ(colour, pixel(shown, x - 1, y)) << x << "," << y;
                    }
                }
            }
            EXPECT_LE(blurred_rows, bands - 1);
            // Each band must have at least one sharp row, so no source row may vanish into blur
            // even when the squares are a single pixel.
            EXPECT_EQ(std::count(band_shown.begin(), band_shown.end(), false), 0);
        }
}

}  // namespace
}  // namespace orva
