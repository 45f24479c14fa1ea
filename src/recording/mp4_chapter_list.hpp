#pragma once

#include <span>
#include <string>
#include <string_view>

#include "console/platform.hpp"
#include "recording/new_output_file.hpp"

namespace orva {

struct VideoChapter {
    Micros start = 0;
    std::string title;
};

// The chapters as an MP4 chapter list box ('chpl', version 1): each chapter's start in units of
// 100 ns and its title, at most 255 chapters and 255 bytes a title, as FFmpeg, VLC and the other
// players that list an MP4's chapters read them. Unlike a QuickTime chapter track it adds no
// track, so players list only the video, the sound and the captions.
std::string chapter_list_box(std::span<const VideoChapter> chapters);

// The movie box `moov` (its header included) with `box` added at the end of its user data box,
// which is made at the movie box's end where it has none. Empty when `moov` is not a movie box
// whose boxes fill it exactly.
std::string with_user_data(std::string_view moov, std::string_view box);

// Adds the chapter list to a finished MP4 file whose movie box is its last box, as FFmpeg's muxer
// writes it without fast start: the box grows at the end of the file and nothing else moves, and
// the sample tables point only into the media data before it. Throws OutputError.
void add_mp4_chapter_list(NewOutputFile& file, std::span<const VideoChapter> chapters);

}  // namespace orva
