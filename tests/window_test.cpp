// The desktop window on SDL's offscreen driver: its pixels are the image tool's picture of the
// same screen at each whole scale, in both blink phases, letterboxed and centred.
#include "platform/window/window_platform.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <link.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "console/attribute.hpp"
#include "console/blink_phase.hpp"
#include "console/cga_palette.hpp"
#include "console/cp437.hpp"
#include "front_ends/device_front_end.hpp"
#include "render/png_render.hpp"
#include "render/unifont.hpp"
#include "tests/whole_tour.hpp"
#include "viewer/viewer.hpp"

namespace orva::testing {
namespace {

// The static local is loaded on the first call and handed out by reference from then on, so the
// font file is read once however many pictures the tests paint.
const Cp437Font& font() {
    static const Cp437Font loaded = load_unifont_cp437(kDefaultUnifontPath);
    return loaded;
}

// Paints a page without a window. It has two uses: options_at() hands it to the window as its
// painter, and the tests call it for the picture they expect. A difference between the two
// therefore comes from what the window does after painting: scaling, placing or copying the
// pixels. The result holds three bytes a pixel, 640 by 400 pixels, row by row. With `visible`
// false the page first goes through blinked_out().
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
        // The last argument of 1 overwrites a value already in the environment, so a developer's
        // own SDL settings can't put the tests on a real display.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_VIDEO_EGL_DRIVER", "none", 1);
    }
};

