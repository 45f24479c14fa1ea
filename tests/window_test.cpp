// The desktop window on SDL's offscreen driver: its pixels are the image tool's picture of the
// same screen at each whole scale, in both blink phases, letterboxed and centred.
#include "platform/window/window_platform.hpp"

#include <gtest/gtest.h>
#include <link.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/blink_phase.hpp"
#include "render/png_render.hpp"
#include "render/unifont.hpp"
#include "tests/whole_tour.hpp"

namespace orva::testing {
namespace {

const Cp437Font& font() {
    static const Cp437Font loaded = load_unifont_cp437(kDefaultUnifontPath);
    return loaded;
}

std::vector<std::uint8_t> painted(std::span<const std::uint8_t, kPageShownBytes> page,
                                  bool visible) {
    ScreenPage shown{};
    if (visible) {
        std::copy(page.begin(), page.end(), shown.begin());
    } else {
        shown = blinked_out(page);
    }
    return render_screen(shown, font()).pixels;
}

// SDL's offscreen driver with its software renderer; without a GL library loaded, only what the
// window itself allocates is under the leak checker.
struct OffscreenDriver {
    OffscreenDriver() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_VIDEO_EGL_DRIVER", "none", 1);
    }
};

WindowOptions options_at(int scale, PixelShape shape = PixelShape::kExact) {
    static const OffscreenDriver driver;
    WindowOptions options;
    options.painter = painted;
    options.stretcher = [](const std::vector<std::uint8_t>& picture, int width, int height,
                           int by) {
        return stretch_to_monitor_shape(scale_picture({width, height, picture}, by)).pixels;
    };
    options.scale = scale;
    options.shape = shape;
    options.sound = false;
    return options;
}

// The screen's part of the window's pixels, from the top left corner of the picture.
RgbPicture screen_part(const std::vector<std::uint8_t>& pixels, int width, int left, int top,
                       int scale) {
    RgbPicture part;
    part.width = 640 * scale;
    part.height = 400 * scale;
    for (int y = 0; y < part.height; ++y) {
        const auto from = pixels.begin() + 3 * ((top + y) * width + left);
        part.pixels.insert(part.pixels.end(), from, from + 3 * part.width);
    }
    return part;
}

// The file names of the shared libraries this program has loaded: those it was linked with, and
// theirs.
std::vector<std::string> loaded_libraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* found) {
            const std::string path = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (!path.empty())
                static_cast<std::vector<std::string>*>(found)->push_back(
                    std::filesystem::path(path).filename().string());
            return 0;
        },
        &names);
    return names;
}

// This program links the window and not the terminal, as a window-only program would: the
// window's libraries bring no curses with them (what ldd of the program would list).
TEST(WindowLibraries, BringNoCursesWithoutTheTerminal) {
    std::vector<std::string> sdl, curses;
    for (const std::string& name : loaded_libraries()) {
        if (name.starts_with("libSDL2")) sdl.push_back(name);
        if (name.starts_with("libncurses") || name.starts_with("libtinfo")) curses.push_back(name);
    }
    // The list holds the window's own library, or it would prove nothing.
    EXPECT_FALSE(sdl.empty());
    EXPECT_EQ(curses, std::vector<std::string>{});
}

class WindowAtScale : public ::testing::TestWithParam<int> {};

