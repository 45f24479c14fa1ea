#include <iostream>

#include "recording/video_program.hpp"

namespace orva {

// Debian has no FFmpeg for MinGW, so the Windows programs come without the video program.
int hand_over_to_video_program(char**) {
    std::cerr << "orvademo-replay: cannot record a video: the Windows programs record no videos "
                 "(the Linux build's orvademo-replay does)\n";
    return 1;
}

}  // namespace orva
