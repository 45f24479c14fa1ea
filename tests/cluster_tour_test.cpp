#include <gtest/gtest.h>

#include "tests/whole_tour.hpp"

namespace orva::testing {
namespace {

const std::uint8_t kMark = attr(28, 9);
const std::uint8_t kExplanation = attr(11, 0);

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

struct Mark {
    int row;
    int column;
    std::string_view text;
};

struct CommandStepCase {
    int key;
    std::vector<Mark> marks;
    // The start of each explanation line on rows 4, 5 and 6; empty: the row stays blank.
    std::array<std::string_view, 3> explanation;
};

const CommandStepCase kCommandSteps[] = {
    {15,
     {{10, 5, "W"}},
     {"This command sends SH/WWV", "called later to view", "this table later."}},
    {17, {{11, 5, "V"}}, {}},
    {20, {{12, 5, "D"}}, {"This command sends SH/DX", "all the information", ""}},
    {21, {{13, 5, "T"}}, {"This allows us to enter the TALK", "later.", ""}},
    {22, {{14, 5, "k"}}, {"This command allows us access to a one", "information to the", ""}},
    {23,
     {{15, 5, "B"}},
     {"This allows us to do a bearing", "hear on the air", "SUNRISE/SUNSET times."}},
    {24, {{16, 5, "L"}}, {"This allows us access to the companion", "of the logging", ""}},
    {25, {{17, 5, "S"}}, {"This command opens ths sound", "spots, band alerts", ""}},
    {31,
     {{18, 5, "\x18"}, {19, 5, "\x19"}, {10, 41, "PgUp"}, {11, 41, "PgDn"}},
     {"", "These keys move the red cursor bar", ""}},
    {32,
     {{20, 5, "R"}, {21, 5, "\x1B or \x1A"}, {20, 44, "<ENTER>"}, {22, 44, "ALT-R"}},
     {"", "These commands deal with the rotation", "bearing reported by"}},
    {33, {{22, 5, "INSERT"}}, {"", "This screen shows the past 22 lines", ""}},
    {35, {{12, 44, "/"}}, {"This key will reverse", "wrong by the cluster", "reverse the search"}},
    {36, {{13, 44, "a"}}, {"This key will blank", "activity takes place", "after a few seconds."}},
    {37,
     {{14, 44, "p"}},
     {"This command will write", "during this session.", "of all the spots. "}},
    {38, {{15, 44, "o"}}, {"This command allows you", "to log the spot.", "report. "}},
    {39, {{16, 44, "N"}}, {"This command will drop", "were not found", "to disk for your"}},
    {40, {{17, 44, "M"}}, {"This key allows access", "other database", "database that you"}},
    {41, {{18, 44, "g"}}, {"", "This reports the Maidenhead Grid Square", ""}},
    {42,
     {{19, 44, "i"}, {20, 44, "<ENTER>"}},
     {"These commands will change", "Currently it", "being added. "}},
    {43, {{21, 44, "ALT-N"}}, {"This activates a NOTEPAD", "recall them later", ""}},
    {45,
     {{23, 30, "ALT-L"}},
     {"ALT-L will load PEPILOG", "wish for a match.", "under the red cursor."}},
};

// Each restore wipes the step before: only the current key blinks, over the plain help box.
TEST_F(ClusterTour, EachCommandBlinksAloneWithItsExplanation) {
    for (const auto& step : kCommandSteps) {
        SCOPED_TRACE("key " + std::to_string(step.key));
        const Screen s = run.at_key(static_cast<std::size_t>(step.key));
        std::size_t mark_cells = 0;
        for (const Mark& mark : step.marks) {
            EXPECT_EQ(s.text(mark.row, mark.column, mark.text.size()), mark.text);
            EXPECT_TRUE(s.has_attribute(mark.row, mark.column, mark.text.size(), kMark));
            mark_cells += mark.text.size();
        }
        std::size_t blinking = 0;
        for (int row = 1; row <= 25; ++row)
            for (int column = 1; column <= 80; ++column)
                blinking += s.attribute(row, column) == kMark;
        EXPECT_EQ(blinking, mark_cells);

        for (int row = 4; row <= 6; ++row) {
            const std::string_view line = step.explanation[static_cast<std::size_t>(row - 4)];
            if (line.empty())
                EXPECT_EQ(s.text(row, 2, 78), std::string(78, ' ')) << row;
            else
                EXPECT_EQ(s.text(row, 2, line.size()), line) << row;
            EXPECT_TRUE(s.has_attribute(row, 2, 78, kExplanation)) << row;
        }
        EXPECT_EQ(s.text(7, 34, 13), "PRESS ANY KEY");
        EXPECT_EQ(s.text(9, 30, 17), "QUICK HELP SCREEN");
        EXPECT_EQ(s.text(10, 6, 24), " -Sends SH/WWV & loads t");
    }
}

TEST_F(ClusterTour, ExplanationsAreTheFullLines) {
    const Screen w = run.at_key(key::kW);
    EXPECT_EQ(row_text(w, 4, 2),
              "This command sends SH/WWV to the cluster and loads a WWV table that can be");
    EXPECT_EQ(row_text(w, 5, 2),
              "called later to view and have access to the MUF curves. We will look at");
    const Screen i = run.at_key(42);
    EXPECT_EQ(row_text(i, 4, 2),
              "These commands will change your radio to the frequency reported by the spot.");
    EXPECT_EQ(row_text(i, 5, 2),
              "Currently it supports the YAESU 757GX I & II and KENWOOD 440, 940. More are");
    const Screen n = run.at_key(39);
    EXPECT_EQ(row_text(n, 4, 2),
              "This command will drop a window that will show you all the NEW COUNTRIES that");
    EXPECT_EQ(row_text(run.at_key(32), 5, 2),
              "These commands deal with the rotation of your beam antennas to the");
}

TEST_F(ClusterTour, TheClusterTourTakesOverWithoutAKey) {
    // The last line of the arrival never reaches a key wait.
    const Screen w = run.at_key(key::kW);
    EXPECT_EQ(w.text(5, 2, 20), "called later to view");
}

TEST_F(ClusterTour, WwvReportOverTheCleanScreenAndBack) {
    const Screen table = run.at_key(key::kWwvTable);
    EXPECT_EQ(table.text(8, 29, 22), "WWV Report and Forcast");
    EXPECT_EQ(table.text(4, 2, 78), std::string(78, 'c')) << "page 1: no explanation";
    EXPECT_EQ(table.text(23, 30, 5), "ccccc") << "page 1: no help box";

    const Screen opened = run.at_key(key::kWwvOpened);
    constexpr std::string_view kRow4 =
        "This command allows us access to the WWV table and MUF graph.  This table";
    constexpr std::string_view kRow5 =
        "will be updated as new information is sent out through the cluster.";
    EXPECT_EQ(opened.text(4, 2, kRow4.size() + 1), std::string(kRow4) + "c");
    EXPECT_EQ(opened.text(5, 2, kRow5.size() + 1), std::string(kRow5) + "c");
    EXPECT_TRUE(opened.has_attribute(4, 2, kRow4.size(), kExplanation));
    EXPECT_EQ(opened.text(6, 2, 10), "cccccccccc");
    EXPECT_EQ(opened.text(7, 35, 7), "PRESS M");
    EXPECT_TRUE(opened.has_attribute(7, 35, 7, kExplanation));
    EXPECT_EQ(opened.character(7, 34), 'c');
    EXPECT_EQ(opened.text(8, 29, 22), "WWV Report and Forcast");

    // After the chart the help box screen is back, with only D blinking.
    const Screen d = run.at_key(key::kD);
    EXPECT_EQ(d.text(8, 2, 5), "ccccc");
    EXPECT_EQ(d.text(9, 30, 17), "QUICK HELP SCREEN");
    EXPECT_EQ(row_text(d, 4, 2),
              "This command sends SH/DX to the cluster and loads the table with");
}

TEST_F(ClusterTour, AlertScenesOverTheSpotAlertWindow) {
    for (int k = key::kSpotAlert; k <= key::kModeAlert; ++k) {
        const Screen s = run.at_key(static_cast<std::size_t>(k));
        EXPECT_EQ(s.character(12, 8), 0xC9) << k;
        EXPECT_EQ(s.text(13, 10, 10), "Spot alert") << k;
        EXPECT_EQ(s.text(16, 25, 4), "NONE") << k;
        EXPECT_EQ(s.text(4, 2, 78), std::string(78, ' ')) << k;
        EXPECT_TRUE(s.has_attribute(5, 2, 78, kExplanation)) << k;
        EXPECT_TRUE(s.has_attribute(6, 2, 78, kExplanation)) << k;
        EXPECT_EQ(s.character(17, 5), 'S') << "the S mark is gone";
        EXPECT_NE(s.attribute(17, 5), kMark) << k;
    }
    const Screen spot = run.at_key(key::kSpotAlert);
    EXPECT_EQ(row_text(spot, 5, 2),
              "The Spot alert sends the CW characters `DX' whenever a spot is reported.");
    EXPECT_EQ(row_text(spot, 6, 2), "");

    const Screen country = run.at_key(key::kNewCountryAlert);
    EXPECT_EQ(row_text(country, 5, 2), "The New COUNTRY alert sounds like this !")
        << "the spot alert's line is blanked";

    const Screen band = run.at_key(key::kBandAlert);
    EXPECT_EQ(row_text(band, 5, 2),
              "The band alert may be set for any one band or for all bands and it");
    EXPECT_EQ(row_text(band, 6, 2), "sends the CW letters `BAND' !");

    const Screen call = run.at_key(key::kCallAlert);
    EXPECT_EQ(row_text(call, 5, 2),
              "You may alert for any specific call or any prefix by setting the DX spot");
    EXPECT_EQ(row_text(call, 6, 2), "alert and it sounds like a siren when the match is made.");

    const Screen mode = run.at_key(key::kModeAlert);
    EXPECT_EQ(row_text(mode, 5, 2), "");
    EXPECT_EQ(row_text(mode, 6, 2),
              "The MODE alert sends the CW letters for the mode selected when a match is made");

    // The restore after the mode alert removes the window.
    EXPECT_NE(run.at_key(key::kArrows).character(12, 8), 0xC9);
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

TEST_F(ClusterTour, CommsHaltedRestoresTheHelpBoxItself) {
    const Screen halted = run.at_key(key::kCommsHalted);
    EXPECT_EQ(halted.text(24, 18, 24), "[ Communications halted ");
    EXPECT_EQ(halted.text(9, 2, 13), "DX de Q1AA:  ");
    const Screen after = run.at_key(key::kInsert + 2);
    EXPECT_EQ(after.text(9, 30, 17), "QUICK HELP SCREEN");
    EXPECT_EQ(after.text(22, 5, 6), "INSERT");
    EXPECT_NE(after.attribute(22, 5), kMark);
}

TEST_F(ClusterTour, NotepadThenTheHelpBoxAgain) {
    const Screen note = run.at_key(key::kNotepad);
    EXPECT_EQ(note.text(8, 34, 11), "[ NOTEPAD ]");
    const Screen alt_l = run.at_key(key::kAltL);
    EXPECT_EQ(alt_l.text(8, 34, 11), std::string(11, 'c')) << "the notepad is gone";
    EXPECT_EQ(alt_l.text(9, 30, 17), "QUICK HELP SCREEN");
}

TEST_F(ClusterTour, LogScreensAndTheMoveToTheTalkScreen) {
    const Screen view = run.at_key(key::kLogView);
    EXPECT_EQ(view.text(1, 1, 5), "vvvvv");
    EXPECT_EQ(view.character(10, 19), 0xD5);
    EXPECT_EQ(view.character(15, 60), 0xBE) << "window 15/11/14 ends on row 15";
    EXPECT_EQ(view.text(11, 20, 40), "From this screen you will see the last  ");
    EXPECT_EQ(view.text(14, 20, 11), "search for.");
    EXPECT_TRUE(view.has_attribute(11, 20, 40, attr(15, 11)));
    EXPECT_EQ(view.character(16, 19), 'v');

    const Screen log = run.at_key(key::kLogBook);
    EXPECT_EQ(log.text(1, 1, 1), "o");
    EXPECT_EQ(log.text(11, 20, 35), "This is a screen from ORVALOG which");
    EXPECT_EQ(log.text(25, 2, 8), "<E>nter ");

    const Screen packets = run.at_key(key::kPacketWindow);
    EXPECT_EQ(packets.text(4, 2, 78), std::string(78, ' '));
    EXPECT_EQ(packets.text(5, 2, 72),
              "By the way, the window I am writting in is the window that you would see");
    EXPECT_EQ(row_text(packets, 6, 2),
              "all non SPOT related packet traffic printed while in this screen.");
    EXPECT_TRUE(packets.has_attribute(5, 2, 78, kExplanation));
    EXPECT_EQ(packets.text(9, 30, 17), "QUICK HELP SCREEN");
    EXPECT_EQ(packets.text(7, 34, 13), "PRESS ANY KEY");

    const Screen talk = run.at_key(key::kOnToTalk);
    EXPECT_EQ(talk.text(4, 2, 5), "ccccc") << "the clean cluster screen";
    EXPECT_EQ(talk.text(23, 30, 5), "ccccc");
    EXPECT_EQ(talk.text(1, 14, 4), "0634");
    EXPECT_EQ(talk.character(14, 60), 0xBE) << "window 14/12/13 ends on row 14";
    EXPECT_EQ(talk.text(11, 20, 37), "We have now completed the tour of the");
    EXPECT_EQ(talk.text(12, 20, 36), "Cluster operating screen we will now");
    EXPECT_EQ(talk.text(13, 20, 37), "move to the TALK mode of the program.");
    EXPECT_TRUE(talk.has_attribute(13, 20, 40, attr(14, 12)));
}

TEST(ClusterTourKeys, EscAfterAltLEndsBeforeTheLogScreensAreLoaded) {
    TourRun esc(keys_up_to(key::kAltL, "ESC"));
    std::filesystem::remove(esc.directory() / "view.bsv");
    std::filesystem::remove(esc.directory() / "ORVALOG.bsv");
    EXPECT_EQ(esc.run(), RunEnd::kEndedByItself);
    EXPECT_EQ(esc.keys_taken(), static_cast<std::size_t>(key::kAltL));
    for (int row : {1, 12, 25})
        EXPECT_EQ(esc.final_screen().text(row, 1, 80), std::string(80, ' ')) << row;

    TourRun on(keys_up_to(key::kAltL, "q"));
    std::filesystem::remove(on.directory() / "view.bsv");
    EXPECT_EQ(on.run(), RunEnd::kFatal);
    EXPECT_EQ(on.fatal_message(), "File not found");
}

TEST(ClusterTourKeys, EscInTheWindowsGoesOnAndEscAtACommandEnds) {
    // ESC already closes the chart, the halted screen and the notepad in the whole script.
    TourRun table_esc(keys_with(key::kWwvTable, "ESC"));
    EXPECT_EQ(table_esc.run(), RunEnd::kEndedByItself);
    EXPECT_EQ(table_esc.keys_taken(), kWholeTourKeyCount);

    TourRun step_esc(keys_up_to(key::kS, "ESC"));
    EXPECT_EQ(step_esc.run(), RunEnd::kEndedByItself);
    EXPECT_EQ(step_esc.keys_taken(), static_cast<std::size_t>(key::kS));
    for (const RecordedTone& tone : step_esc.platform().tones())
        EXPECT_NE(tone.frequency_hz, 987) << "no alert sounds after ESC";
}

}  // namespace
}  // namespace orva::testing
