#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "cast_recorder.hpp"
#include "video_recorder.hpp"
#include "wav_recorder.hpp"

namespace orva {

// The recordings a replay is asked for; each is optional.
struct RecordingRequest {
    std::optional<std::filesystem::path> wav;
    std::optional<std::filesystem::path> video;
    std::optional<std::filesystem::path> cast;
    int video_scale = 1;
    std::filesystem::path font = kDefaultUnifontPath;
};

// The recorders of one run, their files created (under temporary names) before it starts.
class Recordings {
  public:
    // Throws OutputError for a file that cannot be made, std::runtime_error for a missing font.
    Recordings(const RecordingRequest& request, Micros utc_start);

    std::vector<std::reference_wrapper<RunRecorder>> recorders();

  private:
    std::optional<WavRecorder> wav_;
    std::optional<VideoRecorder> video_;
    std::optional<CastRecorder> cast_;
};

}  // namespace orva
