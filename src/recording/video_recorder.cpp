#include "recording/video_recorder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "console/blink_phase.hpp"
#include "recording/ffmpeg_handles.hpp"
#include "recording/mp4_chapter_list.hpp"
#include "recording/new_output_file.hpp"
#include "recording/soundtrack.hpp"
#include "render/png_render.hpp"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace orva {

namespace {

constexpr int kIoBufferBytes = 1 << 16;
constexpr int kKeyFrameSeconds = 10;

struct Codecs {
    const char* muxer;
    const char* video;
    const char* audio;
    const char* subtitles;
    std::vector<std::pair<const char*, const char*>> video_options;
    std::int64_t audio_bit_rate;
};

// Settings chosen for sharp text at a modest size: the screen holds still most of the time, and
// each picture is encoded once, so it must be sharp the first time.
Codecs codecs_for(VideoFormat format) {
    if (format == VideoFormat::kWebm)
        return {"webm",
                "libvpx-vp9",
                "libopus",
                "webvtt",
                {{"deadline", "realtime"},
                 {"cpu-used", "8"},
                 {"crf", "22"},
                 {"row-mt", "1"},
                 {"tile-columns", "1"}},
                64'000};
    return {"mp4", "libx264", "aac", "mov_text", {{"preset", "veryfast"}, {"crf", "16"}}, 96'000};
}

// The subtitle encoders take their cues as ASS events; this is the one style they are drawn in.
constexpr const char* kCaptionStyle =
    "[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 640\r\nPlayResY: 400\r\n\r\n"
    "[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, "
    "OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, "
    "Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n"
    "Style: Default,Sans,20,&Hffffff,&Hffffff,&H0,&H80000000,0,0,0,0,100,100,0,0,3,1,0,2,10,10,"
    "10,0\r\n\r\n[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, "
    "MarginV, Effect, Text\r\n";

// Text for an ASS event's last field: no override blocks, no line breaks.
std::string ass_text(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '{' || c == '}' || c == '\\' || c == '\n' || c == '\r') continue;
        out += c;
    }
    return out;
}

// How a video shows the monitor's 4:3. An MP4 marks its pixels 5:6 high, exactly, and its frames
// stay sharp; a WebM can only give its display size in whole pixels (640 x 400 would be shown
// 533.33 x 400), so its frames are stretched to 640 x 480 as the image tool's pictures are.
enum class MonitorShape { kNone, kMarked, kStretched };
MonitorShape monitor_shape(const VideoSettings& settings) {
    if (settings.shape != PixelShape::kMonitor) return MonitorShape::kNone;
    return settings.format == VideoFormat::kMp4 ? MonitorShape::kMarked : MonitorShape::kStretched;
}

// Where nothing changes the encoder gets no frame, but one at least this often, so that a
// player seeking anywhere finds a key frame near.
constexpr std::int64_t kKeyFrameEvery = kKeyFrameSeconds * kVideoFramesPerSecond;

}  // namespace

struct VideoRecorder::Encoder {
    Encoder(const std::filesystem::path& path, VideoSettings chosen, const Cp437Font& glyphs,
            const RunTimeline& timeline, const DescribedSound* described);

    [[noreturn]] void fail(const std::string& what, int code = 0) const;
    void check(int code, const char* what) const {
        if (code < 0) fail(what, code);
    }
    ffmpeg::CodecContext open_video(const AVCodec* codec, const Codecs& codecs);
    // One sound track: its encoder, stream, sample conversion and the samples not yet encoded.
    struct AudioTrack {
        ffmpeg::CodecContext context;
        AVStream* stream = nullptr;  // owned by the container
        ffmpeg::Resampler resampler;
        ffmpeg::Frame frame;
        int frame_samples = 0;
        std::vector<float> pending;
        std::int64_t next_sample = 0;
    };
    AudioTrack open_audio(const AVCodec* codec, const Codecs& codecs);
    ffmpeg::CodecContext open_subtitles(const AVCodec* codec);
    AVStream* add_stream(const AVCodecContext& context);
    void add_chapters(const RunTimeline& timeline);

