/*
 * Replaces the running process with the video program through execv, trying the running program's
 * own folder first and then the folder reached from it by the configured relative path. Control
 * gets to the error message only when neither could be started.
 */
#include "recording/video_program.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "console/portable_files.hpp"
#include "console/printable_text.hpp"

namespace orva {

int hand_over_to_video_program(char** argv) {
    const std::filesystem::path self = program_file();
    const bool error = self.empty();
    const std::filesystem::path folder = self.parent_path();
    const std::filesystem::path candidates[] = {
        folder / kVideoProgramName,
        (folder / ORVA_VIDEO_PROGRAM_FROM_PROGRAM / kVideoProgramName).lexically_normal(),
    };
    // Stays ENOENT when no candidate is a regular file, which selects the "not installed" message
    // below.
    int reason = ENOENT;
    for (const std::filesystem::path& program : candidates) {
        std::error_code missing;
        if (error || !std::filesystem::is_regular_file(program, missing)) continue;
        ::execv(program.c_str(), argv);
        // Reached only if execv failed, as a successful call never returns; a later candidate's
        // failure replaces an earlier one's.
        reason = errno;
    }
    std::cerr << "orvademo-replay: cannot record a video: " << kVideoProgramName << " ("
              << printable_text(candidates[1].string()) << "): ";
    // The helper comes in a package of its own, with the video's libraries.
    if (reason == ENOENT)
        std::cerr << "not installed; the package orvademo-video has it\n";
    else
        std::cerr << std::strerror(reason) << "\n";
    return 1;
}

}  // namespace orva
