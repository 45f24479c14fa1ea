// The speaker on a real SDL device: SDL's disk driver records what it plays, at its own pacing,
// which runs a few per cent faster than the monotonic clock. The alerts' continuous sequences
// must reach it without a gap, and the Morse letters with exactly their own silences.
#include "platform/sound/sdl_audio.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "alerts/klaxon.hpp"
#include "alerts/morse.hpp"
#include "alerts/siren.hpp"
#include "console/console.hpp"
#include "platform/host_clock.hpp"
#include "tests/scratch_folder.hpp"
#include "tour/scenes.hpp"

namespace orva::testing {
namespace {

// Real time and the SDL speaker, nothing else.
class SpeakerOnlyPlatform final : public Platform {
  public:
    explicit SpeakerOnlyPlatform(SdlAudio& audio) : audio_(audio) {}
    Micros monotonic_now() override { return monotonic_micros(); }
    Micros utc_now() override { return clock_micros(CLOCK_REALTIME); }
    void present(std::span<const std::uint8_t, kPageShownBytes>, const CursorState&) override {}
    std::string read_key() override { return {}; }
    void wait_for_key() override {}
    void sleep_until(Micros deadline) override {
        const timespec until{static_cast<time_t>(deadline / 1'000'000),
                             static_cast<long>(deadline % 1'000'000) * 1000};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
        }
    }
    void sound_tone(const Tone& tone) override { audio_.play(tone); }
    void stop_tones() override { audio_.stop(); }
    void run_command(const std::string&) override {}