    void frames_before(Micros time);
    void send_video_frame(std::int64_t frame);
    void send_captions_before(Micros time);
    void update_pictures();
    void take_samples(std::span<const float> samples);
    void take_samples(AudioTrack& track, std::span<const float> samples);
    void send_audio_frame(AudioTrack& track, std::span<const float> samples);
    void finish_audio(AudioTrack& track);
    void send(AVCodecContext& context, AVStream& stream, const AVFrame* frame);
    void finish(Micros end);

    // FFmpeg's reads, writes and seeks go straight to the file's descriptor.
    static int write_to_file(void* opaque, std::uint8_t* bytes, int size);
    static int read_from_file(void* opaque, std::uint8_t* bytes, int size);
    static std::int64_t seek_in_file(void* opaque, std::int64_t offset, int whence);

    // The file and FFmpeg's writer on it.
    NewOutputFile file;
    std::string io_failure;
    ffmpeg::IoContext io;
    ffmpeg::OutputContext container;

    Cp437Font font;
    VideoSettings settings;
    MonitorShape shape = MonitorShape::kNone;
    int width = 0, height = 0;
    ffmpeg::CodecContext video;
    AVStream* video_stream = nullptr;  // owned by the container
    AudioTrack audio;
    // The main sound with the pauses' descriptions spoken in it, when asked for.
    const DescribedSound* spoken = nullptr;
    std::optional<AudioTrack> described_audio;
    std::vector<float> mixed_samples;
    std::int64_t samples_taken = 0;
    ffmpeg::CodecContext subtitles;
    AVStream* subtitle_stream = nullptr;
    ffmpeg::Scaler scaler;
    ffmpeg::Packet packet;

    // The screen and its two blink phases as encoder pictures.
    ScreenPage page{};
    bool pictures_current = false;
    bool page_blinks = false;
    ffmpeg::Frame shown_picture;
    ffmpeg::Frame blinked_picture;
    std::int64_t next_frame = 0;
    // What the last frame given to the encoder showed: the page's version and its blink phase.
    std::int64_t page_version = 0;
    std::int64_t sent_version = -1;
    bool sent_blinked = false;
    std::int64_t last_sent_frame = -1;
    std::int64_t last_key_frame = 0;

    std::vector<SoundCaption> captions;
    std::size_t next_caption = 0;
    // An MP4's chapters, added as a chapter list once the muxer is done with the file.
    std::vector<VideoChapter> mp4_chapters;

    Soundtrack soundtrack;
};

int VideoRecorder::Encoder::write_to_file(void* opaque, std::uint8_t* bytes, int size) {
    auto& encoder = *static_cast<VideoRecorder::Encoder*>(opaque);
    int done = 0;
    while (done < size) {
        const ssize_t written =
            ::write(encoder.file.descriptor(), bytes + done, static_cast<std::size_t>(size - done));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            encoder.io_failure = std::strerror(written < 0 ? errno : EIO);
            return AVERROR(EIO);
        }
        done += static_cast<int>(written);
    }
    return size;
}

int VideoRecorder::Encoder::read_from_file(void* opaque, std::uint8_t* bytes, int size) {
    auto& encoder = *static_cast<VideoRecorder::Encoder*>(opaque);
    const ssize_t count = ::read(encoder.file.descriptor(), bytes, static_cast<std::size_t>(size));
    if (count < 0) return AVERROR(errno);
    return count == 0 ? AVERROR_EOF : static_cast<int>(count);
}

