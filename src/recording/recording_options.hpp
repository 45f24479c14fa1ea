#pragma once

#include <CLI/CLI.hpp>

#include "console/platform.hpp"
#include "recording/recordings.hpp"

namespace orva {

// What the replay's recording options ask for.
struct RecordingOptions {
    RecordingRequest request;
    double pause_seconds = 0.5;

    Micros pause() const { return static_cast<Micros>(pause_seconds * 1e6 + 0.5); }
};

// --wav, --video, --scale, --aspect, --cast, --captions, --descriptions, --wav-spoken and
// --pause.
void add_recording_options(CLI::App& app, RecordingOptions& options);

// Why the recordings asked for cannot hold a run whose `waited_keys` keys each come after the
// pause (the run lasts at least that long), or empty when they can.
std::string recording_length_problem(const RecordingOptions& options, std::size_t waited_keys);

}  // namespace orva
