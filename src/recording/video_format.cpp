/*
 * Picks the video format from the file name's extension, lower-cased first, so ".MP4" gives kMp4
 * and a name without an extension gives nullopt.
 */
#include "recording/video_format.hpp"

#include <cctype>
#include <string>

namespace orva {

std::optional<VideoFormat> video_format_for(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".mp4") return VideoFormat::kMp4;
    if (extension == ".webm") return VideoFormat::kWebm;
    return std::nullopt;
}

}  // namespace orva