std::int64_t VideoRecorder::Encoder::seek_in_file(void* opaque, std::int64_t offset, int whence) {
    auto& encoder = *static_cast<VideoRecorder::Encoder*>(opaque);
    const int fd = encoder.file.descriptor();
    if (whence & AVSEEK_SIZE) {
        struct stat status {};
        return ::fstat(fd, &status) == 0 ? status.st_size : AVERROR(errno);
    }
    const off_t position = ::lseek(fd, offset, whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(errno) : position;
}

VideoRecorder::Encoder::Encoder(const std::filesystem::path& path, VideoSettings chosen,
                                const Cp437Font& glyphs, const RunTimeline& timeline,
                                const DescribedSound* described)
    : file(path),
      font(glyphs),
      settings(chosen),
      spoken(described),
      soundtrack([this](std::span<const float> samples) { take_samples(samples); }) {
    // Problems are reported once, by the exception, on one line.
    av_log_set_level(AV_LOG_QUIET);
    shape = monitor_shape(settings);
    width = 640 * settings.scale;
    height = 400 * settings.scale;
    if (shape == MonitorShape::kStretched)
        height = height * kMonitorPixelHeight / kMonitorPixelWidth;
    const Codecs codecs = codecs_for(settings.format);
    const AVCodec* video_codec = avcodec_find_encoder_by_name(codecs.video);
    const AVCodec* audio_codec = avcodec_find_encoder_by_name(codecs.audio);
    const AVCodec* subtitle_codec = avcodec_find_encoder_by_name(codecs.subtitles);
    for (const auto& [codec, name] :
         {std::pair{video_codec, codecs.video}, std::pair{audio_codec, codecs.audio},
          std::pair{subtitle_codec, codecs.subtitles}})
        if (!codec) fail(std::string("this FFmpeg has no ") + name + " encoder");
    captions = sound_captions(timeline.tones, *settings.words);

    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
    if (!buffer) fail("out of memory");
    io.reset(avio_alloc_context(buffer, kIoBufferBytes, 1, this, read_from_file, write_to_file,
                                seek_in_file));
    if (!io) {
        av_free(buffer);
        fail("out of memory");
    }
    AVFormatContext* raw_container = nullptr;
    check(avformat_alloc_output_context2(&raw_container, nullptr, codecs.muxer, nullptr),
          "cannot set up the container");
    container.reset(raw_container);
    container->pb = io.get();
    container->flags |= AVFMT_FLAG_CUSTOM_IO;
    // The same run makes the same bytes: no random identifiers (Matroska's segment, track and
    // chapter UIDs) and no library versions in the file.
    container->flags |= AVFMT_FLAG_BITEXACT;

    video = open_video(video_codec, codecs);
    video_stream = add_stream(*video);
    audio = open_audio(audio_codec, codecs);
    if (spoken) {
        av_dict_set(&audio.stream->metadata, "title", "Sound", 0);
        described_audio.emplace(open_audio(audio_codec, codecs));
        // Marked as the track for viewers who need the screen described, as players list it.
        av_dict_set(&described_audio->stream->metadata, "title", "Sound with descriptions", 0);
        av_dict_set(&described_audio->stream->metadata, "language", "eng", 0);
        described_audio->stream->disposition =
            AV_DISPOSITION_DESCRIPTIONS | AV_DISPOSITION_VISUAL_IMPAIRED;
    }
    subtitles = open_subtitles(subtitle_codec);
    subtitle_stream = add_stream(*subtitles);
    av_dict_set(&subtitle_stream->metadata, "title", "Sounds", 0);
    av_dict_set(&subtitle_stream->metadata, "language", "eng", 0);
    add_chapters(timeline);
    check(avformat_write_header(container.get(), nullptr), "cannot write the header");

    scaler.reset(sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, video->pix_fmt,
                                SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
    if (!scaler) fail("cannot set up the colour conversion");
    for (ffmpeg::Frame* picture : {&shown_picture, &blinked_picture}) {
        picture->reset(av_frame_alloc());
        if (!*picture) fail("out of memory");
        (*picture)->format = video->pix_fmt;
        (*picture)->width = width;
        (*picture)->height = height;
        check(av_frame_get_buffer(picture->get(), 0), "cannot allocate a picture");
    }
    packet.reset(av_packet_alloc());
    if (!packet) fail("out of memory");
}

void VideoRecorder::Encoder::fail(const std::string& what, int code) const {
    std::string reason = what;
    if (!io_failure.empty()) {
        reason = io_failure;
    } else if (code < 0) {
        reason += " (" + ffmpeg::error_text(code) + ")";
    }
    file.fail(reason);
}

ffmpeg::CodecContext VideoRecorder::Encoder::open_video(const AVCodec* codec,
                                                        const Codecs& codecs) {
    ffmpeg::CodecContext context(avcodec_alloc_context3(codec));
    if (!context) fail("out of memory");
    context->width = width;
    context->height = height;
    // Players stretch the frames to the monitor's 4:3 themselves: the pictures stay sharp.
    if (shape == MonitorShape::kMarked)
        context->sample_aspect_ratio = {kMonitorPixelWidth, kMonitorPixelHeight};
    // Colour at full resolution: subsampled chroma smears the shaded glyphs' single-pixel
    // patterns and every coloured edge into other colours.
    context->pix_fmt = AV_PIX_FMT_YUV444P;
    context->time_base = {1, kVideoFramesPerSecond};
    context->framerate = {kVideoFramesPerSecond, 1};
    context->gop_size = kKeyFrameSeconds * kVideoFramesPerSecond;
    // Pictures in the order they are shown: an MP4 track lasts to its last picture's decoding
    // time, and reordered pictures decode a few pictures early, which is seconds early when a
    // picture is given only where the screen changes; its edit list then cuts the last pictures.
    context->max_b_frames = 0;
    context->bit_rate = 0;  // quality alone decides the size
    // At this size more threads than four only add waiting.
    context->thread_count = 4;
    // The colour conversion is BT.601 in the studio range; the file says so.
    context->color_range = AVCOL_RANGE_MPEG;
    context->colorspace = AVCOL_SPC_SMPTE170M;
    context->color_primaries = AVCOL_PRI_SMPTE170M;
    context->color_trc = AVCOL_TRC_SMPTE170M;
    context->flags |= AV_CODEC_FLAG_BITEXACT;
    if (container->oformat->flags & AVFMT_GLOBALHEADER)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    for (const auto& [name, value] : codecs.video_options)
        check(av_opt_set(context->priv_data, name, value, 0), "cannot set the video options");
    check(avcodec_open2(context.get(), codec, nullptr), "cannot open the video encoder");
    return context;
}

VideoRecorder::Encoder::AudioTrack VideoRecorder::Encoder::open_audio(const AVCodec* codec,
                                                                      const Codecs& codecs) {
    AudioTrack track;
    ffmpeg::CodecContext& context = track.context;
    context.reset(avcodec_alloc_context3(codec));
    if (!context) fail("out of memory");
    context->sample_rate = Soundtrack::kSampleRate;
    av_channel_layout_default(&context->ch_layout, 1);
    context->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    context->bit_rate = codecs.audio_bit_rate;
    context->time_base = {1, Soundtrack::kSampleRate};
    context->flags |= AV_CODEC_FLAG_BITEXACT;
    if (container->oformat->flags & AVFMT_GLOBALHEADER)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(context.get(), codec, nullptr), "cannot open the audio encoder");

    AVChannelLayout mono{};
    av_channel_layout_default(&mono, 1);
    SwrContext* raw_resampler = nullptr;
    check(swr_alloc_set_opts2(&raw_resampler, &mono, context->sample_fmt, context->sample_rate,
                              &mono, AV_SAMPLE_FMT_FLT, Soundtrack::kSampleRate, 0, nullptr),
          "cannot set up the sample conversion");
    track.resampler.reset(raw_resampler);
    check(swr_init(track.resampler.get()), "cannot set up the sample conversion");

    const bool any_size = codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE;
    track.frame_samples = any_size || context->frame_size <= 0 ? 1024 : context->frame_size;
    track.frame.reset(av_frame_alloc());
    if (!track.frame) fail("out of memory");
    track.frame->format = context->sample_fmt;
    track.frame->sample_rate = context->sample_rate;
    av_channel_layout_default(&track.frame->ch_layout, 1);
    track.frame->nb_samples = track.frame_samples;
    check(av_frame_get_buffer(track.frame.get(), 0), "cannot allocate sound frames");
    track.stream = add_stream(*context);
    return track;
}

ffmpeg::CodecContext VideoRecorder::Encoder::open_subtitles(const AVCodec* codec) {
    ffmpeg::CodecContext context(avcodec_alloc_context3(codec));
    if (!context) fail("out of memory");
    context->time_base = {1, 1000};
    context->flags |= AV_CODEC_FLAG_BITEXACT;
    const std::size_t style_bytes = std::strlen(kCaptionStyle);
    context->subtitle_header = static_cast<std::uint8_t*>(av_mallocz(style_bytes + 1));
    if (!context->subtitle_header) fail("out of memory");
    std::memcpy(context->subtitle_header, kCaptionStyle, style_bytes);
    context->subtitle_header_size = static_cast<int>(style_bytes);
    if (container->oformat->flags & AVFMT_GLOBALHEADER)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(context.get(), codec, nullptr), "cannot open the captions' encoder");
    return context;
}