// Options for a silent window that paints with the tests' own functions. A scale of 1 or more
// fixes the window's size; the tests that pass 0 set width and height themselves and let the
// window choose the scale.
WindowOptions options_at(int scale, PixelShape shape = PixelShape::kExact) {
    // A function-local static, so the environment is set on the first call, before a
    // WindowPlatform can be built from the returned options. Build windows in these tests through
    // options_at(), or SDL may start with another driver.
    static const OffscreenDriver driver;
    WindowOptions options;
    options.painter = painted;
    options.stretcher = [](const std::vector<std::uint8_t>& picture, int width, int height,
                           int by) {
        // Enlarges first and stretches second, the same order as the expected picture in
        // TheMonitorShapeIsTheImageToolsPicture. Keep the two in step, since the pixels are
        // compared exactly.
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
        // `width` is the window's, not the part's, as each row step must cross the margins too. At
        // width 1500, left 110 and top 84 the first row starts at byte 3 * (84 * 1500 + 110) =
        // 378330. The part must lie wholly inside the window, as nothing here checks the bounds.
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

// How the window's picture is laid over the page's cells: whole PC pixels at `scale`, and in
// the monitor's shape each row stretched to 6/5 of its height.
struct Layout {
    int scale = 1;
    bool monitor_shape = false;
};

std::string hex_rgb(const std::vector<std::uint8_t>& pixels, std::size_t at) {
    std::ostringstream out;
    out << std::hex << std::setfill('0');
    for (std::size_t i = 0; i < 3; ++i) out << std::setw(2) << int{pixels[at + i]};
    return out.str();
}

// A cell in the golden screens' terms: the glyph's code and character, and its colours.
std::string cell_text(std::uint8_t code, int foreground, int background) {
    std::ostringstream out;
    out << "glyph 0x" << std::hex << std::setw(2) << std::setfill('0') << int{code} << std::dec
        << " '" << (code == 0 ? " " : cp437_to_utf8(code)) << "' in " << foreground << " on "
        << background;
    return out.str();
}

// The palette number of a pixel's colour, or -1 for a colour the palette lacks.
int palette_number(const std::vector<std::uint8_t>& pixels, std::size_t at) {
    for (std::size_t number = 0; number < kCgaPalette.size(); ++number) {
        const Rgb& rgb = kCgaPalette[number];
        if (pixels[at] == rgb.red && pixels[at + 1] == rgb.green && pixels[at + 2] == rgb.blue)
            return static_cast<int>(number);
    }
    return -1;
}

// What a picture of whole PC pixels shows in a cell: the font's glyph and the two colours that
// draw it there (the glyph the page holds tried first, as many glyphs share a pattern).
std::string shown_cell(const RgbPicture& picture, int scale, int row, int column,
                       std::uint8_t expected_code) {
    std::array<int, kGlyphWidth * kGlyphHeight> colours{};
    for (int y = 0; y < kGlyphHeight; ++y)
        for (int x = 0; x < kGlyphWidth; ++x) {
            const int px = ((column - 1) * kGlyphWidth + x) * scale;
            const int py = ((row - 1) * kGlyphHeight + y) * scale;
            const auto at = static_cast<std::size_t>(3 * (py * picture.width + px));
            const int number = palette_number(picture.pixels, at);
            if (number < 0) return "a colour outside the palette, " + hex_rgb(picture.pixels, at);
            colours[static_cast<std::size_t>(y * kGlyphWidth + x)] = number;
        }
    if (std::all_of(colours.begin(), colours.end(), [&](int c) { return c == colours[0]; }))
        return "the cell in colour " + std::to_string(colours[0]) + " alone";
    const auto drawn_by = [&](int code, int& foreground, int& background) {
        foreground = background = -1;
        for (int y = 0; y < kGlyphHeight; ++y)
            for (int x = 0; x < kGlyphWidth; ++x) {
                const bool lit =
                    (font()[static_cast<std::size_t>(code)][static_cast<std::size_t>(y)] &
                     (0x80 >> x)) != 0;
                int& colour = lit ? foreground : background;
                const int seen = colours[static_cast<std::size_t>(y * kGlyphWidth + x)];
                if (colour < 0) colour = seen;
                if (colour != seen) return false;
            }
        return true;
    };
    int foreground = -1, background = -1;
    if (drawn_by(expected_code, foreground, background))
        return cell_text(expected_code, foreground, background);
    for (int code = 0; code < 256; ++code)
        if (drawn_by(code, foreground, background))
            return cell_text(static_cast<std::uint8_t>(code), foreground, background);
    return "a pattern no glyph of the font draws";
}

// Whether the window's picture of `page` is the image tool's (`wanted`, laid out alike); when not,
// the first pixel that differs, its cell, what the page holds there and what the window shows.
::testing::AssertionResult same_picture(const RgbPicture& seen, const RgbPicture& wanted,
                                        const Screen& page, Layout layout) {
    if (seen.width != wanted.width || seen.pixels.size() != wanted.pixels.size())
        return ::testing::AssertionFailure()
               << "the picture is " << seen.width << " pixels wide and " << seen.pixels.size() / 3
               << " pixels in all, the image tool's " << wanted.width << " and "
               << wanted.pixels.size() / 3;
    const auto differs =
        std::mismatch(seen.pixels.begin(), seen.pixels.end(), wanted.pixels.begin());
    if (differs.first == seen.pixels.end()) return ::testing::AssertionSuccess();
    const auto at = static_cast<std::size_t>(differs.first - seen.pixels.begin()) / 3 * 3;
    const int x = static_cast<int>(at / 3) % seen.width;
    const int y = static_cast<int>(at / 3) / seen.width;
    const int row_height = kGlyphHeight * layout.scale;
    const int row = 1 + (layout.monitor_shape ? y * 5 / (row_height * 6) : y / row_height);
    const int column = 1 + x / (kGlyphWidth * layout.scale);
    const std::uint8_t code = page.character(row, column);
    const std::uint8_t attribute = page.attribute(row, column);
    auto failure = ::testing::AssertionFailure();
    failure << "pixel " << x << "," << y << " is " << hex_rgb(seen.pixels, at) << ", not "
            << hex_rgb(wanted.pixels, at) << ": in the cell at row " << row << ", column " << column
            << " the page holds "
            << cell_text(code, foreground_of(attribute), background_of(attribute))
            << (blinks(attribute) ? ", blinking" : "");
    // A stretched row blends two rows of pixels: only whole PC pixels name a glyph.
    if (!layout.monitor_shape)
        failure << "; the window shows " << shown_cell(seen, layout.scale, row, column, code);
    return failure;
}

class WindowAtScale : public ::testing::TestWithParam<int> {};

TEST_P(WindowAtScale, ShowsEveryPauseAsTheImageToolDrawsIt) {
    {
        const int scale = GetParam();
        WindowPlatform window(options_at(scale));
        // A fault in the window shows at most pauses alike: the first in full, the rest counted.
        int differing = 0;
        std::string first;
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
                const auto same =
                    same_picture(screen_part(pixels, width, 0, 0, scale), wanted, screen, {scale});
                if (!same && differing++ == 0)
                    first = "pause " + std::to_string(pause) + (visible ? "" : ", blinked out") +
                            ": " + same.message();
            }
        }
        EXPECT_EQ(differing, 0) << "pictures differ from the image tool's at scale " << scale
                                << "; the first at " << first;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, WindowAtScale, ::testing::Values(1, 2, 3));

void press(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

void type(char character) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.text[0] = character;
    SDL_PushEvent(&event);
}

// The viewer's keys are the terminal's: F2 and F12 open the chapter list, whose digit jumps to
// the chapter's first pause (where ESC then ends the tour).
TEST(Window, F2AndF12OpenTheChapterList) {
    ScratchFolder folder("window_chapters");
    TourRun::write_lettered_images(folder.path());
    for (const auto& [opener, chapter] : {std::pair{SDLK_F2, 5}, std::pair{SDLK_F12, 7}}) {
        WindowPlatform window(options_at(1));
        press(opener);
        type(static_cast<char>('0' + chapter));
        press(SDLK_ESCAPE);
        // Closes the window should the tour still wait a while after those.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
        const SDL_TimerID closer = SDL_AddTimer(
            10'000,
            [](Uint32, void*) -> Uint32 {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
                return 0;
            },
            nullptr);
        DeviceFrontEnd front_end(window);
        ViewerOptions options;
        options.files = FileFolders{{folder.path()}, folder.path()};
        Viewer viewer(front_end, options);
        EXPECT_NO_THROW(viewer.run()) << "the tour did not end at ESC";
        EXPECT_EQ(viewer.pause(), first_step_of_chapter(chapter)) << "chapter " << chapter;
        SDL_RemoveTimer(closer);
        SDL_QuitSubSystem(SDL_INIT_TIMER);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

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
    const RgbPicture row{640, 16, {pixels.begin() + 3 * 640 * 400, pixels.end()}};
    EXPECT_TRUE(same_picture(row, {640, 16, {wanted.begin(), wanted.begin() + 3 * 640 * 16}},
                             status_page, {1}));
}

}  // namespace
}  // namespace orva::testing

