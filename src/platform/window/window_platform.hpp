#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/file_lookup.hpp"
#include "console/pixel_shape.hpp"
#include "console/platform.hpp"
#include "platform/host_device/host_device_platform.hpp"

namespace orva {

// The window was closed (or Ctrl-C typed in it): the program ends.
struct WindowClosed {};

// The screen as pixels: 640 x 400 RGB, three bytes a pixel, row by row, the blinking cells in the
// given phase. The program's own picture maker draws it, so that the window shows exactly what
// its pictures show.
using ScreenPainter = std::function<std::vector<std::uint8_t>(
    std::span<const std::uint8_t, kPageShownBytes> page, bool blink_visible)>;

// The picture (RGB, `width` x `height`) at a whole scale in the monitor's shape: each row drawn
// `scale` times, then stretched to 6/5 of its height, as the program's 4:3 pictures are.
using MonitorStretcher = std::function<std::vector<std::uint8_t>(
    const std::vector<std::uint8_t>& picture, int width, int height, int scale)>;

struct WindowOptions {
    ScreenPainter painter;
    MonitorStretcher stretcher;  // for PixelShape::kMonitor
    PixelShape shape = PixelShape::kExact;
    bool blink = true;  // false: blinking cells are shown steadily in their visible phase
    bool sound = true;
    bool muted = false;
    FileFolders files;  // where the file of a "PRINT file" command is found
    int scale = 0;      // the window's first size in PC pixels' multiples (0: twice)
    int width = 0;      // or its first size in pixels, when both are given
    int height = 0;
};

// The console in a desktop window (SDL2): page 0 drawn by the painter, scaled by whole numbers
// (or to the monitor's shape) in the window's drawable pixels, letterboxed in black, with a status
// row under it; the blinking cells at the PC's 1.875 Hz; the PC's keys from the keyboard; the
// speaker on the sound device; Alt+Enter toggles full screen. Throws std::runtime_error with SDL's
// reason when no window can be opened.
class WindowPlatform final : public HostDevicePlatform {
  public:
    explicit WindowPlatform(WindowOptions options);
    ~WindowPlatform() override;
    WindowPlatform(const WindowPlatform&) = delete;
    WindowPlatform& operator=(const WindowPlatform&) = delete;

    void present(std::span<const std::uint8_t, kPageShownBytes> page0,
                 const CursorState& cursor) override;
    // On the status row under the screen.
    void set_status(std::string text) override;

    // The window's pixels as last drawn (RGB), with the blinking cells in the given phase: for
    // tests and screenshots.
    std::vector<std::uint8_t> pixels(bool blink_visible, int& width, int& height);
    // How many frames the window has shown: one for each change of its picture.
    std::uint64_t frames_shown() const;

  private:
    void take_input(std::optional<Micros> deadline) override;
    void take_pending_input() override;
    // On the status row.
    void show_print_notice(const std::string& notice) override;

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace orva