void VideoRecorder::Encoder::add_chapters(const RunTimeline& timeline) {
    const auto& marks = timeline.chapters;
    if (marks.empty()) return;
    // FFmpeg's MP4 muxer writes chapters as a chapter list and as a QuickTime text track besides,
    // which players list as one more track: an MP4 gets the list alone, once the muxer is done.
    if (settings.format == VideoFormat::kMp4) {
        for (const ChapterMark& mark : marks)
            mp4_chapters.push_back({mark.at, chapter_title(mark.chapter, *settings.words)});
        return;
    }
    container->chapters = static_cast<AVChapter**>(av_calloc(marks.size(), sizeof(AVChapter*)));
    if (!container->chapters) fail("out of memory");
    for (std::size_t i = 0; i < marks.size(); ++i) {
        auto* chapter = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
        if (!chapter) fail("out of memory");
        container->chapters[container->nb_chapters++] = chapter;
        chapter->id = static_cast<std::int64_t>(i + 1);
        chapter->time_base = {1, 1'000'000};
        chapter->start = marks[i].at;
        chapter->end = i + 1 < marks.size() ? marks[i + 1].at : timeline.end;
        check(av_dict_set(&chapter->metadata, "title",
                          chapter_title(marks[i].chapter, *settings.words).c_str(), 0),
              "cannot name a chapter");
    }
}

