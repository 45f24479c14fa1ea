/*
 * Drives a whole run inside one constructor and leaves finished recordings on disk, which the
 * readers then take apart without help from the recording code. RecordedRun first builds the
 * recorders, hands them to the platform, plays the keys through the tour and closes the outputs,
 * so a test may open the files once it holds the object. The key times and the run's end serve as
 * the reference that tests compare cues, frames and sound against. The WAV readers parse raw bytes
 * by offset, while decode_video goes through FFmpeg and numbers each picture by its timestamp.
 * Malformed input shows up as a failed expectation or an exception.
 */
#pragma once

// Runs the tour over the demonstration's own screen images with recordings, noting when each key
// was taken, and reads the recordings back: the WAV's samples, the video's frames and sound.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "console/clock_text.hpp"
#include "console/console.hpp"
#include "console/errors.hpp"
#include "recording/ffmpeg_handles.hpp"
#include "recording/recording_platform.hpp"
#include "recording/recordings.hpp"
#include "recording/video_recorder.hpp"
#include "tests/test_support.hpp"
#include "tour/program_variables.hpp"
#include "tour/tour.hpp"

namespace orva::testing {

// Adds only the times to the recording platform, so playing and recording behave as they do in the
// base. Entry i of the times belongs to the i-th non-empty key, which lets tests pair it with the
// key's screen.
class KeyTimedPlatform : public RecordingPlatform {
  public:
    using RecordingPlatform::RecordingPlatform;
    // The clock is read after the base returns, so whatever time passes while it waits is
    // included: the stamp marks when the key was taken, not when the wait began. An empty result
    // is no key and gets no stamp.
    std::string read_key() override {
        std::string key = RecordingPlatform::read_key();
        if (!key.empty()) key_times_.push_back(monotonic_now());
        return key;
    }
    const std::vector<Micros>& key_times() const { return key_times_; }

  private:
    std::vector<Micros> key_times_;
};

// A fixed instant keeps runs repeatable. The plan and the platform both call this, so they start
// from the same time.
inline Micros recording_clock_start() {
    Micros start = 0;
    parse_utc_text("1991-10-01 14:30:00", start);
    return start;
}

// One recorded run of the keys, with the virtual pause before each key.
struct RecordedRun {
    // The plan and the platform each get their own parse of the same keys, along with the same
    // pause. They must agree, or the recordings would be planned for a different run than the one
    // played.
    RecordedRun(const std::string& keys, Micros pause, const RecordingRequest& request)
        : recordings(request,
                     RunPlan{recording_clock_start(), parse_key_script(keys), pause,
                             FileFolders{{ORVA_DEMO_DIR}, ORVA_DEMO_DIR}},
                     make_video_recorder),
          platform(recording_clock_start(), parse_key_script(keys), pause, recordings.recorders()) {
        Console console(platform, ORVA_DEMO_DIR);
        ProgramVariables vars;
        // Running out of keys is as normal an end as the program's own exit, so both are swallowed
        // and the recordings are still finished. Other exceptions leave the constructor, and no
        // RecordedRun exists then.
        try {
            run_tour(console, vars);
        } catch (const ProgramEnd&) {
        } catch (const KeysExhausted&) {
        }
        end = platform.run_end();
        // Done here rather than left to the caller, because tests read the files right after
        // construction.
        platform.finish_recordings();
    }