TEST_P(WindowAtScale, ShowsEveryPauseAsTheImageToolDrawsIt) {
    {
        const int scale = GetParam();
        WindowPlatform window(options_at(scale));
        for (std::size_t pause = 1; pause <= kGuidedPath.size(); ++pause) {
            const Screen screen = guided_run().at_key(pause);
            window.present(screen.bytes, CursorState{});
            for (const bool visible : {true, false}) {
                if (!visible && !has_blinking_cells(screen.bytes)) continue;
                int width = 0, height = 0;
                const auto pixels = window.pixels(visible, width, height);
                ASSERT_EQ(width, 640 * scale);
                ASSERT_EQ(height, 416 * scale);
                const RgbPicture wanted =
                    scale_picture({640, 400, painted(screen.bytes, visible)}, scale);
                EXPECT_TRUE(screen_part(pixels, width, 0, 0, scale).pixels == wanted.pixels)
                    << "pause " << pause << " at scale " << scale
                    << (visible ? "" : ", blinked out");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, WindowAtScale, ::testing::Values(1, 2, 3));

// A status line goes under the screen in the image tool's glyphs.
TEST(Window, DrawsTheStatusUnderTheScreen) {
    WindowPlatform window(options_at(1));
    window.present(guided_run().at_key(1).bytes, CursorState{});
    window.set_status("pause 1 of 72");
    int width = 0, height = 0;
    const auto pixels = window.pixels(true, width, height);
    Screen status_page;
    const std::string text = "pause 1 of 72";
    for (int column = 1; column <= 80; ++column) {
        status_page.bytes[cell_offset(1, column)] = static_cast<std::uint8_t>(
            column <= static_cast<int>(text.size()) ? text[static_cast<std::size_t>(column - 1)]
                                                    : ' ');
        status_page.bytes[cell_offset(1, column) + 1] = 0x07;
    }
    const auto wanted = painted(status_page.bytes, true);
    const std::vector<std::uint8_t> row(pixels.begin() + 3 * 640 * 400, pixels.end());
    EXPECT_TRUE(row == std::vector<std::uint8_t>(wanted.begin(), wanted.begin() + 3 * 640 * 16));
}

}  // namespace
}  // namespace orva::testing

namespace orva::testing {
namespace {

// A page of white full blocks: the picture's bounds are where the window is not black.
struct Bounds {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Bounds lit_bounds(const std::vector<std::uint8_t>& pixels, int width, int height) {
    Bounds bounds;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (pixels[static_cast<std::size_t>(3 * (y * width + x))] > 128) {
                bounds.left = std::min(bounds.left, x);
                bounds.right = std::max(bounds.right, x + 1);
                bounds.top = std::min(bounds.top, y);
                bounds.bottom = std::max(bounds.bottom, y + 1);
            }
    return bounds;
}

Screen white_page() {
    Screen page;
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column) {
            page.bytes[cell_offset(row, column)] = 0xDB;  // full block
            page.bytes[cell_offset(row, column) + 1] = 0x0F;
        }
    return page;
}

// A window of no whole multiple shows the largest that fits, centred in black.
TEST(Window, LetterboxesTheLargestWholeScaleCentred) {
    WindowOptions options = options_at(0);
    options.width = 1500;
    options.height = 1000;
    WindowPlatform window(options);
    const Screen screen = guided_run().at_key(1);
    window.present(screen.bytes, CursorState{});
    int width = 0, height = 0;
    const auto pixels = window.pixels(true, width, height);
    ASSERT_EQ(width, 1500);
    const int left = (1500 - 1280) / 2, top = (1000 - 832) / 2;
    const RgbPicture wanted = scale_picture({640, 400, painted(screen.bytes, true)}, 2);
    EXPECT_TRUE(screen_part(pixels, width, left, top, 2).pixels == wanted.pixels);
    for (const int x : {0, left - 1, left + 1280, width - 1})
        for (const int y : {0, top - 1, height - 1})
            EXPECT_EQ(pixels[static_cast<std::size_t>(3 * (y * width + x))], 0) << x << "," << y;
}

// In the monitor's shape the window shows what `orvabsv png --aspect 4:3` draws of the screen.
TEST(Window, TheMonitorShapeIsTheImageToolsPicture) {
    for (int scale = 1; scale <= 2; ++scale) {
        WindowPlatform window(options_at(scale, PixelShape::kMonitor));
        for (const std::size_t pause : {1u, 19u, 68u}) {
            const Screen screen = guided_run().at_key(pause);
            window.present(screen.bytes, CursorState{});
            int width = 0, height = 0;
            const auto pixels = window.pixels(true, width, height);
            const RgbPicture wanted = stretch_to_monitor_shape(
                scale_picture({640, 400, painted(screen.bytes, true)}, scale));
            ASSERT_EQ(width, wanted.width);
            const std::vector<std::uint8_t> shown(
                pixels.begin(), pixels.begin() + static_cast<long>(wanted.pixels.size()));
            EXPECT_TRUE(shown == wanted.pixels) << "pause " << pause << " at scale " << scale;
        }
    }
}

// The monitor's shape: the screen's picture is 4:3 within a device pixel, at a whole width.
TEST(Window, TheMonitorShapeIsFourToThree) {
    for (const auto& [window_width, window_height] : {std::pair{1280, 1000}, {1400, 1100}}) {
        WindowOptions options = options_at(0, PixelShape::kMonitor);
        options.width = window_width;
        options.height = window_height;
        WindowPlatform window(options);
        window.present(white_page().bytes, CursorState{});
        int width = 0, height = 0;
        const auto pixels = window.pixels(true, width, height);
        const Bounds bounds = lit_bounds(pixels, width, height);
        const int shown_width = bounds.right - bounds.left;
        const int shown_height = bounds.bottom - bounds.top;
        EXPECT_EQ(shown_width, 1280);
        EXPECT_NEAR(shown_height, shown_width * 3.0 / 4.0, 1.0) << window_width;
    }
}

}  // namespace
}  // namespace orva::testing