AVStream* VideoRecorder::Encoder::add_stream(const AVCodecContext& context) {
    AVStream* stream = avformat_new_stream(container.get(), nullptr);
    if (!stream) fail("out of memory");
    check(avcodec_parameters_from_context(stream->codecpar, &context), "cannot describe a stream");
    stream->time_base = context.time_base;
    stream->sample_aspect_ratio = context.sample_aspect_ratio;
    return stream;
}

void VideoRecorder::Encoder::send(AVCodecContext& context, AVStream& stream, const AVFrame* frame) {
    check(avcodec_send_frame(&context, frame), "cannot encode");
    for (;;) {
        const int received = avcodec_receive_packet(&context, packet.get());
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
        check(received, "cannot encode");
        packet->stream_index = stream.index;
        // Every picture lasts one frame; a container that is not told so may drop the last one.
        if (context.codec_type == AVMEDIA_TYPE_VIDEO && packet->duration == 0) packet->duration = 1;
        av_packet_rescale_ts(packet.get(), context.time_base, stream.time_base);
        check(av_interleaved_write_frame(container.get(), packet.get()), "cannot write");
    }
}

void VideoRecorder::Encoder::update_pictures() {
    const auto convert = [&](const ScreenPage& shown, AVFrame& picture) {
        RgbPicture rgb = scale_picture(render_screen(shown, font), settings.scale);
        if (shape == MonitorShape::kStretched) rgb = stretch_to_monitor_shape(rgb);
        check(av_frame_make_writable(&picture), "cannot allocate a picture");
        const std::uint8_t* planes[] = {rgb.pixels.data()};
        const int strides[] = {3 * rgb.width};
        sws_scale(scaler.get(), planes, strides, 0, rgb.height, picture.data, picture.linesize);
    };
    convert(page, *shown_picture);
    if (page_blinks) convert(blinked_out(page), *blinked_picture);
    pictures_current = true;
}

