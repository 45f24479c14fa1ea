#include <gtest/gtest.h>

#include <map>

#include "tests/whole_tour.hpp"
#include "tour/scenes.hpp"

namespace orva::testing {
namespace {

constexpr std::string_view kSentence = "I CAN SEND CW OUT THE PRINTER PORT";

// International Morse: one blank between the elements of a letter, two between letters and
// five between words.
std::string morse_of(std::string_view sentence) {
    const std::map<char, std::string_view> code = {
        {'A', ".-"},  {'C', "-.-."}, {'D', "-.."}, {'E', "."},    {'H', "...."},
        {'I', ".."},  {'N', "-."},   {'O', "---"}, {'P', ".--."}, {'R', ".-."},
        {'S', "..."}, {'T', "-"},    {'U', "..-"}, {'W', ".--"},
    };
    std::string out;
    bool letter_before = false;
    for (char c : sentence) {
        if (c == ' ') {
            out += "     ";
            letter_before = false;
            continue;
        }
        if (letter_before) out += "  ";
        const std::string_view elements = code.at(c);
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (i > 0) out += ' ';
            out += elements[i];
        }
        letter_before = true;
    }
    return out;
}

// The text stands at row, column, and the image's own cell follows it.
::testing::AssertionResult shows(const Screen& s, int row, int column, std::string_view text) {
    const std::string found = s.text(row, column, text.size() + 1);
    const char next = found.back();
    if (found.substr(0, text.size()) == text && (next == 'c' || next == 't'))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "row " << row << " shows \"" << found << "\"";
}

class TalkTour : public ::testing::Test {
  protected:
    TalkTour() : run(std::string(kWholeTourKeys)) { end = run.run(); }
    TimedTourRun run;
    RunEnd end;
};

TEST_F(TalkTour, TalkWindowsTerminalHelpAndPressM) {
    ASSERT_EQ(end, RunEnd::kEndedByItself);
    const Screen windows = run.at_key(key::kTalkWindows);
    EXPECT_EQ(windows.text(1, 1, 5), "ttttt");
    EXPECT_EQ(windows.character(18, 19), 0xD4) << "window 14/12/17 ends on row 18";
    EXPECT_EQ(windows.attribute(10, 19), attr(14, 12));
    EXPECT_EQ(windows.text(11, 20, 40), "This is the the TALK window.  It is     ");
    EXPECT_EQ(windows.text(16, 20, 10), "transmit. ");
    EXPECT_TRUE(windows.has_attribute(11, 20, 36, attr(11, 12)));
    EXPECT_EQ(windows.attribute(11, 56), attr(14, 12)) << "the window's own blanks";
    EXPECT_EQ(windows.text(17, 34, 13), "PRESS ANY KEY");
    EXPECT_TRUE(windows.has_attribute(17, 34, 13, attr(11, 12)));

    const Screen help = run.at_key(key::kTerminalHelp);
    EXPECT_EQ(help.text(3, 30, 17), "QUICK HELP SCREEN");
    EXPECT_EQ(help.character(18, 19), 't') << "the window is gone";

    const Screen press_m = run.at_key(key::kPressM);
    EXPECT_EQ(press_m.text(3, 30, 5), "ttttt") << "the help is gone";
    EXPECT_EQ(press_m.character(15, 60), 0xBE) << "window 14/12/14 ends on row 15";
    EXPECT_EQ(press_m.text(11, 20, 37), "We will only look at some of the more");
    EXPECT_EQ(press_m.text(13, 20, 15), "operating mode.");
    EXPECT_TRUE(press_m.has_attribute(12, 20, 40, attr(14, 12)));
    EXPECT_EQ(press_m.text(14, 35, 7), "PRESS M");
    EXPECT_EQ(press_m.attribute(14, 35), attr(14, 12));
}

TEST_F(TalkTour, CommandWindowWithItsExplanationThenNowPressP) {
    const Screen command = run.at_key(key::kCommandWindow);
    EXPECT_EQ(command.character(3, 8), 0xC9);
    EXPECT_EQ(command.character(12, 50), 't') << "the PRESS M window is gone";
    EXPECT_TRUE(
        shows(command, 22, 2,
              "This window allows the user to press any single highlighted letter to send"));
    EXPECT_TRUE(
        shows(command, 23, 2,
              "the appropriate command to the cluster. The commands may be activated with"));
    EXPECT_TRUE(shows(command, 24, 2, "the mouse as well."));
    EXPECT_TRUE(command.has_attribute(22, 2, 74, attr(11, 1)));
    EXPECT_EQ(command.character(22, 76), 't');

    const Screen press_p = run.at_key(key::kPressP);
    EXPECT_EQ(press_p.character(3, 8), 't') << "the command window is gone";
    EXPECT_EQ(press_p.text(22, 2, 4), "tttt");
    EXPECT_EQ(press_p.character(12, 60), 0xBE) << "window 14/12/11 ends on row 12";
    EXPECT_EQ(press_p.text(11, 20, 40),
              std::string(15, ' ') + "Now press P" + std::string(14, ' '));
    EXPECT_TRUE(press_p.has_attribute(11, 35, 11, attr(14, 12)));
}

TEST_F(TalkTour, TheSentenceIsTypedAsTheMorseStartsAndSoundsToTheEnd) {
    EXPECT_EQ(run.vars().cw_plain_text, kSentence);
    const std::string rendering = morse_of(kSentence);
    ASSERT_EQ(rendering.size(), 178u);

    const auto& tones = run.platform().tones();
    const auto first = find_tones(tones, morse_tones(rendering, 1.5, 3.5, 1.5));
    ASSERT_TRUE(first) << "the sentence's Morse at 800 Hz, 1.5 and 3.5 ticks, gaps of 1.5";
    const RecordedTone& last = tones[*first + 177];
    EXPECT_NEAR(static_cast<double>(tone_end(last) - tones[*first].start),
                325 / kTicksPerSecond * 1e6, 200);
    for (std::size_t i = 1; i < 178; ++i)
        EXPECT_EQ(tones[*first + i].start, tone_end(tones[*first + i - 1])) << "no gap at " << i;

    // Character k appears as element k starts to sound (a blank over the blank CW window shows
    // no change).
    for (std::size_t k = 1; k <= kSentence.size(); ++k) {
        if (kSentence[k - 1] == ' ') continue;
        const auto shown = run.platform().first_shown(9, 2, kSentence.substr(0, k));
        ASSERT_TRUE(shown) << k;
        EXPECT_EQ(*shown, tones[*first + k - 1].start) << k;
    }

    const Screen cw = run.at_key(key::kCw);
    EXPECT_EQ(cw.text(9, 2, 34), kSentence);
    EXPECT_TRUE(cw.has_attribute(9, 2, 34, attr(0, 11)));
    // Positions 35 to 39 write nothing: the row keeps what the split screen left there.
    for (int column = 36; column <= 41; ++column) {
        EXPECT_EQ(cw.character(9, column), cw.character(9, 60)) << column;
        EXPECT_EQ(cw.attribute(9, column), cw.attribute(9, 60)) << column;
    }
}

TEST_F(TalkTour, OptionsSummaryOverTheCwScreen) {
    const Screen summary = run.at_key(key::kOptionsSummary);
    EXPECT_EQ(summary.text(9, 2, 34), kSentence);
    EXPECT_EQ(summary.character(19, 60), 0xBE) << "window 14/12/18 ends on row 19";
    EXPECT_EQ(summary.text(11, 20, 36), "We have completed the tour of these ");
    EXPECT_EQ(summary.text(16, 20, 33), "the proper radio interface units.");
    EXPECT_TRUE(summary.has_attribute(13, 20, 39, attr(15, 12)));
    EXPECT_EQ(summary.text(17, 20, 40), std::string(40, ' '));
    EXPECT_EQ(summary.text(18, 32, 13), "PRESS ANY KEY");
    EXPECT_TRUE(summary.has_attribute(18, 32, 13, attr(14, 12)));
}

TEST_F(TalkTour, DxSpotOnTheClusterScreen) {
    const Screen s = run.at_key(key::kDxSpot);
    EXPECT_EQ(s.character(3, 3), 'c');
    EXPECT_EQ(s.text(1, 14, 4), "0634");
    EXPECT_EQ(s.text(1, 70, 4), "1823");
    EXPECT_EQ(s.text(8, 45, 10), "10-01-1991");

    // The status line, yellow on red; the bearing shows two blanks and 0, then the degree sign.
    EXPECT_EQ(s.text(25, 26, 13), "[ Radio  ON ]");
    EXPECT_EQ(s.text(25, 40, 8), "[   0\xF8 ]");
    EXPECT_EQ(s.text(25, 49, 13), "[\x1B Rotator \x1A]");
    EXPECT_EQ(s.text(25, 63, 16), "[   Connected  ]");
    for (auto [column, length] : {std::pair{26, 13}, {40, 8}, {49, 13}, {63, 16}})
        EXPECT_TRUE(s.has_attribute(25, column, static_cast<std::size_t>(length), attr(14, 4)))
            << column;
    for (int column : {25, 39, 48, 62, 79}) {
        EXPECT_EQ(s.character(25, column), 'c') << column;
        EXPECT_EQ(s.attribute(25, column), TourRun::image_attribute) << column;
    }

    EXPECT_TRUE(
        shows(s, 4, 2, "We are now back on the cluster screen and there is DX being reported:"));
    EXPECT_TRUE(s.has_attribute(4, 2, 69, attr(11, 0)));
    EXPECT_TRUE(
        shows(s, 5, 2, "On the left we see all the status for the spot reported and on the right"));
    EXPECT_TRUE(
        shows(s, 6, 2, "we see the instant BAND data.  We have it confirmed on 10 meters.  Right"));
    EXPECT_TRUE(
        shows(s, 7, 2, "below BAND STATUS we see how many countries we have on this band."));
    EXPECT_TRUE(s.has_attribute(7, 2, 65, attr(14, 0)));

    struct Field {
        int row;
        int column;
        std::string_view text;
        std::uint8_t attribute;
    };
    const Field fields[] = {
        {21, 32, "OD5QX", attr(14, 12)},
        {21, 44, "28050.3", attr(14, 12)},
        {21, 53, "0345Z", attr(14, 12)},
        {21, 59, "Q1FK", attr(14, 12)},
        {21, 70, "Q", attr(12, 0)},
        {22, 32, "Any spot comments apear on this line", attr(15, 13)},
        {22, 70, "97", attr(11, 9)},
        {22, 74, "23", attr(11, 9)},
        {22, 78, "3", attr(11, 9)},
        {23, 12, "Lebanon", attr(14, 0)},
        {23, 36, "54/234", attr(14, 0)},
        {23, 48, "5467 Mi", attr(14, 0)},
        {23, 59, "39", attr(14, 0)},
        {23, 72, "20", attr(14, 0)},
        {14, 9, "\xFB", attr(14, 0)},
        {15, 9, "\xFB", attr(14, 0)},
        {15, 13, "\xFB", attr(14, 0)},
        {17, 9, "\xFB", attr(14, 0)},
        {19, 9, "\xFB", attr(14, 0)},
        {19, 13, "\xFB", attr(14, 0)},
    };
    for (const Field& f : fields) {
        EXPECT_EQ(s.text(f.row, f.column, f.text.size()), f.text) << f.row << "," << f.column;
        EXPECT_TRUE(s.has_attribute(f.row, f.column, f.text.size(), f.attribute))
            << f.row << "," << f.column;
    }
    EXPECT_EQ(s.character(16, 9), 'c');
    EXPECT_EQ(s.character(14, 13), 'c');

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
    const auto cw = find_tones(tones, morse_tones(morse_of(kSentence), 1.5, 3.5, 1.5));
    ASSERT_TRUE(cw);
    const auto dx = find_tones(tones, morse_tones(kMorseDx, 0.5, 2.5, 0.5), *cw + 178);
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
    const auto cw = find_tones(tones, morse_tones(morse_of(kSentence), 1.5, 3.5, 1.5));
    ASSERT_TRUE(cw);
    const auto dx = find_tones(tones, morse_tones(kMorseDx, 0.5, 2.5, 0.5), *cw + 178);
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
        {key::kPressM, key::kPressM},
        {key::kPressP, key::kPressP},
        {key::kTalkWindows, key::kTalkWindows},
        {key::kDxSpot, key::kDxSpot},
        {key::kTerminalHelp, kWholeTourKeyCount},
        {key::kCommandWindow, kWholeTourKeyCount},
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
    const auto cw = find_tones(tones, morse_tones(morse_of(kSentence), 1.5, 3.5, 1.5));
    ASSERT_TRUE(cw);
    EXPECT_EQ(tones.size(), *cw + 178) << "the last element is the last tone";
    EXPECT_EQ(run.platform().monotonic_now(), tones.back().start);
}

}  // namespace
}  // namespace orva::testing
