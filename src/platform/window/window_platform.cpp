#include "platform/window/window_platform.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <utility>

#include "console/blink_phase.hpp"
#include "console/cga_colours.hpp"
#include "console/keys.hpp"
#include "console/text_columns.hpp"
#include "platform/host_clock.hpp"
#include "platform/sound/sdl_audio.hpp"
#include "platform/stderr_silenced.hpp"
#include "platform/window/full_screen.hpp"

namespace orva {
namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 400;
constexpr int kStatusHeight = 16;  // one row of glyphs
constexpr int kPictureHeight = kScreenHeight + kStatusHeight;
constexpr std::uint8_t kStatusAttribute = make_attribute(colour::kLightGrey, colour::kBlack, false);

// The destroying function is part of the type, so a handle is no larger than a bare pointer;
// unique_ptr doesn't call it for a null handle.
template <auto destroy, typename T>
struct SdlDeleter {
    void operator()(T* handle) const { destroy(handle); }
};
using WindowHandle = std::unique_ptr<SDL_Window, SdlDeleter<SDL_DestroyWindow, SDL_Window>>;
using RendererHandle = std::unique_ptr<SDL_Renderer, SdlDeleter<SDL_DestroyRenderer, SDL_Renderer>>;
using TextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter<SDL_DestroyTexture, SDL_Texture>>;

// Why SDL found no display to open a window on: none named, or the one named is not there.
std::string no_display_reason() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool named_x11 = x11 && *x11, named_wayland = wayland && *wayland;
    if (!named_x11 && !named_wayland)
        return "no display for a window (DISPLAY and WAYLAND_DISPLAY are not set)";
    // SDL fell back past the drivers that could not connect; ask the named ones for their reason.
    std::string reason;
    for (const auto& [driver, name] : {std::pair{"wayland", wayland}, {"x11", x11}}) {
        if (!name || !*name) continue;
        if (SDL_VideoInit(driver) == 0) {
            SDL_VideoQuit();
            continue;
        }
        if (!reason.empty()) reason += "; ";
        reason += std::string(driver == std::string_view("x11") ? "DISPLAY=" : "WAYLAND_DISPLAY=");
        reason += std::string(name) + " cannot be opened: " + SDL_GetError();
    }
    if (reason.empty()) reason = "no video driver could use it";
    return "no display for a window (" + reason + ")";
}

// The video subsystem for as long as the window lives.
struct VideoSubsystem {
    VideoSubsystem() {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        const StderrSilenced quiet;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(std::string("no display for a window (") + SDL_GetError() +
                                     ")");
        // With no display SDL falls back to drawing nowhere; only a test asks for that by name.
        const std::string driver = SDL_GetCurrentVideoDriver();
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if ((driver == "offscreen" || driver == "dummy") && (!asked || driver != asked)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw std::runtime_error(no_display_reason());
        }
    }
    ~VideoSubsystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;
};

// The PC's key for a key that types no text, or nothing.
std::optional<std::string> key_of(const SDL_Keysym& key) {
    const bool alt = (key.mod & KMOD_ALT) != 0;
    // SDL's letter codes run in order, so the offset gives the letter: SDLK_c is 2 past SDLK_a and
    // becomes 'c'.
    if (alt && key.sym >= SDLK_a && key.sym <= SDLK_z)
        return alt_key(static_cast<char>('a' + (key.sym - SDLK_a)));
    if (key.sym >= SDLK_F1 && key.sym <= SDLK_F12) return function_key(key.sym - SDLK_F1 + 1);
    switch (key.sym) {
        case SDLK_ESCAPE:
            return std::string(1, kEscKey);
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return std::string(1, kEnterKey);
        case SDLK_BACKSPACE:
            return std::string(1, '\b');
        case SDLK_TAB:
            return std::string(1, '\t');
        case SDLK_UP:
            return extended_key(scan::kUp);
        case SDLK_DOWN:
            return extended_key(scan::kDown);
        case SDLK_LEFT:
            return extended_key(scan::kLeft);
        case SDLK_RIGHT:
            return extended_key(scan::kRight);
        case SDLK_PAGEUP:
            return extended_key(scan::kPageUp);
        case SDLK_PAGEDOWN:
            return extended_key(scan::kPageDown);
        case SDLK_HOME:
            return extended_key(scan::kHome);
        case SDLK_END:
            return extended_key(scan::kEnd);
        case SDLK_INSERT:
            return extended_key(scan::kInsert);
        case SDLK_DELETE:
            return extended_key(scan::kDelete);
        // Letters, digits and signs end here and are queued from their SDL_TEXTINPUT event
        // instead, which already takes the layout and Shift into account; queuing them here too
        // would double them.
        default:
            return std::nullopt;
    }
}

}  // namespace

