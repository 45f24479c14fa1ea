#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "console/message_catalogue.hpp"
#include "console/pixel_shape.hpp"
#include "console/platform.hpp"

namespace orva {

enum class VideoFormat {
    kMp4,   // H.264 and AAC
    kWebm,  // VP9 and Opus
};

// The format a video file's name asks for by its extension (.mp4 or .webm, any letter case).
std::optional<VideoFormat> video_format_for(const std::filesystem::path& path);

inline constexpr int kVideoFramesPerSecond = 30;
inline constexpr int kLargestVideoScale = 4;

// Frame n of the video covers n / 30 s to (n + 1) / 30 s and shows the screen as it stood in
// its middle.
constexpr Micros video_frame_time(std::int64_t frame) {
    return (2 * frame + 1) * 1'000'000 / (2 * kVideoFramesPerSecond);
}
// The frame is taken before `time`: its middle lies before it.
constexpr bool video_frame_before(std::int64_t frame, Micros time) {
    return (2 * frame + 1) * 1'000'000 < time * 2 * kVideoFramesPerSecond;
}
// Blinking cells show their foreground in the first half of every 16 frames: 1.875 blinks a
// second, the PC's 16 vertical retraces on and 16 off at 60 Hz.
constexpr bool video_blink_shows(std::int64_t frame) {
    return frame % 16 < 8;
}
// How many frames a run of this length takes: those whose middle comes before its end, at
// least 1, so that the video's length is the run's within half a frame.
constexpr std::int64_t video_frame_count(Micros length) {
    std::int64_t count = 0;
    const std::int64_t estimate = length * kVideoFramesPerSecond / 1'000'000;
    for (count = estimate > 1 ? estimate - 1 : 0; video_frame_before(count, length);) ++count;
    return std::max<std::int64_t>(1, count);
}

struct VideoSettings {
    VideoFormat format = VideoFormat::kMp4;
    int scale = 1;                          // 1..kLargestVideoScale times 640 x 400
    PixelShape shape = PixelShape::kExact;  // kMonitor: shown at 4:3
    // The captions' words (which must outlive the recorder).
    const MessageCatalogue* words = &english_catalogue();
};

}  // namespace orva
