#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "console/pixel_shape.hpp"
#include "recording/captions_recorder.hpp"
#include "recording/cast_recorder.hpp"
#include "recording/run_timeline.hpp"
#include "recording/wav_recorder.hpp"
#include "render/unifont.hpp"

namespace orva {

// The recordings a replay is asked for; each is optional.
struct RecordingRequest {
    std::optional<std::filesystem::path> wav;
    std::optional<std::filesystem::path> video;
    std::optional<std::filesystem::path> cast;
    std::optional<std::filesystem::path> captions;
    int video_scale = 1;
    PixelShape video_shape = PixelShape::kExact;
    std::filesystem::path font = kDefaultUnifontPath;
};

// Makes the video recorder of a request, given the run's timeline; the video libraries are linked
// only into the programs that pass one.
using VideoRecorderMaker =
    std::function<std::unique_ptr<RunRecorder>(const RecordingRequest&, const RunTimeline&)>;

// The recorders of one run, their files created (under temporary names) before it starts.
class Recordings {
  public:
    // Throws OutputError for a file that cannot be made, std::runtime_error for a missing font
    // or a video asked of a program without `make_video`. A video first runs the plan once to
    // learn its timeline.
    Recordings(const RecordingRequest& request, const RunPlan& plan,
               const VideoRecorderMaker& make_video = {});

    std::vector<std::reference_wrapper<RunRecorder>> recorders();

  private:
    std::optional<WavRecorder> wav_;
    std::unique_ptr<RunRecorder> video_;
    std::optional<CastRecorder> cast_;
    std::optional<CaptionsRecorder> captions_;
};

}  // namespace orva
