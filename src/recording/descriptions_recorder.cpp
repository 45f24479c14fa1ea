#include "recording/descriptions_recorder.hpp"

#include "recording/captions_recorder.hpp"

namespace orva {

std::string descriptions_webvtt(std::span<const PauseSpan> pauses,
                                const PauseDescriptions& descriptions) {
    std::string out = "WEBVTT\n";
    for (const PauseSpan& pause : pauses) {
        const auto text = descriptions.find(pause.label);
        if (!text) continue;
        // A cue lasts at least a millisecond, as the times are written to the millisecond.
        const Micros end = std::max(pause.end, pause.start + 1000);
        out += '\n';
        out += pause.label;  // the cue's identifier: labels are visible ASCII, never "-->"
        out += '\n';
        out += webvtt_time(pause.start);
        out += " --> ";
        out += webvtt_time(end);
        out += '\n';
        out += webvtt_payload(*text);
        out += '\n';
    }
    return out;
}

DescriptionsRecorder::DescriptionsRecorder(const std::filesystem::path& path,
                                           const PauseDescriptions& descriptions)
    : file_(path), descriptions_(descriptions) {}

void DescriptionsRecorder::finish(Micros end) {
    pauses_.finish(end);
    file_.write(descriptions_webvtt(pauses_.spans(), descriptions_));
    file_.commit();
}

}  // namespace orva