// A frame goes to the encoder only when it shows something else than the last one did (or a key
// frame is due); a player shows each frame until the next one's time, so it shows the same.
void VideoRecorder::Encoder::send_video_frame(std::int64_t frame) {
    const bool blinked = page_blinks && !video_blink_shows(frame);
    const bool key_due = frame - last_key_frame >= kKeyFrameEvery;
    const bool changed = page_version != sent_version || blinked != sent_blinked;
    if (!changed && !key_due) return;
    if (!pictures_current) update_pictures();
    AVFrame& picture = blinked ? *blinked_picture : *shown_picture;
    picture.pts = frame;
    picture.pict_type = key_due ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    if (key_due || last_sent_frame < 0) last_key_frame = frame;
    sent_version = page_version;
    sent_blinked = blinked;
    last_sent_frame = frame;
    send(*video, *video_stream, &picture);
}

void VideoRecorder::Encoder::send_captions_before(Micros time) {
    for (; next_caption < captions.size() && captions[next_caption].start < time; ++next_caption) {
        const SoundCaption& caption = captions[next_caption];
        std::string event = "0,0,Default,,0,0,0,," + ass_text(caption.text);
        AVSubtitleRect rect{};
        rect.type = SUBTITLE_ASS;
        rect.ass = event.data();
        AVSubtitleRect* rects[] = {&rect};
        AVSubtitle cue{};
        cue.format = 1;  // text
        cue.num_rects = 1;
        cue.rects = rects;
        cue.end_display_time = static_cast<std::uint32_t>((caption.end - caption.start) / 1000);
        cue.pts = caption.start;  // in AV_TIME_BASE units, microseconds
        std::array<std::uint8_t, 4096> bytes{};
        const int size = avcodec_encode_subtitle(subtitles.get(), bytes.data(),
                                                 static_cast<int>(bytes.size()), &cue);
        check(size, "cannot encode a caption");
        check(av_new_packet(packet.get(), size), "out of memory");
        std::memcpy(packet->data, bytes.data(), static_cast<std::size_t>(size));
        packet->stream_index = subtitle_stream->index;
        packet->pts = packet->dts =
            av_rescale_q(caption.start, {1, 1'000'000}, subtitle_stream->time_base);
        packet->duration =
            av_rescale_q(caption.end - caption.start, {1, 1'000'000}, subtitle_stream->time_base);
        check(av_interleaved_write_frame(container.get(), packet.get()), "cannot write");
    }
}

void VideoRecorder::Encoder::frames_before(Micros time) {
    send_captions_before(time);
    for (; video_frame_before(next_frame, time); ++next_frame) send_video_frame(next_frame);
    soundtrack.render_until(time);
}

void VideoRecorder::Encoder::take_samples(std::span<const float> samples) {
    take_samples(audio, samples);
    if (described_audio) {
        mixed_samples.assign(samples.begin(), samples.end());
        spoken->mix_into(samples_taken, mixed_samples);
        take_samples(*described_audio, mixed_samples);
    }
    samples_taken += static_cast<std::int64_t>(samples.size());
}

void VideoRecorder::Encoder::take_samples(AudioTrack& track, std::span<const float> samples) {
    track.pending.insert(track.pending.end(), samples.begin(), samples.end());
    const auto whole = static_cast<std::size_t>(track.frame_samples);
    std::size_t used = 0;
    for (; track.pending.size() - used >= whole; used += whole)
        send_audio_frame(track, std::span<const float>(track.pending).subspan(used, whole));
    track.pending.erase(track.pending.begin(),
                        track.pending.begin() + static_cast<std::ptrdiff_t>(used));
}

