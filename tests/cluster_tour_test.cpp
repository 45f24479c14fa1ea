// The cluster screen tour: the alerts' tones, order and timing, and ESC at its waits; its screens
// are held by the golden screens.
#include <gtest/gtest.h>

#include "alerts/klaxon.hpp"
#include "alerts/morse.hpp"
#include "alerts/siren.hpp"
#include "console/portable_files.hpp"
#include "tests/whole_tour.hpp"
#include "tour/scenes.hpp"

namespace orva::testing {
namespace {

class ClusterTour : public ::testing::Test {
  protected:
    ClusterTour() : run(std::string(kWholeTourKeys)) { end = run.run(); }
    TourRun run;
    RunEnd end;
};

TEST_F(ClusterTour, TheWholeTourRunsToItsEnd) {
    EXPECT_EQ(end, RunEnd::kEndedByItself);
    EXPECT_EQ(run.keys_taken(), kWholeTourKeyCount);
    EXPECT_FALSE(run.platform().keys_left());
}

// The five alerts, each as its routine sounds it alone: DX, klaxon, BAND, siren, SSB.
std::array<ToneList, 5> alerts_alone() {
    return {
        tones_sounded_by([](Console& console) { play_morse(console, kMorseDx); }),
        tones_sounded_by([](Console& console) { sound_klaxon(console); }),
        tones_sounded_by([](Console& console) { play_morse(console, kMorseBand); }),
        tones_sounded_by([](Console& console) { sound_siren(console); }),
        tones_sounded_by([](Console& console) { play_morse(console, kMorseSsb); }),
    };
}

ToneList alert_run() {
    ToneList run;
    for (const ToneList& alert : alerts_alone()) run.insert(run.end(), alert.begin(), alert.end());
    return run;
}

// DX, klaxon, BAND, siren, SSB in one run of tones, each as its routine sounds it alone; the
// golden track holds the tones themselves.
TEST_F(ClusterTour, TheAlertsSoundInOrder) {
    EXPECT_TRUE(find_tones(run.platform().tones(), alert_run()))
        << "no run of DX, klaxon, BAND, siren and SSB tones";
}

class AlertTiming : public ::testing::Test {
  protected:
    struct Alert {
        std::size_t first_tone;
        std::size_t last_tone;
    };
    // The five alerts' tones within the run.
    static std::array<Alert, 5> alerts(const std::vector<RecordedTone>& tones) {
        const auto first = find_tones(tones, alert_run());
        EXPECT_TRUE(first);
        std::size_t at = first.value_or(0);
        std::array<Alert, 5> out{};
        const auto alone = alerts_alone();
        for (std::size_t i = 0; i < 5; ++i) {
            out[i] = {at, at + alone[i].size() - 1};
            at += alone[i].size();
        }
        return out;
    }
};

// Keys pressed while an alert sounds: the next text is shown at once, while the next alert
// starts only when the one sounding has ended.
TEST_F(AlertTiming, AKeyDuringAnAlertShowsTheNextTextAtOnce) {
    auto split = split_keys(kWholeTourKeys);
    for (int k = key::kSpotAlert; k <= key::kCallAlert; ++k)
        split[static_cast<std::size_t>(k - 1)] = "ahead:" + split[static_cast<std::size_t>(k - 1)];
    TimedTourRun run(join_keys(split));
    ASSERT_EQ(run.run(), RunEnd::kEndedByItself);
    ASSERT_EQ(run.keys_taken(), kWholeTourKeyCount);

    const auto& tones = run.platform().tones();
    const auto a = alerts(tones);
    struct Next {
        int row;
        std::string_view text;
    };
    const Next next_texts[] = {{5, "The New COUNTRY alert"},
                               {5, "The band alert may be set"},
                               {5, "You may alert for any specific call"}};
    for (std::size_t i = 0; i + 1 < a.size(); ++i) {
        SCOPED_TRACE("alert " + std::to_string(i));
        const Micros end = tone_end(tones[a[i].last_tone]);
        EXPECT_EQ(tones[a[i + 1].first_tone].start, end) << "the next alert waits, then follows";
        if (i < 3) {
            const auto shown = run.platform().first_shown(next_texts[i].row, 2, next_texts[i].text);
            ASSERT_TRUE(shown);
            EXPECT_LT(*shown, end) << "the next text is shown while this alert sounds";
        }
    }
}

TEST_F(AlertTiming, KeysTypedAfterAnAlertStartTheNextOneLater) {
    TimedTourRun run{std::string(kWholeTourKeys)};
    ASSERT_EQ(run.run(), RunEnd::kEndedByItself);
    const auto& tones = run.platform().tones();
    const auto a = alerts(tones);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto key_n = static_cast<std::size_t>(key::kSpotAlert) + i;
        EXPECT_EQ(tones[a[i + 1].first_tone].start,
                  std::max(run.platform().key_time(key_n), tone_end(tones[a[i].last_tone])))
            << i;
    }
    // The mode alert sounds at once after the siren's key, and its text follows it.
    const Micros ssb_start = tones[a[4].first_tone].start;
    EXPECT_EQ(ssb_start, run.platform().key_time(key::kCallAlert));
    const auto mode_text = run.platform().first_shown(6, 2, "The MODE alert");
    ASSERT_TRUE(mode_text);
    EXPECT_GT(*mode_text, ssb_start);
    EXPECT_LT(*mode_text, tone_end(tones[a[4].last_tone]));
}

TEST(ClusterTourKeys, EscAfterAltLEndsBeforeTheLogScreensAreLoaded) {
    TourRun esc(keys_up_to(key::kLogSearch, "ESC"));
    std::filesystem::remove(esc.directory() / "view.bsv");
    std::filesystem::remove(esc.directory() / "ORVALOG.bsv");
    EXPECT_EQ(esc.run(), RunEnd::kEndedByItself);
    EXPECT_EQ(esc.keys_taken(), static_cast<std::size_t>(key::kLogSearch));
    for (int row : {1, 12, 25})
        EXPECT_EQ(esc.final_screen().text(row, 1, 80), std::string(80, ' ')) << row;

    TourRun on(keys_up_to(key::kLogSearch, "q"));
    std::filesystem::remove(on.directory() / "view.bsv");
    EXPECT_EQ(on.run(), RunEnd::kFatal);
    EXPECT_EQ(on.fatal_message(),
              "File not found: view.bsv (looked in " + path_text(on.directory()) + ")");
}

TEST(ClusterTourKeys, EscInTheWindowsGoesOnAndEscAtACommandEnds) {
    // ESC already closes the chart, the halted screen and the notepad in the whole script.
    TourRun table_esc(keys_with(key::kWwvTable, "ESC"));
    EXPECT_EQ(table_esc.run(), RunEnd::kEndedByItself);
    EXPECT_EQ(table_esc.keys_taken(), kWholeTourKeyCount);

    TourRun step_esc(keys_up_to(key::kAlertSetup, "ESC"));
    EXPECT_EQ(step_esc.run(), RunEnd::kEndedByItself);
    EXPECT_EQ(step_esc.keys_taken(), static_cast<std::size_t>(key::kAlertSetup));
    EXPECT_TRUE(step_esc.platform().tones().empty()) << "no alert sounds after ESC";
}

}  // namespace
}  // namespace orva::testing
