// The talk screen tour: the CW sentence typed as its Morse sounds, the pause before the DX spot,
// and ESC at its waits; its screens are held by the golden screens.
#include <gtest/gtest.h>

#include "tests/whole_tour.hpp"
#include "tour/scenes.hpp"

namespace orva::testing {
namespace {

// The sentence and its Morse are the tour's own (the golden track holds the tones); these tests
// hold the timing: each character typed as its element starts, no gap, the pause before the spot.
constexpr std::string_view kSentence = kCwPlainText;

class TalkTour : public ::testing::Test {
  protected:
    TalkTour() : run(std::string(kWholeTourKeys)) { end = run.run(); }
    TimedTourRun run;
    RunEnd end;
};

TEST_F(TalkTour, TheSentenceIsTypedAsTheMorseStartsAndSoundsToTheEnd) {
    ASSERT_EQ(end, RunEnd::kEndedByItself);
    EXPECT_EQ(run.vars().cw_plain_text, kSentence);
    const std::string_view rendering = kCwMorse;

    const auto& tones = run.platform().tones();
    const auto first = find_tones(tones, morse_tones(rendering, 1.5, 3.5, 1.5));
    ASSERT_TRUE(first) << "the sentence's Morse at 800 Hz, 1.5 and 3.5 ticks, gaps of 1.5";
    const RecordedTone& last = tones[*first + rendering.size() - 1];
    EXPECT_NEAR(static_cast<double>(tone_end(last) - tones[*first].start),
                325 / kTicksPerSecond * 1e6, 200);
    for (std::size_t i = 1; i < rendering.size(); ++i)
        EXPECT_EQ(tones[*first + i].start, tone_end(tones[*first + i - 1])) << "no gap at " << i;

    // Character k appears as element k starts to sound (a blank over the blank CW window shows
    // no change).
    for (std::size_t k = 1; k <= kSentence.size(); ++k) {
        if (kSentence[k - 1] == ' ') continue;
        const auto shown = run.platform().first_shown(9, 2, kSentence.substr(0, k));
        ASSERT_TRUE(shown) << k;
        EXPECT_EQ(*shown, tones[*first + k - 1].start) << k;
    }
}

TEST_F(TalkTour, ThePageLeftBehindTheDxSpotAndItsMorse) {
    // Page 1 keeps the screen as it stood with the status line, before the spot came in.
    Screen page1;
    std::copy_n(run.console().page(1).begin(), kPageShownBytes, page1.bytes.begin());
    EXPECT_EQ(page1.text(25, 40, 8), "[   0\xF8 ]");
    EXPECT_EQ(page1.text(1, 14, 4), "0634");
    EXPECT_EQ(page1.text(4, 2, 5), "ccccc");
    EXPECT_EQ(page1.text(21, 32, 5), "ccccc");
    EXPECT_EQ(run.vars().morse_text, kMorseDx);
}

// The spot alert sounds two seconds after the spot scene's first line appears.
TEST_F(TalkTour, TheSpotAlertFollowsATwoSecondPause) {
    const auto& tones = run.platform().tones();
    const auto cw = find_tones(tones, morse_tones(kCwMorse, 1.5, 3.5, 1.5));
    ASSERT_TRUE(cw);
    const auto dx = find_tones(tones, morse_tones(kMorseDx, 0.5, 2.5, 0.5), *cw + kCwMorse.size());
    ASSERT_TRUE(dx);
    const Micros key = run.platform().key_time(key::kOptionsSummary);
    const auto line = run.platform().first_shown(4, 2, "We are now back on the cluster");
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, key) << "shown as the pause begins";
    const Micros pause = tones[*dx].start - key;
    EXPECT_GE(pause, 2'000'000);
    EXPECT_LT(pause, 2'020'000);
    const auto spot = run.platform().first_shown(21, 32, "OD5QX");
    ASSERT_TRUE(spot);
    EXPECT_GT(*spot, tones[*dx].start) << "the spot's data follow the alert";
}

TEST(TalkTourClock, ThePauseBeforeTheSpotLastsTwoSecondsAcrossMidnight) {
    // Where the pause begins, on the run's own clock.
    Micros pause_start = 0;
    {
        TimedTourRun first{std::string(kWholeTourKeys)};
        ASSERT_EQ(first.run(), RunEnd::kEndedByItself);
        pause_start = first.platform().key_time(key::kOptionsSummary);
    }
    // Start the clock so that the pause begins between 23:59:58 and 23:59:59.
    const long long seconds_of_day = 86400 - 2 - pause_start / 1'000'000;
    ASSERT_GT(seconds_of_day, 0);
    const auto two_digits = [](long long n) {
        return std::string(n < 10 ? "0" : "") + std::to_string(n);
    };
    const std::string clock = "1991-10-01 " + two_digits(seconds_of_day / 3600) + ":" +
                              two_digits(seconds_of_day / 60 % 60) + ":" +
                              two_digits(seconds_of_day % 60);

    TimedTourRun run(std::string(kWholeTourKeys), clock);
    ASSERT_EQ(run.run(), RunEnd::kEndedByItself);
    const Micros key = run.platform().key_time(key::kOptionsSummary);
    ASSERT_EQ(key, pause_start);
    const auto& tones = run.platform().tones();
    const auto cw = find_tones(tones, morse_tones(kCwMorse, 1.5, 3.5, 1.5));
    ASSERT_TRUE(cw);
    const auto dx = find_tones(tones, morse_tones(kMorseDx, 0.5, 2.5, 0.5), *cw + kCwMorse.size());
    ASSERT_TRUE(dx);
    const Micros pause = tones[*dx].start - key;
    EXPECT_GE(pause, 2'000'000);
    EXPECT_LT(pause, 2'020'000);
    EXPECT_GE(time_of_day_micros(run.platform().utc_now() - run.platform().monotonic_now() + key),
              86'398'000'000LL);
    EXPECT_LT(time_of_day_micros(run.platform().utc_now() - run.platform().monotonic_now() +
                                 tones[*dx].start),
              1'000'000LL)
        << "the pause ends after midnight";
}

TEST(PauseForSeconds, MeasuresElapsedTimeAlsoAcrossMidnight) {
    struct Case {
        const char* clock;
        Micros fraction;
    };
    const Case cases[] = {
        {"1991-10-01 12:00:00", 0},
        {"1991-10-01 23:59:59", 0},
        {"1991-10-01 23:59:58", 995'000},
        {"1991-10-01 23:59:59", 999'000},
    };
    for (const Case& c : cases) {
        Micros start = 0;
        ASSERT_TRUE(parse_utc_text(c.clock, start));
        HeadlessPlatform platform(start + c.fraction, {});
        Console console(platform);
        pause_for_seconds(console, 2);
        EXPECT_GE(platform.monotonic_now(), 2'000'000) << c.clock;
        EXPECT_LT(platform.monotonic_now(), 2'020'000) << c.clock;
    }
}

struct EscCase {
    int key;
    std::size_t keys_taken;
};

// ESC at PRESS M and at Now press P ends the tour; at the terminal help and under the command
// window it only goes on.
TEST(TalkTourKeys, EscEndsAtTheTourWaitsOnly) {
    const EscCase cases[] = {
        {key::kTalkCommands, key::kTalkCommands}, {key::kPortPrompt, key::kPortPrompt},
        {key::kTalkWindows, key::kTalkWindows},   {key::kDxSpot, key::kDxSpot},
        {key::kTerminalHelp, kWholeTourKeyCount}, {key::kCommandWindow, kWholeTourKeyCount},
    };
    for (const EscCase& c : cases) {
        TourRun run(keys_with(c.key, "ESC"));
        EXPECT_EQ(run.run(), RunEnd::kEndedByItself) << c.key;
        EXPECT_EQ(run.keys_taken(), c.keys_taken) << c.key;
        EXPECT_TRUE(run.platform().commands().size() == (c.keys_taken == kWholeTourKeyCount))
            << c.key;
    }
}

// An ESC typed during the CW loop is read only after the whole sentence has been sent.
TEST(TalkTourKeys, EscDuringTheCwEndsWhenTheLastElementStarts) {
    TourRun run(keys_up_to(key::kCw, "ahead:ESC"));
    EXPECT_EQ(run.run(), RunEnd::kEndedByItself);
    EXPECT_EQ(run.keys_taken(), static_cast<std::size_t>(key::kCw));
    const auto& tones = run.platform().tones();
    const auto cw = find_tones(tones, morse_tones(kCwMorse, 1.5, 3.5, 1.5));
    ASSERT_TRUE(cw);
    EXPECT_EQ(tones.size(), *cw + kCwMorse.size()) << "the last element is the last tone";
    EXPECT_EQ(run.platform().monotonic_now(), tones.back().start);
}

}  // namespace
}  // namespace orva::testing