struct WindowPlatform::State {
    State(WindowOptions given, HostDevicePlatform::Shared& device)
        : options(std::move(given)), shared(device) {
        const int scale = options.scale > 0 ? options.scale : 2;
        const bool sized = options.width > 0 && options.height > 0;
        window.reset(SDL_CreateWindow("orvademo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      sized ? options.width : kScreenWidth * scale,
                                      sized ? options.height : shown_height(scale),
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (!window) throw std::runtime_error(std::string("no window (") + SDL_GetError() + ")");
        renderer.reset(SDL_CreateRenderer(window.get(), -1, 0));
        if (!renderer)
            throw std::runtime_error(std::string("no renderer (") + SDL_GetError() + ")");
        picture.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGB24,
                                        SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kPictureHeight));
        if (!picture) throw std::runtime_error(std::string("no texture (") + SDL_GetError() + ")");
        SDL_SetTextureScaleMode(picture.get(), SDL_ScaleModeNearest);
        SDL_StartTextInput();
        if (options.sound) shared.open_audio();
        show_changes();
    }

    // The window's picture brought up to date and shown, once, if anything in it changed: the
    // page, the status, the blink's phase, the window's size. Called before every wait, so that a
    // key's new screen and status go out in one frame, and nothing is drawn while nothing changes.
    void show_changes() {
        if (blinking && blink_visible_at(monotonic_micros()) != shown_phase) picture_stale = true;
        if (picture_stale) {
            paint_picture(blink_visible_at(monotonic_micros()));
            frame_stale = true;
        }
        if (!frame_stale) return;
        draw();
    }

    bool blink_visible_at(Micros now) const {
        if (forced_phase) return *forced_phase;
        if (!options.blink) return true;
        return orva::blink_visible_at(now);
    }

    void paint_picture(bool visible) {
        shown_phase = visible;
        picture_stale = false;
        std::vector<std::uint8_t> pixels = options.painter(page, visible);
        // The status row: the painter's first row of glyphs, of a page that holds the text.
        std::array<std::uint8_t, kPageShownBytes> status_page{};
        for (int column = 1; column <= kColumns; ++column) {
            const auto at = cell_offset(1, column);
            const auto index = static_cast<std::size_t>(column - 1);
            status_page[at] =
                static_cast<std::uint8_t>(index < status.size() ? status[index] : ' ');
            status_page[at + 1] = kStatusAttribute;
        }
        const std::vector<std::uint8_t> status_pixels = options.painter(status_page, true);
        pixels.insert(pixels.end(), status_pixels.begin(),
                      status_pixels.begin() + 3 * kScreenWidth * kStatusHeight);
        SDL_UpdateTexture(picture.get(), nullptr, pixels.data(), 3 * kScreenWidth);
        picture_pixels = std::move(pixels);
        stretched_scale = 0;  // the monitor's picture is made again when next drawn
    }

    // The picture's height on the display at a scale, in the monitor's shape or not.
    int shown_height(int scale) const {
        // Multiplies before dividing so that only the final result is rounded down: with pixels
        // 6/5 as high as wide, scale 2 gives 416 * 2 * 6 / 5 = 998.
        return options.shape == PixelShape::kMonitor
                   ? kPictureHeight * scale * kMonitorPixelHeight / kMonitorPixelWidth
                   : kPictureHeight * scale;
    }