    // Must stay declared before the platform: members are built in this order, and the platform's
    // initialiser asks this one for its recorders. Destruction runs in reverse, so the platform
    // goes first.
    Recordings recordings;
    KeyTimedPlatform platform;
    Micros end = 0;
};

// The samples of a 48 kHz 16-bit mono WAV file, after checking its header.
inline std::vector<std::int16_t> read_wav(const std::filesystem::path& path) {
    const std::string bytes = read_bytes(path);
    // Little-endian, low byte first: bytes 80 BB in hex give BB80, which is 48000. The casts to
    // unsigned char stop bytes above 7F from being sign-extended, and at() throws if the file is
    // too short.
    const auto u16 = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes.at(at)) |
                                     static_cast<unsigned char>(bytes.at(at + 1)) << 8);
    };
    const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1u) << "PCM";
    EXPECT_EQ(u16(22), 1u) << "mono";
    EXPECT_EQ(u32(24), 48'000u);
    EXPECT_EQ(u16(34), 16u);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    // The RIFF size counts everything after its own first 8 bytes, so it covers the cue chunks
    // behind the samples as well.
    EXPECT_EQ(u32(4), bytes.size() - 8);
    // The samples, then the cue points' chunks.
    const std::size_t data_bytes = std::min<std::size_t>(u32(40), bytes.size() - 44);
    // Two bytes a sample: 960 data bytes make 480 samples, or 10 ms.
    std::vector<std::int16_t> samples(data_bytes / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(u16(44 + 2 * i));
    return samples;
}

// The cue points of a WAV file: sample and label, from its "cue " and "LIST" "adtl" chunks.
inline std::vector<std::pair<std::uint32_t, std::string>> read_wav_cues(
    const std::filesystem::path& path) {
    const std::string bytes = read_bytes(path);
    const auto u32 = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (int k = 3; k >= 0; --k)
            value =
                value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(k)));
        return value;
    };
    // Positions and labels sit in separate chunks, so both are gathered by cue id and joined at
    // the end, whichever chunk comes first.
    std::map<std::uint32_t, std::uint32_t> positions;
    std::map<std::uint32_t, std::string> labels;
    // Chunks start at 12, after the RIFF tag, the size and the WAVE tag. Each has an 8-byte head,
    // and unknown ones are stepped over.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = u32(at + 4);
        // The count stands at 8 and the 24-byte records from 12, each with its id first and its
        // sample offset 20 bytes in. The second record therefore starts at 36 and its offset is at
        // 56.
        if (id == "cue ")
            for (std::uint32_t i = 0; i < u32(at + 8); ++i)
                positions[u32(at + 12 + 24 * i)] = u32(at + 12 + 24 * i + 20);
        if (id == "LIST" && bytes.substr(at + 8, 4) == "adtl")
            for (std::size_t sub = at + 12; sub + 8 <= at + 8 + size;) {
                const std::uint32_t sub_size = u32(sub + 4);
                // A label's size includes the 4-byte cue id before the text, hence the
                // subtraction. Going through c_str() cuts the text at its terminating zero.
                if (bytes.substr(sub, 4) == "labl")
                    labels[u32(sub + 8)] = bytes.substr(sub + 12, sub_size - 4).c_str();
                // Chunks are padded to an even length that the size leaves out: a size of 9 takes
                // 8 + 9 + 1 = 18 bytes. Without the pad the next head would be read one byte off.
                sub += 8 + sub_size + (sub_size & 1);
            }
        at += 8 + size + (size & 1);
    }
    std::vector<std::pair<std::uint32_t, std::string>> cues;
    // The order is by cue id, not by sample. A cue without a label gets an empty one, and a label
    // without a cue is dropped.
    for (const auto& [id, sample] : positions) cues.emplace_back(sample, labels[id]);
    return cues;
}

// What a player gets from a video file: the pictures on view at the frames asked for (a frame
// stays on view until the next one's time), how many frames long it is, how long the container
// says the file and its video and sound streams last, the kinds of all its streams, and the sound
// as 48 kHz mono samples.
struct DecodedVideo {
    // Names of the decoders FFmpeg chose, not of the encoders that wrote the file.
    std::string video_codec, audio_codec;
    int width = 0, height = 0;
    std::int64_t frame_count = 0;
    double duration_seconds = 0;
    double video_seconds = 0, audio_seconds = 0;
    std::vector<AVMediaType> stream_kinds;
    // Only wanted frames are kept, as packed RGB rows without padding, so they compare byte for
    // byte with rendered pictures.
    std::map<std::int64_t, std::vector<std::uint8_t>> frames;
    std::vector<float> sound;
};

// FFmpeg reports failure as a negative number, so stream indexes and sample counts can pass
// through here too.
inline void require(int code, const char* what) {
    if (code < 0) throw std::runtime_error(std::string(what) + ": " + ffmpeg::error_text(code));
}

// A stream's length as a player reads it: an MP4 gives each track's, a Matroska file a tag.
inline double stream_seconds(const AVStream& stream) {
    if (stream.duration != AV_NOPTS_VALUE)
        return static_cast<double>(stream.duration) * av_q2d(stream.time_base);
    // The tag reads as hours, minutes and seconds: 00:01:02.5 gives 62.5. A missing or unreadable
    // tag gives -1, which no real length can match.
    const AVDictionaryEntry* tag = av_dict_get(stream.metadata, "DURATION", nullptr, 0);
    int hours = 0, minutes = 0;
    double seconds = -1;
    if (!tag || std::sscanf(tag->value, "%d:%d:%lf", &hours, &minutes, &seconds) != 3) return -1;
    return hours * 3600.0 + minutes * 60.0 + seconds;
}

