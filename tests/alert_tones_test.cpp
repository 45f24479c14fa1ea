/*
 * Checks what the alerts sound and when, using the tone log and simulated clock of the headless
 * platform. Each test builds a Speaker, plays an alert on its console, then compares the recorded
 * tones and the time at which the call returned. Morse is tested against hand-written tone lists,
 * while the klaxon and siren are looked up in the golden track and checked here for their timing.
 * Durations are in clock ticks, and recorded start times in microseconds are converted before they
 * are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alerts/klaxon.hpp"
#include "alerts/morse.hpp"
#include "alerts/siren.hpp"
#include "console/clock_text.hpp"
#include "console/console.hpp"
#include "platform/headless/headless_platform.hpp"
#include "tests/whole_tour.hpp"

namespace orva {
namespace {

// One recorded tone without its start time, so that sequences can be compared whatever the moment
// they were played. Equality is exact, also for the ticks.
struct Tone {
    int hz;
    double ticks;
    bool operator==(const Tone&) const = default;
};

// Lets a failed comparison print readable tones.
std::ostream& operator<<(std::ostream& out, const Tone& tone) {
    return out << tone.hz << " Hz/" << tone.ticks;
}

constexpr Tone kDash{800, 2.5};
constexpr Tone kDot{800, 0.5};
// A pause is recorded as a tone of 0 Hz, so silences count in the tone lists and in the timing.
constexpr Tone kGap{0, 0.5};

double ticks_of(Micros micros) {
    return static_cast<double>(micros) * kTicksPerSecond / 1e6;
}

// A console on the headless platform with the clock at a given time of day.
struct Speaker {
    // Declared before the console, which is constructed from it and so needs it to exist first.
    HeadlessPlatform platform;
    Console console;

    explicit Speaker(const std::string& clock = "1991-10-01 14:30:00", const std::string& keys = "")
        : platform(testing::utc_at(clock), parse_key_script(keys)), console(platform) {}

    std::vector<Tone> tones() const {
        std::vector<Tone> out;
        for (const RecordedTone& tone : platform.tones())
            out.push_back({tone.frequency_hz, tone.duration_ticks});
        return out;
    }

    // Every tone starts where the one before it ended.
    void expect_back_to_back() const {
        const auto& tones = platform.tones();
        // Compares neighbours, so a run of no tones or one tone passes unchecked; the tolerance
        // absorbs the rounding of starts to whole microseconds.
        for (std::size_t i = 1; i < tones.size(); ++i)
            EXPECT_NEAR(ticks_of(tones[i].start - tones[i - 1].start), tones[i - 1].duration_ticks,
                        1e-3)
                << "tone " << i;
    }

    // From the first tone's start to the last tone's end.
    double total_ticks() const {
        const auto& tones = platform.tones();
        if (tones.empty()) return 0;
        // Measured from the recorded starts, not by adding up durations, so an unexpected wait
        // between tones would lengthen it.
        return ticks_of(tones.back().start - tones.front().start) + tones.back().duration_ticks;
    }
};

struct MorseCase {
    const char* name;
    std::string_view rendering;
    // The totals are in ticks: "-   . ." gives 2.5 + 3 * 0.5 + 0.5 + 0.5 + 0.5 = 5.5.
    std::vector<Tone> tones;
    double total_ticks;
};

// The rule, not the alerts' letters (the golden track holds those): a dot, a dash, a gap for each
// blank, nothing for any other character.
const MorseCase kMorseCases[] = {
    {"a letter", ". -", {kDot, kGap, kDash}, 3.5},
    {"two letters", "-   . .", {kDash, kGap, kGap, kGap, kDot, kGap, kDot}, 5.5},
    {"empty", "", {}, 0},
    {"letters and digits add no pause", "-X7.", {kDash, kDot}, 3},
    {"two blanks", "  ", {kGap, kGap}, 1},
};

TEST(PlayMorse, SoundsEachRenderingBackToBackAndReturnsAsItsLastElementStarts) {
    for (const MorseCase& c : kMorseCases) {
        SCOPED_TRACE(c.name);
        Speaker speaker;
        play_morse(speaker.console, c.rendering);
        EXPECT_EQ(speaker.tones(), c.tones);
        speaker.expect_back_to_back();
        EXPECT_NEAR(speaker.total_ticks(), c.total_ticks, 1e-3);
        const auto& tones = speaker.platform.tones();
        // The clock stands at the last tone's start, not its end; an empty rendering must let no
        // time pass at all.
        EXPECT_EQ(speaker.platform.monotonic_now(), tones.empty() ? 0 : tones.back().start);
    }
}

TEST(PlayMorse, ANextRenderingWaitsForATrailingDashToEnd) {
    Speaker speaker;
    play_morse(speaker.console, ". -");
    // Taken before the second call, which adds to the tone list and moves its back.
    const Micros dash_start = speaker.platform.tones().back().start;
    EXPECT_EQ(speaker.platform.monotonic_now(), dash_start) << "returned while the dash sounds";
    play_morse(speaker.console, ".");
    // The first rendering gives three tones (dot, gap, dash), so index 3 is the second rendering's
    // dot.
    ASSERT_EQ(speaker.platform.tones().size(), 4u);
    EXPECT_NEAR(ticks_of(speaker.platform.tones()[3].start - dash_start), 2.5, 1e-3);
}

// The alerts' tones are the golden track's; here their timing: back to back, and the call returns
// as the last tone starts.
TEST(Klaxon, SoundsBackToBackAsInTheGoldenTrack) {
    Speaker speaker;
    sound_klaxon(speaker.console);
    ASSERT_FALSE(speaker.tones().empty());
    EXPECT_TRUE(testing::find_in_track(testing::golden_tone_track(),
                                       testing::tones_sounded_by(sound_klaxon)))
        << "the klaxon alone sounds as in the tour";
    speaker.expect_back_to_back();
    EXPECT_EQ(speaker.platform.monotonic_now(), speaker.platform.tones().back().start);
}

// The number of tones of one sweep: the shortest period the tones repeat with.
std::size_t sweep_length(const std::vector<Tone>& tones) {
    for (std::size_t period = 1; period < tones.size(); ++period) {
        bool repeats = true;
        for (std::size_t i = period; i < tones.size() && repeats; ++i)
            repeats = tones[i] == tones[i - period];
        if (repeats) return period;
    }
    return tones.size();
}

TEST(Siren, WholeSweepsForAtLeastFourSecondsAlsoAcrossMidnight) {
    Speaker afternoon;
    sound_siren(afternoon.console);
    const auto sweeps = afternoon.tones();
    ASSERT_FALSE(sweeps.empty());
    EXPECT_TRUE(testing::find_in_track(testing::golden_tone_track(),
                                       testing::tones_sounded_by(sound_siren)))
        << "the siren alone sounds as in the tour";
    const std::size_t sweep = sweep_length(sweeps);
    ASSERT_LT(sweep, sweeps.size()) << "the siren repeats its sweep";
    double sweep_ticks = 0;
    for (std::size_t i = 0; i < sweep; ++i) sweep_ticks += sweeps[i].ticks;

    // The second clock passes midnight during the siren, when the time of day drops back to zero;
    // a duration measured by it alone would go wrong there.
    for (const char* clock : {"1991-10-01 14:30:00", "1991-10-01 23:59:58"}) {
        SCOPED_TRACE(clock);
        Speaker speaker(clock);
        sound_siren(speaker.console);
        const auto tones = speaker.tones();
        ASSERT_EQ(tones.size() % sweep, 0u) << "the siren ends on a whole sweep";
        EXPECT_EQ(tones, sweeps) << "the same sweeps at any time of day";
        speaker.expect_back_to_back();
        const double seconds = speaker.total_ticks() / kTicksPerSecond;
        EXPECT_GE(seconds, 4.0);
        // Less than one sweep beyond four seconds means that the last sweep began before the four
        // seconds were up.
        EXPECT_LT(seconds, 4.0 + sweep_ticks / kTicksPerSecond);
    }
}

TEST(Alerts, LeaveAPendingKeyForTheCaller) {
    // The key is already waiting when the first alert starts.
    Speaker speaker("1991-10-01 14:30:00", "ahead:x");
    play_morse(speaker.console, "- . .   - . . -");
    sound_klaxon(speaker.console);
    sound_siren(speaker.console);
    EXPECT_TRUE(speaker.platform.key_screens().empty()) << "no key was taken";
    // Polling still yields the key, so it was neither taken nor discarded.
    EXPECT_EQ(speaker.console.poll_key(), "x");
}

}  // namespace
}  // namespace orva
