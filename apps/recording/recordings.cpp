/*
 * Makes a recorder for each output the request names and lends them out as one list.
 */
#include "recordings.hpp"

namespace orva {

// If a later step throws, the recorders already made are destroyed unfinished and leave no file.
Recordings::Recordings(const RecordingRequest& request, Micros utc_start) {
    if (request.video) {
        const auto format = video_format_for(*request.video);
        if (!format)
            throw OutputError("cannot write " + request.video->string() +
                              ": a video file's name ends in .mp4 or .webm");
        video_.emplace(*request.video, VideoSettings{*format, request.video_scale},
                       load_unifont_cp437(request.font));
    }
    if (request.wav) wav_.emplace(*request.wav);
    if (request.cast) cast_.emplace(*request.cast, utc_start);
}

// The references point into this object, which must outlive their use.
std::vector<std::reference_wrapper<RunRecorder>> Recordings::recorders() {
    std::vector<std::reference_wrapper<RunRecorder>> all;
    if (wav_) all.emplace_back(*wav_);
    if (video_) all.emplace_back(*video_);
    if (cast_) all.emplace_back(*cast_);
    return all;
}

}  // namespace orva