inline DecodedVideo decode_video(const std::filesystem::path& path,
                                 const std::set<std::int64_t>& wanted_frames) {
    DecodedVideo decoded;
    AVFormatContext* raw = nullptr;
    require(avformat_open_input(&raw, path.c_str(), nullptr, nullptr), "open");
    ffmpeg::InputContext input(raw);
    require(avformat_find_stream_info(input.get(), nullptr), "stream info");
    decoded.duration_seconds = static_cast<double>(input->duration) / AV_TIME_BASE;
    const int video_index =
        av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audio_index =
        av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    require(video_index, "video stream");
    require(audio_index, "audio stream");
    decoded.video_seconds = stream_seconds(*input->streams[video_index]);
    decoded.audio_seconds = stream_seconds(*input->streams[audio_index]);
    for (unsigned index = 0; index < input->nb_streams; ++index)
        decoded.stream_kinds.push_back(input->streams[index]->codecpar->codec_type);
    std::map<int, ffmpeg::CodecContext> decoders;
    for (const int index : {video_index, audio_index}) {
        const AVCodecParameters* parameters = input->streams[index]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
        if (!codec) throw std::runtime_error("no decoder");
        ffmpeg::CodecContext context(avcodec_alloc_context3(codec));
        require(avcodec_parameters_to_context(context.get(), parameters), "parameters");
        context->pkt_timebase = input->streams[index]->time_base;
        require(avcodec_open2(context.get(), codec, nullptr), "open decoder");
        (index == video_index ? decoded.video_codec : decoded.audio_codec) = codec->name;
        decoders[index] = std::move(context);
    }
    // An unset start time is FFmpeg's most negative integer, so the lower bound of 0 below turns
    // it into no shift.
    const AVRational video_base = input->streams[video_index]->time_base;
    // A container may start every stream a little late to keep the sound's lead-in positive.
    const std::int64_t video_start =
        std::max<std::int64_t>(0, input->streams[video_index]->start_time);
    ffmpeg::Frame frame(av_frame_alloc());
    ffmpeg::Packet packet(av_packet_alloc());
    // Both converters are made at the first frame, when its format is known, and later frames are
    // taken to share that format.
    ffmpeg::Scaler to_rgb;
    ffmpeg::Resampler to_float;
    std::int64_t last_number = -1;
    std::vector<std::uint8_t> last_picture;
    const auto take_frames = [&](int index) {
        AVCodecContext& context = *decoders[index];
        while (avcodec_receive_frame(&context, frame.get()) == 0) {
            if (index == video_index) {
                decoded.width = frame->width;
                decoded.height = frame->height;
                // Rounding to the nearest frame absorbs coarse container clocks: in milliseconds
                // at 30 frames a second, 67 is 2.01 and becomes frame 2.
                const std::int64_t number =
                    av_rescale_q(frame->best_effort_timestamp - video_start, video_base,
                                 AVRational{1, kVideoFramesPerSecond});
                // A frame stays on view until the next one: the frames between are the last's.
                for (auto it = wanted_frames.upper_bound(last_number);
                     it != wanted_frames.end() && *it < number; ++it)
                    if (!last_picture.empty()) decoded.frames[*it] = last_picture;
                // Moved on only after the gap is filled: going from 4 to 9, a wanted 6 has already
                // received picture 4.
                last_number = number;
                // Counted from time, so held pictures count too.
                decoded.frame_count = number + 1;
                if (!to_rgb)
                    to_rgb.reset(sws_getContext(
                        frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                        frame->width, frame->height, AV_PIX_FMT_RGB24,
                        SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
                std::vector<std::uint8_t> rgb(
                    static_cast<std::size_t>(3 * frame->width * frame->height));
                std::uint8_t* planes[] = {rgb.data()};
                const int strides[] = {3 * frame->width};
                sws_scale(to_rgb.get(), frame->data, frame->linesize, 0, frame->height, planes,
                          strides);
                // Copied before the move below empties the buffer.
                if (wanted_frames.contains(number)) decoded.frames[number] = rgb;
                last_picture = std::move(rgb);
            } else {
                if (!to_float) {
                    AVChannelLayout mono{};
                    av_channel_layout_default(&mono, 1);
                    SwrContext* raw_resampler = nullptr;
                    require(swr_alloc_set_opts2(&raw_resampler, &mono, AV_SAMPLE_FMT_FLT, 48'000,
                                                &frame->ch_layout,
                                                static_cast<AVSampleFormat>(frame->format),
                                                frame->sample_rate, 0, nullptr),
                            "resampler");
                    // Owned before it is initialised, so a failure there still frees it.
                    to_float.reset(raw_resampler);
                    require(swr_init(to_float.get()), "resampler");
                }
                const std::size_t at = decoded.sound.size();
                // The spare 256 samples leave room for output the resampler held back; the size is
                // trimmed to the real count afterwards. The output pointer is taken after this,
                // since growing can move the storage.
                decoded.sound.resize(at + static_cast<std::size_t>(frame->nb_samples) + 256);
                auto* out = reinterpret_cast<std::uint8_t*>(decoded.sound.data() + at);
                const int got = swr_convert(to_float.get(), &out, frame->nb_samples + 256,
                                            const_cast<const std::uint8_t**>(frame->extended_data),
                                            frame->nb_samples);
                require(got, "convert");
                decoded.sound.resize(at + static_cast<std::size_t>(got));
            }
        }
    };
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        const int index = packet->stream_index;
        if (decoders.contains(index)) {
            require(avcodec_send_packet(decoders[index].get(), packet.get()), "decode");
            take_frames(index);
        }
        av_packet_unref(packet.get());
    }
    // A null packet tells a decoder that its input is over. It then gives up the frames it was
    // holding back, without which the end of the picture or sound could be missing.
    for (const int index : {video_index, audio_index}) {
        avcodec_send_packet(decoders[index].get(), nullptr);
        take_frames(index);
    }
    for (auto it = wanted_frames.upper_bound(last_number); it != wanted_frames.end(); ++it)
        if (*it < decoded.frame_count) decoded.frames[*it] = last_picture;
    return decoded;
}

}  // namespace orva::testing
