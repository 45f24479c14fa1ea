// The replay's recordings: the WAV against the tones, the video's frames against the image tool's
// pictures of the snapshots and its sound against the WAV, the cast played into a terminal model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <set>

#include <png.h>
#include "console/attribute.hpp"
#include "console/cp437.hpp"
#include "platform/terminal/terminal_colours.hpp"

#include "console/screen_image.hpp"
#include "recording/mp4_chapter_list.hpp"
#include "recording/output_collisions.hpp"
#include "render/png_render.hpp"
#include "render/terminal_text.hpp"
#include "tests/recording_fixture.hpp"
#include "tests/scratch_folder.hpp"
#include "tests/whole_tour.hpp"
#include "tour/guided_path.hpp"

namespace orva::testing {
namespace {

constexpr int kRate = Soundtrack::kSampleRate;

// Rounds to the nearest sample instead of cutting off. At 48 kHz a sample lasts about 20.8 us, so
// 10 us gives sample 0 and 11 us gives sample 1. The tests round tone starts, tone ends and the
// run's end alike through this.
std::int64_t sample_of(Micros time) {
    return (time * kRate + 500'000) / 1'000'000;
}

// The frequency of a stretch of square wave, from the times of its rising zero crossings.
double measured_frequency(const std::vector<std::int16_t>& samples, std::int64_t from,
                          std::int64_t to) {
    // A negative value means that no crossing has been found yet.
    double first = -1, last = -1;
    int crossings = 0;
    for (std::int64_t i = from + 1; i < to; ++i) {
        const double a = samples[static_cast<std::size_t>(i - 1)];
        const double b = samples[static_cast<std::size_t>(i)];
        if (a < 0 && b >= 0) {
            // Interpolates between the two samples for a crossing finer than one sample: from -3
            // to 1 it lies 3 / 4 = 0.75 of the way along. Without this, short tones could not be
            // measured to within half a hertz.
            const double at = static_cast<double>(i - 1) + (-a) / (b - a);
            if (first < 0) first = at;
            last = at;
            ++crossings;
        }
    }
    // Fewer than three crossings span less than two whole periods, too little to measure, so the
    // result is 0 and a comparison with a real pitch fails. Otherwise n crossings enclose n - 1
    // periods.
    if (crossings < 3) return 0;
    return (crossings - 1) / (last - first) * kRate;
}

struct SoundCase {
    const char* name;
    std::size_t through_step;  // the run takes the guided path's keys up to this one
    double pause_seconds;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const SoundCase& sound, std::ostream* out) {
    *out << sound.name;
}

class WavRecording : public ::testing::TestWithParam<SoundCase> {};

// Works from the tones the platform logged: each is looked up in the WAV at the sample its time
// rounds to, and its samples are marked. Whatever stays unmarked must then be silent, so missing,
// shifted and surplus sounds all show up.
TEST_P(WavRecording, EveryToneStartsOnItsSampleAtItsFrequencyWithSilenceBetween) {
    const SoundCase& sound = GetParam();
    ScratchFolder folder("wav");
    RecordingRequest request;
    request.wav = folder / "tour.wav";
    const auto keys = split_keys(kWholeTourKeys);
    const RecordedRun run(
        join_keys({keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(sound.through_step)}),
        std::llround(sound.pause_seconds * 1e6), request);
    const auto samples = read_wav(*request.wav);
    // Fatal on purpose: the indexing below relies on the file being exactly as long as the run.
    ASSERT_EQ(static_cast<std::int64_t>(samples.size()), sample_of(run.end));

    std::vector<bool> in_tone(samples.size(), false);
    std::int64_t previous_end = -1;
    int audible = 0;
    for (const RecordedTone& tone : run.platform.tones()) {
        const std::int64_t start = sample_of(tone.start);
        const std::int64_t end = sample_of(tone_end(tone));
        // A frequency of 0 is a rest. It leaves in_tone unmarked, so its samples are held to the
        // silence check as well.
        if (tone.frequency_hz == 0) continue;
        ++audible;
        SCOPED_TRACE("tone of " + std::to_string(tone.frequency_hz) + " Hz at " +
                     std::to_string(tone.start) + " us");
        ASSERT_LE(end, static_cast<std::int64_t>(samples.size()));
        for (std::int64_t i = start; i < end; ++i) in_tone[static_cast<std::size_t>(i)] = true;
        // A tone that follows directly on another has no silence before it, and the search would
        // stop at once on the earlier tone's samples. The search begins two samples early so that
        // a sound starting too soon is noticed, and one sample of rounding is allowed.
        if (start != previous_end) {
            // After silence: the first sound falls on the tone's own sample.
            std::int64_t first = start - 2;
            while (first < end && samples[static_cast<std::size_t>(first)] == 0) ++first;
            EXPECT_LE(std::abs(first - start), 1);
        }
        previous_end = end;
        // Away from its fades, a tone is loud and at its pitch.
        const std::int64_t margin = 2 * kRate / 1000 + 1;
        // What is left between the margins must exceed three periods, or measured_frequency may
        // find too few crossings. At 440 Hz that takes about 2 * 97 + 327 = 521 samples, or 11 ms;
        // shorter tones are checked only for their start and extent.
        if (end - start > 2 * margin + 3 * kRate / tone.frequency_hz) {
            EXPECT_NEAR(measured_frequency(samples, start + margin, end - margin),
                        tone.frequency_hz, 0.5);
            // Compares magnitudes, because the largest swing of a wave may be a negative one.
            const auto loudest =
                std::max_element(samples.begin() + start + margin, samples.begin() + end - margin,
                                 [](auto a, auto b) { return std::abs(a) < std::abs(b); });
            EXPECT_GT(std::abs(*loudest), 5000);
        }
    }
    // Keeps the test from passing on a run that hardly made a sound.
    EXPECT_GT(audible, 10);
    // Counts the offenders and reports them once, where an expectation for each sample could flood
    // the output with thousands of lines. Silence here means exactly zero.
    std::size_t sounding_outside = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (!in_tone[i] && samples[i] != 0) ++sounding_outside;
    EXPECT_EQ(sounding_outside, 0u) << "samples between the tones must be silent";

    // A cue point at each chapter the run reached: where the key that moved into it was taken.
    const auto cues = read_wav_cues(*request.wav);
    const auto& key_times = run.platform.key_times();
    std::size_t chapters = 0;
    for (const Chapter& chapter : kChapters) {
        // Steps count from 1. A chapter is expected once the key of its first step has been taken,
        // and the loop stops at the first chapter beyond that, which relies on kChapters being in
        // tour order.
        const std::size_t first = first_step_of_chapter(chapter.number);
        if (first > key_times.size()) break;
        SCOPED_TRACE(std::string(chapter.title));
        ASSERT_LT(chapters, cues.size());
        EXPECT_EQ(cues[chapters].second, chapter.title);
        // The key that leads into step n is key n - 1, at index n - 2: a chapter starting at step
        // 5 begins when the fourth key is taken, key_times[3]. The chapter at step 1 has no key
        // before it and begins at sample 0.
        EXPECT_EQ(cues[chapters].first, first == 1 ? 0 : sample_of(key_times[first - 2]));
        ++chapters;
    }
    // The loop proves that each expected cue is there; this proves that there are no others.
    EXPECT_EQ(cues.size(), chapters);
}

// The lambda makes each case's name part of the test's name, where GoogleTest accepts only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Runs, WavRecording,
    ::testing::Values(SoundCase{"WholeTourAtTheDefaultPause", kWholeTourKeyCount, 0.5},
                      SoundCase{"AlertsAtASlowerPause", guided_step("rotor"), 1.25}),
    [](const auto& test) { return std::string(test.param.name); });

// The speaker silenced part way through a tone: the sound stops there, after a fade of the
// synthesiser's length, and stays silent.
TEST(Soundtrack, SilencingTheSpeakerCutsTheSoundingTone) {
    // Declared before the soundtrack because the callback appends to it by reference; the sound
    // arrives in pieces and is joined here.
    std::vector<float> samples;
    Soundtrack soundtrack([&](std::span<const float> piece) {
        samples.insert(samples.end(), piece.begin(), piece.end());
    });
    // Queued at 50 ms to sound from 100 ms to 1100 ms, then cut at 400 ms. Rendering on to 1500 ms
    // covers the 700 ms that the tone would still have sounded, so a cut that failed would be
    // heard.
    Tone tone;
    tone.frequency_hz = 440;
    tone.start = 100'000;
    tone.duration = 1'000'000;
    soundtrack.tone_queued(50'000, tone);
    soundtrack.tones_stopped(400'000);
    soundtrack.render_until(1'500'000);
    // Rendering must fill the time up to the given moment exactly, silence included: 72,000
    // samples at 48 kHz. The ranges below index on that basis.
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(sample_of(1'500'000)));
    // The peak magnitude over a half-open range, so that 0 means every sample in it is exactly
    // silent.
    const auto loud = [&](std::int64_t from, std::int64_t to) {
        float most = 0;
        for (std::int64_t i = from; i < to; ++i)
            most = std::max(most, std::abs(samples[static_cast<std::size_t>(i)]));
        return most;
    };
    EXPECT_EQ(loud(0, sample_of(100'000)), 0.0f);
    EXPECT_GT(loud(sample_of(100'000), sample_of(400'000)), 0.2f);
    // Three milliseconds, 144 samples at 48 kHz, are left for the sound to die away before silence
    // is demanded.
    const std::int64_t fade = kRate * 3 / 1000;
    EXPECT_EQ(loud(sample_of(400'000) + fade, sample_of(1'500'000)), 0.0f);
}

// --- Video ------------------------------------------------------------------------------------

struct VideoCase {
    const char* name;
    // The test sets no format in the request, so the container and codecs have to follow from this
    // name's extension.
    const char* file;
    bool whole_tour;  // else the opening to the first alert
    int scale;
    const char* video_codec;
    const char* audio_codec;
};

// Mean absolute difference per channel between two RGB pictures of one size, the largest of the
// three.
double mean_difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    // The channels are summed apart so that a fault in one colour is not thinned out by the other
    // two: red off by 6 everywhere gives 6, not 2. Both pictures must have the same size, since b
    // is indexed by a's length.
    std::array<double, 3> sums{};
    for (std::size_t i = 0; i < a.size(); ++i) sums[i % 3] += std::abs(a[i] - b[i]);
    return *std::max_element(sums.begin(), sums.end()) / (static_cast<double>(a.size()) / 3);
}

// The same within one cell of the screen.
double cell_difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                       int width, int scale, int row, int column) {
    // A cell is 8 by 16 pixels before scaling. At scale 2, row 1 and column 2 cover y from 32 to
    // 63 and x from 32 to 47. One cell is a 2000th of an 80 by 25 screen, so an error confined to
    // it would vanish in mean_difference.
    double sum = 0;
    const int size_x = 8 * scale, size_y = 16 * scale;
    for (int y = row * size_y; y < (row + 1) * size_y; ++y)
        for (int x = column * size_x; x < (column + 1) * size_x; ++x)
            for (int k = 0; k < 3; ++k) {
                const auto at = static_cast<std::size_t>(3 * (y * width + x) + k);
                sum += std::abs(a[at] - b[at]);
            }
    return sum / (3.0 * size_x * size_y);
}

// The largest difference of any one cell: a line of text where there should be none shows here,
// however much of the screen matches.
double worst_cell_difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                             int width, int scale) {
    double worst = 0;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            worst = std::max(worst, cell_difference(a, b, width, scale, row, column));
    return worst;
}

// Gives the picture of the blink's other phase: painting the character in its own background
// colour makes it invisible. Attributes are the odd bytes of the page, hence the start at 1 and
// the step of 2. The page is passed by value, so the caller's screen is unchanged.
ScreenPage blink_hidden(ScreenPage page) {
    for (std::size_t at = 1; at < page.size(); at += 2)
        if (blinks(page[at]))
            page[at] = make_attribute(background_of(page[at]), background_of(page[at]), true);
    return page;
}

void PrintTo(const VideoCase& video, std::ostream* out) {
    *out << video.name;
}

// The picture `orvabsv png` makes of a screen, read back.
std::vector<std::uint8_t> image_tool_picture(const ScreenPage& page, int scale,
                                             const ScratchFolder& folder) {
    const auto image = encode_screen_image(page);
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before the command below opens it.
    std::ofstream(folder / "screen.bsv", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
    const std::string command =
        std::string(ORVA_DEMO_DIR) + "/orvabsv png " + (folder / "screen.bsv").string() + " " +
        (folder / "screen.png").string() + " --scale " + std::to_string(scale);
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    // libpng's simplified interface wants the structure zeroed and its version set before reading
    // begins.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    std::vector<std::uint8_t> pixels;
    // The format is set between begin and finish because PNG_IMAGE_SIZE depends on it. If the file
    // cannot be read, the result stays empty and the caller's comparison fails.
    if (png_image_begin_read_from_file(&png, (folder / "screen.png").c_str())) {
        png.format = PNG_FORMAT_RGB;
        pixels.resize(PNG_IMAGE_SIZE(png));
        png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr);
    }
    return pixels;
}

class VideoRecording : public ::testing::TestWithParam<VideoCase> {};

TEST_P(VideoRecording, FramesShowEachKeysScreenAndTheSoundIsTheSoundtrack) {
    const VideoCase& video = GetParam();
    ScratchFolder folder("video");
    RecordingRequest request;
    request.video = folder / video.file;
    request.wav = folder / "sound.wav";
    request.video_scale = video.scale;
    // The opening to the prefix search, then the cluster screen's help with its blinking marks.
    const Micros pause = 700'000;
    const RecordedRun run(video.whole_tour
                              ? kWholeTourKeys
                              : keys_up_to(static_cast<int>(guided_step("spot_alert")), "ESC"),
                          pause, request);
    const auto& key_times = run.platform.key_times();
    const auto& screens = run.platform.key_screens();
    ASSERT_EQ(key_times.size(), screens.size());

    // For every key the frame nearest the middle of its showing in each blink phase.
    std::vector<std::pair<std::int64_t, std::int64_t>> middle_frames;
    std::set<std::int64_t> wanted;
    for (const Micros key_time : key_times) {
        // Frames from the start of the wait to the key show the key's screen.
        std::int64_t first = 0;
        while (video_frame_time(first) < key_time - pause) ++first;
        std::int64_t last = first;
        while (video_frame_time(last + 1) < key_time) ++last;
        const std::int64_t middle = (first + last) / 2;
        const auto nearest = [&](bool blink_shows) {
            std::int64_t best = -1;
            for (std::int64_t f = first; f <= last; ++f)
                if (video_blink_shows(f) == blink_shows &&
                    (best < 0 || std::abs(f - middle) < std::abs(best - middle)))
                    best = f;
            return best;
        };
        middle_frames.emplace_back(nearest(true), nearest(false));
        wanted.insert(middle_frames.back().first);
        wanted.insert(middle_frames.back().second);
    }
    // After the last key, to the end: its first frame, the first of each blink phase, the last.
    const std::int64_t frame_count = video_frame_count(run.end);
    std::int64_t end_first = 0;
    while (video_frame_time(end_first) < key_times.back()) ++end_first;
    std::set<std::int64_t> end_frames = {end_first, frame_count - 1};
    for (const bool blink_shows : {true, false})
        for (std::int64_t f = end_first; f < frame_count; ++f)
            if (video_blink_shows(f) == blink_shows) {
                end_frames.insert(f);
                break;
            }
    wanted.insert(end_frames.begin(), end_frames.end());
    const DecodedVideo decoded = decode_video(*request.video, wanted);
    EXPECT_EQ(decoded.video_codec, video.video_codec);
    EXPECT_EQ(decoded.audio_codec, video.audio_codec);
    EXPECT_EQ(decoded.width, 640 * video.scale);
    EXPECT_EQ(decoded.height, 400 * video.scale);
    EXPECT_EQ(decoded.frame_count, frame_count);
    EXPECT_NEAR(decoded.duration_seconds, static_cast<double>(run.end) / 1e6,
                1.0 / kVideoFramesPerSecond);
    // The video stream lasts as the sound does, its last picture held to the end, and the file
    // holds no stream but the pictures, the sound and the captions: the chapters are the
    // container's own.
    EXPECT_NEAR(decoded.video_seconds, static_cast<double>(run.end) / 1e6,
                1.0 / kVideoFramesPerSecond);
    EXPECT_NEAR(decoded.audio_seconds, decoded.video_seconds, 1.0 / kVideoFramesPerSecond);
    EXPECT_EQ(decoded.stream_kinds,
              (std::vector{AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO, AVMEDIA_TYPE_SUBTITLE}));

    const Cp437Font font = load_unifont_cp437(kDefaultUnifontPath);
    // The pictures below are the image tool's: its renderer, checked here against the program.
    EXPECT_EQ(image_tool_picture(screens.front(), video.scale, folder),
              scale_picture(render_screen(screens.front(), font), video.scale).pixels);
    int blinking_keys = 0;
    for (std::size_t key = 0; key < screens.size(); ++key) {
        SCOPED_TRACE("key " + std::to_string(key + 1));
        const auto [shown, hidden] = middle_frames[key];
        ASSERT_TRUE(decoded.frames.contains(shown) && decoded.frames.contains(hidden));
        const auto picture = scale_picture(render_screen(screens[key], font), video.scale).pixels;
        EXPECT_LT(mean_difference(decoded.frames.at(shown), picture), 3.0);
        // Blinking cells show only their background in the other phase.
        const auto blinked =
            scale_picture(render_screen(blink_hidden(screens[key]), font), video.scale).pixels;
        EXPECT_LT(mean_difference(decoded.frames.at(hidden), blinked), 3.0);
        bool blinking = false;
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const auto at = static_cast<std::size_t>(2 * (row * kColumns + column));
                if (!blinks(screens[key][at + 1]) || screens[key][at] == ' ') continue;
                blinking = true;
                const int width = decoded.width;
                EXPECT_LT(cell_difference(decoded.frames.at(hidden), blinked, width, video.scale,
                                          row, column),
                          12.0);
                EXPECT_LT(cell_difference(decoded.frames.at(shown), picture, width, video.scale,
                                          row, column),
                          12.0);
            }
        blinking_keys += blinking;
    }
    EXPECT_GT(blinking_keys, 0) << "the run should show blinking cells";

    // To the end the video holds the screen the last key was typed at, the last a viewer saw,
    // blinking as it did; not the screen the program clears as ESC ends it.
    const auto last_seen = scale_picture(render_screen(screens.back(), font), video.scale).pixels;
    const auto last_seen_blinked =
        scale_picture(render_screen(blink_hidden(screens.back()), font), video.scale).pixels;
    for (const std::int64_t frame : end_frames) {
        SCOPED_TRACE("frame " + std::to_string(frame) + " of " + std::to_string(frame_count));
        ASSERT_TRUE(decoded.frames.contains(frame));
        EXPECT_LT(worst_cell_difference(decoded.frames.at(frame),
                                        video_blink_shows(frame) ? last_seen : last_seen_blinked,
                                        decoded.width, video.scale),
                  12.0);
    }

    // The sound track is the WAV's sound through a lossy codec: loud
    // where it is loud, silent where it is silent, block by block of 10
    // ms.
    const auto wav = read_wav(*request.wav);
    EXPECT_NEAR(static_cast<double>(decoded.sound.size()), static_cast<double>(wav.size()), 1024);
    constexpr std::size_t kBlock = 480;
    const auto rms = [&](auto&& sample, std::size_t block) {
        double sum = 0;
        for (std::size_t i = block * kBlock; i < (block + 1) * kBlock; ++i)
            sum += sample(i) * sample(i);
        return std::sqrt(sum / kBlock);
    };
    const auto from_wav = [&](std::size_t i) { return wav[i] / 32767.0; };
    const auto from_video = [&](std::size_t i) { return static_cast<double>(decoded.sound[i]); };
    const std::size_t blocks = std::min(wav.size(), decoded.sound.size()) / kBlock;
    int loud_blocks = 0;
    for (std::size_t block = 1; block + 1 < blocks; ++block) {
        const double expected = rms(from_wav, block);
        const double heard = rms(from_video, block);
        const bool silent_around = rms(from_wav, block - 1) == 0 && rms(from_wav, block + 1) == 0;
        if (expected == 0 && silent_around) {
            EXPECT_LT(heard, 0.005) << "block " << block;
        }
        if (expected > 0.1 && rms(from_wav, block - 1) > 0.1 && rms(from_wav, block + 1) > 0.1) {
            ++loud_blocks;
            EXPECT_NEAR(heard / expected, 1.0, 0.2) << "block " << block;
        }
    }
    EXPECT_GT(loud_blocks, 20);
}

// The codec names are those of FFmpeg's decoders, as decode_video reports them. The upper-case
// extension checks that letter case does not matter, and the scaled case takes the shorter run
// because its pictures have four times the pixels.
INSTANTIATE_TEST_SUITE_P(Formats, VideoRecording,
                         ::testing::Values(VideoCase{"Mp4", "tour.mp4", true, 1, "h264", "aac"},
                                           VideoCase{"Webm", "tour.WEBM", true, 1, "vp9", "opus"},
                                           VideoCase{"Mp4Scaled", "tour.mp4", false, 2, "h264",
                                                     "aac"}),
                         [](const auto& test) { return std::string(test.param.name); });

// --- Cast -------------------------------------------------------------------------------------

// What a terminal shows of a screen, in the terms the cast checker reads: texts and colour
// numbers by cell.
std::string expected_screen_json(double seconds, const ScreenPage& page) {
    std::string rows, foregrounds, backgrounds;
    for (int row = 0; row < kRows; ++row) {
        std::string text, fg = "[", bg = "[";
        for (int column = 0; column < kColumns; ++column) {
            const std::size_t at = cell_offset(row + 1, column + 1);
            text += cp437_to_utf8(page[at]);
            const std::uint8_t attribute = page[at + 1];
            // Appended piece by piece: GCC 12 misreads "literal" + string as overlapping copies.
            if (column) {
                fg += ',';
                bg += ',';
            }
            fg += std::to_string(
                kXterm256Colours[static_cast<std::size_t>(foreground_of(attribute))]);
            bg += std::to_string(
                kXterm256Colours[static_cast<std::size_t>(background_of(attribute))]);
        }
        const char* comma = row ? "," : "";
        rows += comma;
        rows += json_string(text);
        foregrounds += comma + fg + "]";
        backgrounds += comma + bg + "]";
    }
    return "{\"time\": " + std::to_string(seconds) + ", \"rows\": [" + rows + "], \"fg\": [" +
           foregrounds + "], \"bg\": [" + backgrounds + "]}";
}

TEST(CastRecording, PlayedIntoATerminalItShowsEveryKeysScreenInItsColours) {
    ScratchFolder folder("cast");
    RecordingRequest request;
    request.cast = folder / "tour.cast";
    const Micros pause = HeadlessPlatform::kKeyDelay;
    const RecordedRun run(kWholeTourKeys, pause, request);
    const auto& key_times = run.platform.key_times();
    const auto& screens = run.platform.key_screens();
    ASSERT_EQ(key_times.size(), kWholeTourKeyCount);
    std::string expected = "[";
    for (std::size_t key = 0; key < screens.size(); ++key) {
        // Midway through the wait for the key.
        const double middle = static_cast<double>(key_times[key] - pause / 2) / 1e6;
        expected += (key ? ",\n" : "") + expected_screen_json(middle, screens[key]);
    }
    // Played to its end, the screen the last key was typed at, as the video ends: ESC's clear
    // never reached a viewer.
    expected += ",\n" + expected_screen_json(static_cast<double>(run.end) / 1e6, screens.back());
    std::ofstream(folder / "expected.json") << expected << "]\n";
    const std::string command = std::string("/usr/bin/python3 ") + ORVA_SOURCE_DIR +
                                "/tests/cast_screen.py " + request.cast->string() + " " +
                                (folder / "expected.json").string();
    EXPECT_EQ(std::system(command.c_str()), 0);

    // Blinking cells are sent with the blink attribute.
    const std::string bytes = read_bytes(*request.cast);
    int blinking_screens = 0;
    for (const auto& screen : screens)
        for (std::size_t at = 1; at < screen.size(); at += 2)
            if (blinks(screen[at])) {
                ++blinking_screens;
                const std::string sgr = attribute_sgr(screen[at], ColourDepth::k256);
                EXPECT_NE(bytes.find(json_string(sgr).substr(1, sgr.size() + 4)), std::string::npos)
                    << json_string(sgr);
                break;
            }
    EXPECT_GT(blinking_screens, 0);

    // The header, then output events and markers, the last at the run's end: the screen after the
    // last key stays a pause.
    std::ifstream cast(*request.cast);
    std::string header, line, last;
    std::getline(cast, header);
    EXPECT_EQ(header.rfind("{\"version\": 2, \"width\": 80, \"height\": 25,", 0), 0u) << header;
    std::vector<std::string> markers;
    while (std::getline(cast, line)) {
        last = line;
        if (line.find(", \"m\", ") != std::string::npos) markers.push_back(line);
    }
    EXPECT_EQ(run.end, key_times.back() + pause);
    EXPECT_EQ(last.rfind("[" + std::to_string(run.end / 1'000'000) + ".", 0), 0u) << last;
    // Each chapter's marker where the key into it was taken, then each pause's where its wait
    // began, named by its label.
    std::vector<std::string> expected_markers;
    const auto marker = [](Micros at, std::string_view label) {
        char time[32];
        std::snprintf(time, sizeof time, "%lld.%06lld", static_cast<long long>(at / 1'000'000),
                      static_cast<long long>(at % 1'000'000));
        std::string event = "[";
        event.append(time).append(", \"m\", ").append(json_string(label)).append("]");
        return event;
    };
    for (std::size_t step = 1; step <= kGuidedPath.size(); ++step) {
        const int chapter = kGuidedPath[step - 1]->chapter;
        if (first_step_of_chapter(chapter) == step)
            expected_markers.push_back(
                marker(step == 1 ? 0 : key_times[step - 2],
                       kChapters[static_cast<std::size_t>(chapter - 1)].title));
        expected_markers.push_back(
            marker(key_times[step - 1] - pause, kGuidedPath[step - 1]->label));
    }
    EXPECT_EQ(markers, expected_markers);
}

// --- MP4 chapters -------------------------------------------------------------------------------

// A box as the MP4 format writes it: a 32-bit size, its type, its content.
std::string mp4_box(std::string_view type, std::string_view content) {
    const auto size = static_cast<std::uint32_t>(8 + content.size());
    std::string box;
    for (int shift = 24; shift >= 0; shift -= 8) box += static_cast<char>(size >> shift & 0xFF);
    return box + std::string(type) + std::string(content);
}

// The chapter list goes into the movie box's user data wherever that stands, or into user data of
// its own at the end; a movie box whose boxes do not fill it exactly is not changed.
TEST(Mp4ChapterList, GoesIntoTheMovieBoxsUserDataWhereverItStands) {
    const std::string list = mp4_box("chpl", "list");
    const std::string header = mp4_box("mvhd", "header"), track = mp4_box("trak", "track");
    const std::string meta = mp4_box("meta", "tags");
    struct Case {
        const char* name;
        std::string moov, expected;
    };
    const Case cases[] = {
        {"user data last", mp4_box("moov", header + track + mp4_box("udta", meta)),
         mp4_box("moov", header + track + mp4_box("udta", meta + list))},
        {"user data before a track", mp4_box("moov", header + mp4_box("udta", "") + track),
         mp4_box("moov", header + mp4_box("udta", list) + track)},
        {"no user data", mp4_box("moov", header + track),
         mp4_box("moov", header + track + mp4_box("udta", list))},
        {"not a movie box", mp4_box("mdat", header), ""},
        {"a box past the end", mp4_box("moov", header + track).substr(0, 30), ""},
        {"bytes after the movie box", mp4_box("moov", header) + "x", ""},
        {"a child past the movie box", mp4_box("moov", header + track.substr(0, 12)), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(with_user_data(c.moov, list), c.expected) << c.name;

    // In a file, the movie box must be the last box (fast start puts it first): else the file is
    // refused on one line, and nothing is left of it.
    ScratchFolder folder("mp4-chapters");
    const std::vector<VideoChapter> chapters = {{0, "One"}, {1'500'000, "Two"}};
    for (const bool movie_last : {true, false}) {
        SCOPED_TRACE(movie_last ? "movie box last" : "movie box first");
        const std::string moov = mp4_box("moov", header + track);
        const std::string media = mp4_box("ftyp", "isom") + mp4_box("mdat", "pictures");
        const auto path = folder / (movie_last ? "last.mp4" : "first.mp4");
        {
            NewOutputFile file(path);
            file.write(movie_last ? media + moov : moov + media);
            if (movie_last) {
                add_mp4_chapter_list(file, chapters);
                file.commit();
            } else {
                EXPECT_THROW(add_mp4_chapter_list(file, chapters), OutputError);
            }
        }
        if (movie_last) {
            EXPECT_EQ(read_bytes(path), media + with_user_data(moov, chapter_list_box(chapters)));
        } else {
            EXPECT_FALSE(std::filesystem::exists(path));
        }
    }
}

// Which outputs the replay refuses as overwriting each other: the run folder's own files by their
// exact names, key screens only as far as the keys reach, and paths that differ only in spelling.
TEST(OutputCollisions, RefusesExactlyTheOutputsThatWouldOverwriteEachOther) {
    const ScratchFolder scratch("output-collisions");
    const std::filesystem::path here = scratch.path();
    std::filesystem::create_directories(here / "o");
    std::filesystem::create_directory_symlink(here / "o", here / "linked");
    struct Case {
        std::optional<std::filesystem::path> wav, cast;
        std::filesystem::path out;
        std::size_t keys;
        bool refused;
    };
    const Case cases[] = {
        {here / "o/0012.bsv", {}, here / "o", 12, true},
        {here / "o/0013.bsv", {}, here / "o", 12, false},
        {here / "o/0000.bsv", {}, here / "o", 12, false},
        {here / "o/012.bsv", {}, here / "o", 12, false},
        {here / "o/00012.bsv", {}, here / "o", 12, false},
        {here / "o/12345.bsv", {}, here / "o", 12345, true},
        {here / "o/0001.BSV", {}, here / "o", 12, false},
        {here / "o/tones.tsv.wav", {}, here / "o", 12, false},
        {here / "linked/final.bsv", {}, here / "o", 1, true},
        {here / "o/x/../commands.txt", {}, here / "o/x/..", 1, true},
        {here / "o/x", here / "linked/x", here / "p", 1, true},
        {here / "o/x", here / "linked/y", here / "p", 1, false},
        {here / "o", here / "o/x", here / "p", 1, true},
        {here / "ox", here / "o/x", here / "p", 1, false},
        {here / "p", {}, here / "p/q", 1, true},
        {here / "p/q", {}, here / "p", 1, false},
    };
    for (const Case& c : cases) {
        RecordingRequest request;
        request.wav = c.wav;
        request.cast = c.cast;
        const std::string problem = colliding_outputs(request, c.out, c.keys);
        EXPECT_EQ(!problem.empty(), c.refused)
            << c.wav->string() << " " << (c.cast ? c.cast->string() : "") << " in "
            << c.out.string() << ": " << problem;
    }
}

// A script that leaves the guided path has its pauses named as the waits the tour reaches, each
// once however many keys a wait swallows; a key typed ahead at a window's first look at the
// keyboard is no pause.
TEST(CastRecording, NamesEachWaitItReachesOffThePath) {
    const auto path = split_keys(kWholeTourKeys);
    const auto through = [&](std::size_t pauses) {
        return join_keys({path.begin(), path.begin() + static_cast<std::ptrdiff_t>(pauses)});
    };
    std::vector<std::string> labels_to;
    for (const KeyWait* wait : kGuidedPath) labels_to.emplace_back(wait->label);
    const auto labels_through = [&](std::size_t pauses, std::vector<std::string> more) {
        std::vector<std::string> labels(labels_to.begin(),
                                        labels_to.begin() + static_cast<std::ptrdiff_t>(pauses));
        labels.insert(labels.end(), more.begin(), more.end());
        return labels;
    };
    const std::size_t table = guided_step("wwv_table");
    const std::size_t prompt = guided_step("wwv_opened");
    struct Case {
        std::string keys;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {through(prompt - 1) + ",x,d,t",
         labels_through(prompt, {"load_dx_spots", "talk_mode", "xmit_window"})},
        {through(table - 1) + ",M,x,y,ESC,v",
         labels_through(table, {"muf_chart_from_table", "view_wwv", "wwv_opened"})},
        {through(table - 2) + ",w,ahead:ESC", labels_through(table - 1, {"view_wwv"})},
    };
    std::set<std::string> titles;
    for (const Chapter& chapter : kChapters) titles.emplace(chapter.title);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ScratchFolder folder("cast_off_path");
        RecordingRequest request;
        request.cast = folder / "run.cast";
        const RecordedRun run(c.keys, HeadlessPlatform::kKeyDelay, request);
        std::ifstream cast(*request.cast);
        std::vector<std::string> labels;
        for (std::string line; std::getline(cast, line);) {
            const std::string marker = ", \"m\", \"";
            const std::size_t at = line.find(marker);
            if (at == std::string::npos) continue;
            const std::string label =
                line.substr(at + marker.size(), line.rfind('"') - at - marker.size());
            if (!titles.contains(label)) labels.push_back(label);
        }
        EXPECT_EQ(labels, c.labels);
    }
}

}  // namespace
}  // namespace orva::testing
