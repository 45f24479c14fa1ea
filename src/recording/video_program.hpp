#pragma once

namespace orva {

// The replay's program that records videos: the replay with FFmpeg's libraries linked, which the
// replay itself leaves out so that it starts fast.
inline constexpr const char* kVideoProgramName = "orvademo-replay-video";

// Runs the video program in place of this one with the same arguments, found beside this
// program (in the build) or where it is installed. Returns only when that fails, having said why
// on stderr, with the exit status for it.
int hand_over_to_video_program(char** argv);

}  // namespace orva