    // Where the picture goes in the drawable: the largest whole multiple that fits, centred; in a
    // drawable too small for even one, the picture at once its size made smaller to fit, in its
    // own shape (`scale` 0).
    SDL_Rect placement(int& scale) const {
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer.get(), &width, &height);
        scale = 1;
        int shown_width = kScreenWidth, shown = shown_height(1);
        if (shown_width > width || shown > height) {
            scale = 0;
            // The larger side that keeps the shape: whole pixels, rounded down.
            if (static_cast<long>(width) * shown <= static_cast<long>(height) * shown_width) {
                shown =
                    std::max(1, static_cast<int>(static_cast<long>(width) * shown / shown_width));
                shown_width = std::max(1, width);
            } else {
                shown_width =
                    std::max(1, static_cast<int>(static_cast<long>(height) * shown_width / shown));
                shown = std::max(1, height);
            }
        } else {
            while (kScreenWidth * (scale + 1) <= width && shown_height(scale + 1) <= height)
                ++scale;
            shown_width = kScreenWidth * scale;
            shown = shown_height(scale);
        }
        return {(width - shown_width) / 2, (height - shown) / 2, shown_width, shown};
    }

    void draw(bool shown = true) {
        frame_stale = false;
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer.get());
        int scale = 1;
        const SDL_Rect to = placement(scale);
        // Shrunk, every row of the picture still counts: blended, as the page shrinks it.
        SDL_Texture* texture = picture.get();
        if (options.shape == PixelShape::kMonitor) {
            stretched_for(std::max(scale, 1));
            texture = stretched.get();
        }
        SDL_SetTextureScaleMode(texture, scale == 0 ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        SDL_RenderCopy(renderer.get(), texture, nullptr, &to);
        if (!shown) return;
        SDL_RenderPresent(renderer.get());
        ++frames;
    }

    // The monitor's shape at a scale: whole multiples first, then the rows stretched once by
    // area, so that no edge is softened over more than one row, exactly as the pictures are.
    void stretched_for(int scale) {
        // The stretched texture is kept until the scale changes or paint_picture sets
        // stretched_scale to 0, which no real scale equals since they start at 1.
        if (stretched && stretched_scale == scale) return;
        const std::vector<std::uint8_t> pixels =
            options.stretcher(picture_pixels, kScreenWidth, kPictureHeight, scale);
        stretched.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGB24,
                                          SDL_TEXTUREACCESS_STATIC, kScreenWidth * scale,
                                          shown_height(scale)));
        SDL_UpdateTexture(stretched.get(), nullptr, pixels.data(), 3 * kScreenWidth * scale);
        stretched_scale = scale;
    }

    // The next moment the window has something to do by itself: a blink, the sound device's
    // closing.
    std::optional<Micros> own_deadline(Micros now) const {
        std::optional<Micros> deadline;
        if (blinking && !forced_phase) deadline = next_blink_change(now);
        return shared.sooner_of(deadline);
    }

    // Shows what changed, then waits for an event until `deadline` (or for ever), and handles
    // every event there is.
    void take_events(std::optional<Micros> deadline) {
        show_changes();
        const Micros now = monotonic_micros();
        if (shared.audio) shared.audio->close_if_silent(now);
        if (const auto own = own_deadline(now))
            deadline = deadline ? std::min(*deadline, *own) : *own;
        SDL_Event event;
        int got = 0;
        if (deadline) {
            const Micros wait = std::max<Micros>(0, *deadline - now);
            got = SDL_WaitEventTimeout(&event, static_cast<int>((wait + 999) / 1000));
        } else {
            got = SDL_WaitEvent(&event);
        }
        while (got) {
            handle(event);
            got = SDL_PollEvent(&event);
        }
        // A key's new screen is on its way: it and this go out together.
        if (shared.keys.empty()) show_changes();
    }

    void handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                throw WindowClosed{};
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                    frame_stale = true;
                break;
            case SDL_KEYDOWN: {
                const SDL_Keysym& key = event.key.keysym;
                if ((key.mod & KMOD_CTRL) && key.sym == SDLK_c) throw WindowClosed{};
                if ((key.mod & KMOD_ALT) && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER)) {
                    toggle_full_screen();
                    break;
                }
                if (const auto pc_key = key_of(key)) {
                    shared.keys.push_back(*pc_key);
                    // Alt with a letter may still type the letter as text.
                    skip_text = (key.mod & KMOD_ALT) != 0;
                }
                break;
            }
            case SDL_TEXTINPUT: {
                if (std::exchange(skip_text, false)) break;
                // Printable ASCII only: the PC's keyboard has nothing else.
                for (const char* c = event.text.text; *c; ++c)
                    if (*c >= ' ' && *c < 127) shared.keys.emplace_back(1, *c);
                break;
            }
            default:
                break;
        }
    }

    void toggle_full_screen() {
        full_screen.toggle(window.get());
        frame_stale = true;
    }

    WindowOptions options;
    HostDevicePlatform::Shared& shared;
    VideoSubsystem video;
    WindowHandle window;
    FullScreen full_screen;
    RendererHandle renderer;
    TextureHandle picture;
    std::vector<std::uint8_t> picture_pixels;
    TextureHandle stretched;
    int stretched_scale = 0;
    std::array<std::uint8_t, kPageShownBytes> page{};
    std::string status;
    bool blinking = false;  // blinking cells are shown, and blink
    bool shown_phase = true;
    bool picture_stale = true;  // the page or the status changed since the picture was painted
    bool frame_stale = true;    // the window shows something else than it should
    std::uint64_t frames = 0;
    std::optional<bool> forced_phase;
    bool skip_text = false;
};