void VideoRecorder::Encoder::send_audio_frame(AudioTrack& track, std::span<const float> samples) {
    AVFrame& frame = *track.frame;
    check(av_frame_make_writable(&frame), "cannot allocate sound frames");
    frame.nb_samples = static_cast<int>(samples.size());
    const auto* input = reinterpret_cast<const std::uint8_t*>(samples.data());
    const int converted =
        swr_convert(track.resampler.get(), frame.data, frame.nb_samples, &input, frame.nb_samples);
    if (converted != frame.nb_samples) fail("cannot convert the sound", converted);
    frame.pts = track.next_sample;
    track.next_sample += converted;
    send(*track.context, *track.stream, &frame);
}

void VideoRecorder::Encoder::finish_audio(AudioTrack& track) {
    if (!track.pending.empty()) {
        // An encoder that cannot end on a short frame gets its last one filled with silence.
        if (!(track.context->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME))
            track.pending.resize(static_cast<std::size_t>(track.frame_samples), 0.0f);
        send_audio_frame(track, track.pending);
        track.pending.clear();
    }
}

void VideoRecorder::Encoder::finish(Micros end) {
    // Every frame before the end is out already; a run shorter than half a frame has one.
    frames_before(end);
    for (; next_frame < video_frame_count(end); ++next_frame) send_video_frame(next_frame);
    // The last frame is given again, so that the video lasts to the end.
    if (last_sent_frame != next_frame - 1) {
        sent_version = -1;
        send_video_frame(next_frame - 1);
    }
    send_captions_before(std::numeric_limits<Micros>::max());
    soundtrack.render_until(end);
    finish_audio(audio);
    if (described_audio) finish_audio(*described_audio);
    send(*video, *video_stream, nullptr);
    send(*audio.context, *audio.stream, nullptr);
    if (described_audio) send(*described_audio->context, *described_audio->stream, nullptr);
    check(av_write_trailer(container.get()), "cannot finish the file");
    avio_flush(io.get());
    if (io->error < 0) fail("cannot write", io->error);
    if (!mp4_chapters.empty()) add_mp4_chapter_list(file, mp4_chapters);
    file.commit();
}

VideoRecorder::VideoRecorder(const std::filesystem::path& path, VideoSettings settings,
                             const Cp437Font& font, const RunTimeline& timeline,
                             const DescribedSound* spoken)
    : encoder_(std::make_unique<Encoder>(path, settings, font, timeline, spoken)) {}

VideoRecorder::~VideoRecorder() = default;

void VideoRecorder::screen_shown(Micros at, std::span<const std::uint8_t, kPageShownBytes> page0,
                                 const CursorState&) {
    Encoder& e = *encoder_;
    e.frames_before(at);
    if (std::equal(page0.begin(), page0.end(), e.page.begin()) && e.pictures_current) return;
    std::copy(page0.begin(), page0.end(), e.page.begin());
    e.pictures_current = false;
    e.page_blinks = has_blinking_cells(e.page);
    ++e.page_version;
}

void VideoRecorder::tone_queued(Micros at, const Tone& tone) {
    encoder_->frames_before(at);
    encoder_->soundtrack.tone_queued(at, tone);
}

void VideoRecorder::tones_stopped(Micros at) {
    encoder_->frames_before(at);
    encoder_->soundtrack.tones_stopped(at);
}

void VideoRecorder::finish(Micros end) {
    encoder_->finish(end);
}

std::unique_ptr<RunRecorder> make_video_recorder(const RecordingRequest& request,
                                                 const RunTimeline& timeline,
                                                 const DescribedSound* spoken) {
    const auto format = video_format_for(*request.video);
    if (!format)
        throw OutputError("cannot write " + request.video->string() +
                          ": a video file's name ends in .mp4 or .webm");
    return std::make_unique<VideoRecorder>(
        *request.video,
        VideoSettings{*format, request.video_scale, request.video_shape, request.words},
        load_unifont_cp437(request.font), timeline, spoken);
}

}  // namespace orva
