/*
 * Declares the replay's recording options on the command line and checks afterwards whether the
 * run they describe fits its WAV file. Declaring stores nothing but bindings: the values reach
 * `options` when the app parses its arguments. The length check therefore makes sense only after
 * parsing, once the number of keys the run waits for is known too.
 */
#include "recording/recording_options.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "command_line/command_line.hpp"
#include "recording/video_format.hpp"
#include "recording/wav_recorder.hpp"

namespace orva {

// CLI11 keeps references to the fields of `options` and writes them during parsing, so `options`
// must outlive that. The catalogue must as well: the --video check holds on to it and runs long
// after this function has returned.
void add_recording_options(CLI::App& app, RecordingOptions& options) {
    const MessageCatalogue& words = words_of(app);
    const auto tr = [&words](std::string_view english) { return std::string(words.tr(english)); };
    auto* wav = app.add_option("--wav", options.request.wav,
                               tr("Write the sound as a WAV file (48 kHz, 16-bit, mono)"))
                    ->type_name("FILE");
    auto* video =
        app.add_option("--video", options.request.video,
                       tr("Write a video with its sound: .mp4 (H.264, AAC) or .webm (VP9, Opus)"))
            ->type_name("FILE")
            ->check(
                [&words](const std::string& name) -> std::string {
                    // CLI11 takes an empty string as valid and any other as the error message.
                    return video_format_for(name)
                               ? ""
                               : std::string(words.tr("a video's name ends in .mp4 or .webm"));
                },
                "");
    // needs() makes the parse fail when --scale comes without --video. The range's own description
    // is blanked so that it does not appear beside the option in the help, whose text already
    // gives the limits.
    app.add_option("--scale", options.request.video_scale,
                   words.format("The video at N times 640 x 400 (1 to %s, default 1)",
                                {std::to_string(kLargestVideoScale)}))
        ->type_name("N")
        ->check(CLI::Range(1, kLargestVideoScale).description(""))
        ->needs(video);
    add_aspect_option(app, options.request.video_shape,
                      tr("The video's shape: exact (square pixels, the default) or 4:3 (the PC "
                         "monitor's: an .mp4's pixels marked 5:6, a .webm's frames 480 rows high)"))
        ->needs(video);
    app.add_option("--cast", options.request.cast,
                   tr("Write an asciicast v2 recording of an 80 x 25 terminal"))
        ->type_name("FILE");
    app.add_option("--captions", options.request.captions,
                   tr("Write the captions of the sounds as a WebVTT file (a video has them too)"))
        ->type_name("FILE");
    auto* descriptions =
        app.add_option(
               "--descriptions", options.request.descriptions,
               tr("Write the pauses' descriptions as a WebVTT track of kind descriptions; a "
                  "video gets a second sound track with them spoken (espeak-ng)"))
            ->type_name("FILE");
    app.add_flag("--wav-spoken", options.request.wav_spoken,
                 tr("Speak the descriptions in the WAV file too (espeak-ng)"))
        ->needs(wav)
        ->needs(descriptions);
    app.add_option("--pause", options.pause_seconds,
                   tr("Virtual seconds the program waits before each scripted key (default 0.5)"))
        ->type_name("SECONDS")
        ->check(seconds_between(0, 3600, words));
}

std::string recording_length_problem(const RecordingOptions& options, std::size_t waited_keys) {
    // A lower bound, as sounds and sleeps can only lengthen the run: 7200 keys at 0.5 s make at
    // least 3600 s, shown as 1.0 hours. A run of exactly the longest length passes, and without
    // --wav there is no limit to check.
    const double least_seconds = static_cast<double>(waited_keys) * options.pause_seconds;
    if (!options.request.wav || least_seconds <= longest_wav_seconds()) return {};
    char text[200];
    std::snprintf(text, sizeof text,
                  "--wav: %zu keys after a --pause of %g seconds make at least %.1f hours of "
                  "sound, and a WAV file holds at most %.1f hours",
                  waited_keys, options.pause_seconds, least_seconds / 3600,
                  longest_wav_seconds() / 3600);
    return text;
}

}  // namespace orva