WindowPlatform::WindowPlatform(WindowOptions options)
    : HostDevicePlatform(options.files, options.muted),
      state_(std::make_unique<State>(std::move(options), shared())) {}

WindowPlatform::~WindowPlatform() {
    // Runs before state_ is destroyed, so the video subsystem is still up.
    SDL_StopTextInput();
}

void WindowPlatform::present(std::span<const std::uint8_t, kPageShownBytes> page0,
                             const CursorState&) {
    State& s = *state_;
    if (std::equal(page0.begin(), page0.end(), s.page.begin())) return;
    std::copy(page0.begin(), page0.end(), s.page.begin());
    s.blinking = s.options.blink && has_blinking_cells(page0);
    s.picture_stale = true;
}

void WindowPlatform::take_input(std::optional<Micros> deadline) {
    state_->take_events(deadline);
}

void WindowPlatform::take_pending_input() {
    state_->take_events(monotonic_micros());
}

void WindowPlatform::show_print_notice(const std::string& notice) {
    set_status(notice);
}

void WindowPlatform::set_status(std::string text) {
    State& s = *state_;
    // Drawn in the PC's glyphs, a cell a column.
    std::string cells = utf8_to_cp437(text);
    if (cells == s.status) return;
    s.status = std::move(cells);
    s.picture_stale = true;
}

std::vector<std::uint8_t> WindowPlatform::pixels(bool blink_visible, int& width, int& height) {
    State& s = *state_;
    s.forced_phase = blink_visible;
    s.paint_picture(blink_visible);
    // Read before the picture is shown: after that the renderer's pixels are undefined.
    s.draw(false);
    SDL_GetRendererOutputSize(s.renderer.get(), &width, &height);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(3 * width * height));
    SDL_RenderReadPixels(s.renderer.get(), nullptr, SDL_PIXELFORMAT_RGB24, pixels.data(),
                         3 * width);
    SDL_RenderPresent(s.renderer.get());
    s.forced_phase.reset();
    // The window shows that phase now, which may not be the one of the time.
    s.picture_stale = true;
    return pixels;
}

std::uint64_t WindowPlatform::frames_shown() const {
    return state_->frames;
}

}  // namespace orva