namespace orva::testing {
namespace {

// A page of white full blocks: the picture's bounds are where the window is not black.
struct Bounds {
    // Starts inside out, so the first lit pixel sets all four sides. Right and bottom are one past
    // the last lit pixel, which makes right - left the width. If nothing is lit the width comes
    // out negative and the tests fail.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

// Looks at the first byte of each pixel only, which is enough for a white picture on black.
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
            // The block fills its cell and 0x0F is bright white on black, so the whole 640 by 400
            // picture is lit and its edges can be measured.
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
    EXPECT_TRUE(same_picture(screen_part(pixels, width, left, top, 2), wanted, screen, {2}));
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
            const RgbPicture shown{
                width,
                wanted.height,
                {pixels.begin(), pixels.begin() + static_cast<long>(wanted.pixels.size())}};
            EXPECT_TRUE(same_picture(shown, wanted, screen, {scale, true}))
                << "pause " << pause << " at scale " << scale;
        }
    }
}

// The monitor's shape: the screen's picture is 4:3 within a device pixel, at a whole width.
TEST(Window, TheMonitorShapeIsFourToThree) {
    // Both widths hold 640 twice but not three times, so both windows must show 1280 by about 960.
    // The second also has room to spare at the sides.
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

namespace orva::testing {
namespace {

// The guided path's first pause whose screen has (or has not) blinking cells.
Screen pause_where_blinking_is(bool shown) {
    for (std::size_t pause = 1; pause <= kGuidedPath.size(); ++pause) {
        const Screen screen = guided_run().at_key(pause);
        if (has_blinking_cells(screen.bytes) == shown) return screen;
    }
    ADD_FAILURE() << "no pause " << (shown ? "with" : "without") << " blinking cells";
    return {};
}

// The window at a key wait long enough for two turns of the blink.
void wait_through_two_blinks(WindowPlatform& window) {
    const Micros until = window.monotonic_now() + 600'000;
    while (window.monotonic_now() < until) window.wait_for_key_until(until);
}

// A key brings a new screen and a new status; the window shows both in one frame, and nothing
// more while they stand.
TEST(WindowFrames, OneFrameForEachChangeOfThePicture) {
    WindowPlatform window(options_at(1));
    window.wait_for_key_until(window.monotonic_now());
    const std::uint64_t at_start = window.frames_shown();
    const Screen first = pause_where_blinking_is(false);
    struct Step {
        const char* what;
        std::function<void()> act;
        std::uint64_t frames;
    };
    const Screen second = guided_run().at_key(2);
    const std::vector<Step> steps = {
        {"a new screen and status",
         [&] {
             window.set_status("pause 5 of 72");
             window.present(first.bytes, CursorState{});
         },
         1},
        {"the same screen again", [&] { window.present(first.bytes, CursorState{}); }, 0},
        {"the same status again", [&] { window.set_status("pause 5 of 72"); }, 0},
        {"only the status", [&] { window.set_status("pause 6 of 72"); }, 1},
        {"screen, status, screen",
         [&] {
             window.present(second.bytes, CursorState{});
             window.set_status("pause 7 of 72");
             window.present(first.bytes, CursorState{});
         },
         1},
    };
    std::uint64_t before = at_start;
    for (const Step& step : steps) {
        step.act();
        // The console polls for a key, then waits.
        EXPECT_TRUE(window.read_key().empty());
        wait_through_two_blinks(window);
        EXPECT_EQ(window.frames_shown() - before, step.frames) << step.what;
        before = window.frames_shown();
    }
}

// Blinking cells turn only while blinking is on; steady, nothing is drawn again for them.
TEST(WindowFrames, BlinkingCellsAreDrawnAgainOnlyWhileTheyBlink) {
    const Screen blinking = pause_where_blinking_is(true);
    for (const bool blink : {true, false}) {
        WindowOptions options = options_at(1);
        options.blink = blink;
        WindowPlatform window(options);
        window.present(blinking.bytes, CursorState{});
        window.wait_for_key_until(window.monotonic_now());
        const std::uint64_t before = window.frames_shown();
        wait_through_two_blinks(window);
        if (blink) {
            EXPECT_GE(window.frames_shown() - before, 2u);
        } else {
            EXPECT_EQ(window.frames_shown(), before);
            // Steady means in the phase it can be read in.
            int width = 0, height = 0;
            const auto pixels = window.pixels(true, width, height);
            EXPECT_TRUE(screen_part(pixels, width, 0, 0, 1).pixels ==
                        painted(blinking.bytes, true));
        }
    }
}

// A window smaller than the picture shows all of it made smaller, in its shape, centred; never
// a part of it.
TEST(Window, AWindowTooSmallShrinksThePicture) {
    struct Case {
        int width, height;
        PixelShape shape;
        int shown_width, shown_height;
    };
    for (const Case& c : {Case{320, 400, PixelShape::kExact, 320, 208},
                          Case{800, 208, PixelShape::kExact, 320, 208},
                          Case{500, 300, PixelShape::kExact, 461, 300},
                          Case{320, 600, PixelShape::kMonitor, 320, 249}}) {
        WindowOptions options = options_at(0, c.shape);
        options.width = c.width;
        options.height = c.height;
        WindowPlatform window(options);
        window.present(white_page().bytes, CursorState{});
        std::string blocks;
        for (int column = 0; column < 80; ++column) blocks += cp437_to_utf8(0xDB);
        window.set_status(blocks);
        int width = 0, height = 0;
        const auto pixels = window.pixels(true, width, height);
        ASSERT_EQ(width, c.width);
        const Bounds bounds = lit_bounds(pixels, width, height);
        EXPECT_NEAR(bounds.right - bounds.left, c.shown_width, 1) << c.width << "x" << c.height;
        EXPECT_NEAR(bounds.bottom - bounds.top, c.shown_height, 1) << c.width << "x" << c.height;
        EXPECT_NEAR(bounds.left, (c.width - c.shown_width) / 2, 1) << c.width << "x" << c.height;
        EXPECT_NEAR(bounds.top, (c.height - c.shown_height) / 2, 1) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace orva::testing
