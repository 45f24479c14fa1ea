/*
 * Turns the tones gathered during a run into one WebVTT file, all of it at the end: finish() has
 * sound_captions make captions of the tones, formats each as a cue, then writes and commits the
 * text.
 */
#include "recording/captions_recorder.hpp"

#include <cstdio>

namespace orva {

std::string webvtt_time(Micros at) {
    // Rounds before the split into fields, so that a carry reaches the seconds: 59,999,600 us
    // becomes 60,000 ms and prints as 00:01:00.000.
    const long long millis = (at + 500) / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%03lld", millis / 3'600'000,
                  millis / 60'000 % 60, millis / 1000 % 60, millis % 1000);
    return text;
}

std::string webvtt_payload(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '\n' || c == '\r') {
            // A blank line would end the cue early, so each line-break character becomes a space;
            // CR LF gives two.
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::string webvtt_text(std::span<const SoundCaption> captions) {
    std::string out = "WEBVTT\n";
    for (const SoundCaption& caption : captions) {
        out += '\n';
        out += webvtt_time(caption.start);
        out += " --> ";
        out += webvtt_time(caption.end);
        out += '\n';
        out += webvtt_payload(caption.text);
        out += '\n';
    }
    return out;
}

CaptionsRecorder::CaptionsRecorder(const std::filesystem::path& path, const MessageCatalogue& words)
    : file_(path), words_(words) {}

void CaptionsRecorder::finish(Micros) {
    file_.write(webvtt_text(sound_captions(tones_, words_)));
    file_.commit();
}

}  // namespace orva