  private:
    SdlAudio& audio_;
};

struct Recording {
    int sample_rate = 0;
    std::vector<float> samples;
};

// Plays `sequence` on SDL's disk driver at its default pacing and reads back what it wrote.
Recording record(const std::function<void(Console&)>& sequence) {
    ScratchFolder folder("sdl_audio");
    const auto file = folder.path() / "speaker.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.string().c_str(), 1);
    unsetenv("SDL_DISKAUDIODELAY");
    Recording recording;
    {
        SdlAudio audio;
        EXPECT_TRUE(audio.active()) << audio.problem();
        if (!audio.active()) return recording;
        recording.sample_rate = audio.sample_rate();
        SpeakerOnlyPlatform platform(audio);
        Console console(platform, folder.path());
        sequence(console);
        // Until the last tone has been played out.
        platform.sleep_until(monotonic_micros() + 600'000);
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    recording.samples.resize(bytes.size() / sizeof(float));
    std::memcpy(recording.samples.data(), bytes.data(), recording.samples.size() * sizeof(float));
    return recording;
}

// Sound and silence in turn from the first sound to the last, in milliseconds; silence is a
// millisecond or more of samples at rest (a wave's zero crossing is not).
struct Stretches {
    std::vector<double> sounds;
    std::vector<double> silences;
};

Stretches stretches_of(const Recording& recording) {
    Stretches out;
    const auto& s = recording.samples;
    const double per_ms = recording.sample_rate / 1000.0;
    const auto quiet_run = static_cast<std::size_t>(std::lround(per_ms));
    std::size_t first = 0;
    while (first < s.size() && std::fabs(s[first]) < 1e-3f) ++first;
    std::size_t last = s.size();
    while (last > first && std::fabs(s[last - 1]) < 1e-3f) --last;
    std::size_t sound_start = first;
    for (std::size_t i = first; i < last;) {
        if (std::fabs(s[i]) >= 1e-3f) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < last && std::fabs(s[end]) < 1e-3f) ++end;
        if (end - i >= quiet_run) {
            out.sounds.push_back(static_cast<double>(i - sound_start) / per_ms);
            out.silences.push_back(static_cast<double>(end - i) / per_ms);
            sound_start = end;
        }
        i = end;
    }
    if (last > first) out.sounds.push_back(static_cast<double>(last - sound_start) / per_ms);
    return out;
}

double ticks_ms(double ticks) {
    return ticks / kTicksPerSecond * 1000.0;
}

TEST(SdlAudioDisk, ContinuousAlertsHaveNoGap) {
    const std::pair<const char*, std::function<void(Console&)>> sequences[] = {
        {"klaxon", [](Console& console) { sound_klaxon(console); }},
        {"siren", [](Console& console) { sound_siren(console); }},
    };
    for (const auto& [name, sequence] : sequences) {
        const Recording recording = record(sequence);
        const Stretches found = stretches_of(recording);
        ASSERT_FALSE(found.sounds.empty()) << name << ": nothing was recorded";
        EXPECT_TRUE(found.silences.empty())
            << name << ": " << found.silences.size() << " gap(s), the first "
            << found.silences.front() << " ms after " << found.sounds.front() << " ms of sound";
    }
}

TEST(SdlAudioDisk, MorseKeepsItsOwnSilences) {
    const Recording recording = record([](Console& console) { play_morse(console, kMorseDx); });
    const Stretches found = stretches_of(recording);
    // "- . .   - . . -": a dash five dots long, one-dot gaps, three between the letters.
    const double dot = ticks_ms(0.5), dash = ticks_ms(2.5);
    const std::vector<double> sounds = {dash, dot, dot, dash, dot, dot, dash};
    const std::vector<double> silences = {dot, dot, 3 * dot, dot, dot, dot};
    ASSERT_EQ(found.sounds.size(), sounds.size());
    ASSERT_EQ(found.silences.size(), silences.size());
    // The fades at each end of a tone move its edges by a fraction of a millisecond.
    for (std::size_t i = 0; i < sounds.size(); ++i)
        EXPECT_NEAR(found.sounds[i], sounds[i], 1.5) << "sound " << i + 1;
    for (std::size_t i = 0; i < silences.size(); ++i)
        EXPECT_NEAR(found.silences[i], silences[i], 1.5) << "silence " << i + 1;
}

TEST(SdlAudio, WithoutADeviceShutsDownAndSaysWhy) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudio audio;
    EXPECT_FALSE(audio.active());
    EXPECT_FALSE(audio.device_open());
    EXPECT_FALSE(audio.problem().empty());
    EXPECT_FALSE(audio.close_time().has_value());
    audio.play({800, monotonic_micros(), 100'000, 1.82});
    EXPECT_FALSE(audio.device_open());
}

TEST(SdlAudio, ClosesTheDeviceAfterASecondOfSilenceAndOpensItForTheNextTone) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio audio;
    ASSERT_TRUE(audio.active()) << audio.problem();
    EXPECT_TRUE(audio.problem().empty());
    const Micros now = monotonic_micros();
    const auto close_time = audio.close_time();
    ASSERT_TRUE(close_time.has_value());
    EXPECT_GE(*close_time, now);
    EXPECT_LE(*close_time, now + 1'000'000);
    audio.close_if_silent(*close_time - 1);
    EXPECT_TRUE(audio.device_open());
    audio.close_if_silent(*close_time);
    EXPECT_FALSE(audio.device_open());
    EXPECT_FALSE(audio.close_time().has_value());

    // The next tone opens it again, and the second of silence counts from that tone's end.
    const Tone tone{800, monotonic_micros(), 50'000, 0.91};
    audio.play(tone);
    EXPECT_TRUE(audio.device_open());
    EXPECT_EQ(audio.close_time(), tone.start + tone.duration + 1'000'000);
}

TEST(SdlAudio, ATimedSilenceAloneLeavesTheDeviceClosed) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio audio;
    ASSERT_TRUE(audio.active()) << audio.problem();
    audio.close_if_silent(*audio.close_time());
    audio.play({0, monotonic_micros(), 50'000, 0.91});
    EXPECT_FALSE(audio.device_open());
}

}  // namespace
}  // namespace orva::testing
