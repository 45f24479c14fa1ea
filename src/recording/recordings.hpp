#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "console/message_catalogue.hpp"
#include "console/pixel_shape.hpp"
#include "recording/captions_recorder.hpp"
#include "recording/cast_recorder.hpp"
#include "recording/described_sound.hpp"
#include "recording/descriptions_recorder.hpp"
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
    // A WebVTT track of the pauses' descriptions; with a video, the video gets a second sound
    // track with them spoken.
    std::optional<std::filesystem::path> descriptions;
    bool wav_spoken = false;  // the WAV with the descriptions spoken in it
    int video_scale = 1;
    PixelShape video_shape = PixelShape::kExact;
    std::filesystem::path font = kDefaultUnifontPath;
    // The captions' and descriptions' words (which must outlive the recordings).
    const MessageCatalogue* words = &english_catalogue();
};

// Makes the video recorder of a request, given the run's timeline and, when the video is to have
// a described sound track, the speech to mix into it; the video libraries are linked only into
// the programs that pass one.
using VideoRecorderMaker = std::function<std::unique_ptr<RunRecorder>(
    const RecordingRequest&, const RunTimeline&, const DescribedSound*)>;

// Whether the request asks for the descriptions to be spoken (and so for espeak-ng).
bool speaks_descriptions(const RecordingRequest& request);

// The recorders of one run, their files created (under temporary names) before it starts.
class Recordings {
  public:
    // Throws OutputError for a file that cannot be made, std::runtime_error for a missing font,
    // descriptions file or speech synthesiser, or a video asked of a program without
    // `make_video`. A video or spoken descriptions first run the plan once to learn its timeline.
    Recordings(const RecordingRequest& request, const RunPlan& plan,
               const VideoRecorderMaker& make_video = {});

    std::vector<std::reference_wrapper<RunRecorder>> recorders();

    // How many spoken descriptions had to be cut short to keep clear of the tones.
    std::size_t descriptions_cut_short() const { return spoken_ ? spoken_->cut_short() : 0; }
    std::size_t descriptions_spoken() const { return spoken_ ? spoken_->placed().size() : 0; }

  private:
    // First, as the recorders that mix them in refer to them.
    std::optional<PauseDescriptions> descriptions_;
    std::optional<DescribedSound> spoken_;
    std::optional<WavRecorder> wav_;
    std::unique_ptr<RunRecorder> video_;
    std::optional<CastRecorder> cast_;
    std::optional<CaptionsRecorder> captions_;
    std::optional<DescriptionsRecorder> descriptions_track_;
};

}  // namespace orva
