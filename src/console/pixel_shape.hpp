#pragma once

namespace orva {

// How the PC's 640 x 400 pixels are shown.
enum class PixelShape {
    kExact,    // each of the PC's pixels k x k device pixels, k whole
    kMonitor,  // the PC monitor's 4:3 picture: each pixel 1 : 1.2, sharp in both directions
};

// The monitor drew each pixel 6/5 as high as it is wide, so that 640 x 400 filled its 4:3.
inline constexpr int kMonitorPixelWidth = 5;
inline constexpr int kMonitorPixelHeight = 6;

}  // namespace orva
