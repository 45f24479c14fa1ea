#include "recording/recordings.hpp"

#include <stdexcept>

namespace orva {

Recordings::Recordings(const RecordingRequest& request, const RunPlan& plan,
                       const VideoRecorderMaker& make_video) {
    if (request.video) {
        if (!make_video) throw std::runtime_error("this program cannot record a video");
        video_ = make_video(request, preview_run(plan));
    }
    if (request.wav) wav_.emplace(*request.wav);
    if (request.cast) cast_.emplace(*request.cast, plan.utc_start);
    if (request.captions) captions_.emplace(*request.captions);
}

std::vector<std::reference_wrapper<RunRecorder>> Recordings::recorders() {
    std::vector<std::reference_wrapper<RunRecorder>> all;
    if (wav_) all.emplace_back(*wav_);
    if (video_) all.emplace_back(*video_);
    if (cast_) all.emplace_back(*cast_);
    if (captions_) all.emplace_back(*captions_);
    return all;
}

}  // namespace orva
