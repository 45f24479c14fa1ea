// The cluster screen tour: the alerts' tones, order and timing, and ESC at its waits; its screens
// are held by the golden screens.
#include <gtest/gtest.h>

#include "tests/whole_tour.hpp"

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

using ToneList = std::vector<std::pair<int, double>>;

ToneList alert_tones(int siren_sweeps) {
    ToneList tones = morse_tones("- . .   - . . -", 0.5, 2.5, 0.5);
    for (int cycle = 0; cycle < 7; ++cycle) {
        tones.emplace_back(987, 2);
        tones.emplace_back(329, 7);
    }
    const ToneList band = morse_tones("- . . .   . -   - .   - . .", 0.5, 2.5, 0.5);
    tones.insert(tones.end(), band.begin(), band.end());
    for (int sweep = 0; sweep < siren_sweeps; ++sweep)
        for (int k = 0; k <= 32; ++k) tones.emplace_back(780 - std::abs(650 - 40 * k), 0.3);
    const ToneList ssb = morse_tones(". . .   . . .   - . . .", 0.5, 2.5, 0.5);
    tones.insert(tones.end(), ssb.begin(), ssb.end());
    return tones;
}

// DX, klaxon, BAND, siren, SSB, back to back in one run of tones; the siren's sweeps fill four
// seconds and end whole.
TEST_F(ClusterTour, TheAlertsSoundInOrder) {
    const auto& tones = run.platform().tones();
    std::optional<std::size_t> found;
    int sweeps = 0;
    for (sweeps = 1; sweeps <= 12 && !found; ++sweeps)
        found = find_tones(tones, alert_tones(sweeps));
    --sweeps;
    ASSERT_TRUE(found) << "no run of DX, klaxon, BAND, siren and SSB tones";
    EXPECT_EQ(sweeps, 8);
}

class AlertTiming : public ::testing::Test {
  protected:
    struct Alert {
        std::size_t first_tone;
        std::size_t last_tone;
    };
    // The five alerts' tones within the run: DX, klaxon, BAND, eight siren sweeps, SSB.
    static std::array<Alert, 5> alerts(const std::vector<RecordedTone>& tones) {
        const auto first = find_tones(tones, alert_tones(8));
        EXPECT_TRUE(first);
        std::size_t at = first.value_or(0);
        std::array<Alert, 5> out{};
        const std::size_t counts[] = {15, 14, 27, 8 * 33, 23};
        for (std::size_t i = 0; i < 5; ++i) {
            out[i] = {at, at + counts[i] - 1};
            at += counts[i];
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
              "File not found: view.bsv (looked in " + on.directory().string() + ")");
}

TEST(ClusterTourKeys, EscInTheWindowsGoesOnAndEscAtACommandEnds) {
    // ESC already closes the chart, the halted screen and the notepad in the whole script.
    TourRun table_esc(keys_with(key::kWwvTable, "ESC"));
    EXPECT_EQ(table_esc.run(), RunEnd::kEndedByItself);
    EXPECT_EQ(table_esc.keys_taken(), kWholeTourKeyCount);

    TourRun step_esc(keys_up_to(key::kAlertSetup, "ESC"));
    EXPECT_EQ(step_esc.run(), RunEnd::kEndedByItself);
    EXPECT_EQ(step_esc.keys_taken(), static_cast<std::size_t>(key::kAlertSetup));
    for (const RecordedTone& tone : step_esc.platform().tones())
        EXPECT_NE(tone.frequency_hz, 987) << "no alert sounds after ESC";
}

}  // namespace
}  // namespace orva::testing
