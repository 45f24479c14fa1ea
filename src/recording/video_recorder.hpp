#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "recording/recordings.hpp"
#include "recording/run_recorder.hpp"
#include "recording/run_timeline.hpp"
#include "recording/video_format.hpp"
#include "render/unifont.hpp"

namespace orva {

// The run as a video with its soundtrack: the screen drawn as the image tool draws it, at 30
// frames a second of virtual time (a frame given to the encoder only where the picture changes),
// blinking cells flashing, the speaker's sound muxed in, the chapters of the guided path and a
// captions track of the sounds.
class VideoRecorder : public RunRecorder {
  public:
    // Creates the file and sets up the encoders at once, so that a bad path or a missing encoder
    // is reported before the run. Throws OutputError.
    // The timeline gives the chapters and the captions of the sounds. With `spoken` (which must
    // outlive this), a second sound track has the pauses' descriptions spoken in it.
    VideoRecorder(const std::filesystem::path& path, VideoSettings settings, const Cp437Font& font,
                  const RunTimeline& timeline, const DescribedSound* spoken = nullptr);
    ~VideoRecorder() override;

    void screen_shown(Micros at, std::span<const std::uint8_t, kPageShownBytes> page0,
                      const CursorState& cursor) override;
    void tone_queued(Micros at, const Tone& tone) override;
    void tones_stopped(Micros at) override;
    void finish(Micros end) override;

  private:
    struct Encoder;
    std::unique_ptr<Encoder> encoder_;
};

// The video recorder a request asks for (a VideoRecorderMaker). Throws OutputError, and
// std::runtime_error for a font that cannot be read.
std::unique_ptr<RunRecorder> make_video_recorder(const RecordingRequest& request,
                                                 const RunTimeline& timeline,
                                                 const DescribedSound* spoken);

}  // namespace orva
