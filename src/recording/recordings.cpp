/*
 * Turns a recording request into the recorders of one run. The constructor checks what this
 * program can do, reads the descriptions, previews the run where a timeline is needed, and then
 * makes each recorder asked for. recorders() hands out references into this object, so it must
 * outlive whatever holds them.
 */
#include "recording/recordings.hpp"

#include <stdexcept>

#include "platform/sound/speech.hpp"

namespace orva {

bool speaks_descriptions(const RecordingRequest& request) {
    // Descriptions asked for with neither a video nor a spoken WAV stay text only and need no
    // synthesiser.
    return request.descriptions && (request.video || request.wav_spoken);
}

Recordings::Recordings(const RecordingRequest& request, const RunPlan& plan,
                       const VideoRecorderMaker& make_video) {
    if (request.video && !make_video)
        throw std::runtime_error("this program cannot record a video");
    const bool spoken = speaks_descriptions(request);
    // Checked before the preview and before any recorder is made, so a missing synthesiser costs
    // no tour run.
    if (spoken && !find_speech_program()) throw std::runtime_error(speech_program_missing_text());
    if (request.descriptions)
        descriptions_.emplace(read_pause_descriptions(plan.folders).translated(*request.words));
    std::optional<RunTimeline> timeline;
    // The preview runs the whole tour, so a plain WAV, cast or captions alone go without it.
    if (request.video || spoken) timeline = preview_run(plan);
    if (spoken)
        spoken_.emplace(
            *timeline, *descriptions_,
            [voice = speech_voice_for(request.words->language())](std::string_view text) {
                return synthesize_speech(text, Soundtrack::kSampleRate, voice);
            });
    if (request.video) video_ = make_video(request, *timeline, spoken_ ? &*spoken_ : nullptr);
    // With a described video but no wav_spoken, spoken_ is set and the WAV still gets null, so its
    // sound stays plain.
    if (request.wav)
        wav_.emplace(*request.wav, request.wav_spoken && spoken_ ? &*spoken_ : nullptr,
                     *request.words);
    if (request.cast) cast_.emplace(*request.cast, plan.utc_start, *request.words);
    if (request.captions) captions_.emplace(*request.captions, *request.words);
    if (request.descriptions) descriptions_track_.emplace(*request.descriptions, *descriptions_);
}

std::vector<std::reference_wrapper<RunRecorder>> Recordings::recorders() {
    std::vector<std::reference_wrapper<RunRecorder>> all;
    if (wav_) all.emplace_back(*wav_);
    if (video_) all.emplace_back(*video_);
    if (cast_) all.emplace_back(*cast_);
    if (captions_) all.emplace_back(*captions_);
    if (descriptions_track_) all.emplace_back(*descriptions_track_);
    return all;
}

}  // namespace orva
