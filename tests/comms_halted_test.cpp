/*
 * Checks the window that halts communications: what it draws over the caller's screen, how its
 * wait ends and which page it puts back. HaltedRun does the shared work in its constructor: it
 * fills pages 0, 1 and 2, shows the window once and keeps a copy of the screen from each stage,
 * which the tests compare with expected rows and colours. Pages and scripted key must be in place
 * before the window is shown, as it returns only after a key.
 */
#include "windows/comms_halted.hpp"

#include <gtest/gtest.h>

#include "tests/patterned_screen.hpp"

namespace orva::testing {
namespace {

using History = std::array<std::string, 25>;

// Foreground 0 on background 7, expected on each window cell outside the prompt.
constexpr std::uint8_t kSheet = attr(0, 7);

// The caller's screens: the pattern on page 0, and the pattern with a marker on pages 1 and 2.
struct HaltedRun {
    TourRun run;
    Screen before;
    Screen page1;
    Screen page2;
    Screen halted;  // page 0 while the window waited for its key
    Screen after;

    // Runs the whole scene, so a finished object has nothing left to wait for. The script needs at
    // least one key, or the window throws KeysExhausted out of the constructor.
    HaltedRun(const History& history, ScreenToRestore screen_to_restore,
              const std::string& keys = "x")
        : run(keys) {
        Console& console = run.console();
        before = load_patterned_screen(run);
        page1 = marked_page(1, "PAGE ONE");
        page2 = marked_page(2, "PAGE TWO");
        show_comms_halted(console, history, screen_to_restore, waits::kCommsHalted);
        halted = run.at_key(1);
        after = run.final_screen();
    }

    // Page `page` receives page 0 with a marker on row 25; page 0 itself keeps the pattern.
    Screen marked_page(int page, std::string_view marker) {
        Console& console = run.console();
        // Page 3 serves as scratch: it keeps the pattern while page 0 takes the marker, and the
        // last copy brings it back. Without that, page 0 would keep the marker and no longer match
        // the copy in before.
        console.copy_page(0, 3);
        console.locate(25, 60);
        console.print_text(marker);
        const Screen marked = run.final_screen();
        console.copy_page(0, page);
        console.copy_page(3, 0);
        return marked;
    }
};

// The cells the window may write, 23 rows by 78 columns; row 1, row 25 and columns 1 and 80 must
// keep the caller's content.
bool halted_area(int row, int column) {
    return row >= 2 && row <= 24 && column >= 2 && column <= 79;
}

// Cuts each row at fixed offsets: 6 + 11 + 7 + 2 + 13 + 31 + 5 = 75. Frequency and time are
// compared unpadded, so they must fill their fields exactly.
TEST(SampleSpotRows, FollowTheClusterSpotLineLayout) {
    struct Spot {
        const char* spotter;
        const char* frequency;
        const char* dx;
        const char* comment;
        const char* time;
    };
    constexpr Spot kSpots[] = {
        {"Q1AA", "28090.4", "OD5QX", "RTTY", "1157Z"},
        {"Q1BCD", "14020.3", "OX3QZ", "in SAC test", "1158Z"},
        {"QA3BCE", "28009.3", "KG4QV", " qsx up", "1245Z"},
        {"Q1BF", "24933.5", "RW9QT", "", "1248Z"},
        {"QB2CDG", "21305.1", "HL1QXZ", "strong sig", "1245Z"},
        {"Q1CEH", "28441.0", "UA9QZX", "SIBERIA 1245Z", "1248Z"},
        {"QC2DFJ", "14025.3", "HZ1QX", "", "1251Z"},
        {"QB2CDG", "21305.1", "HL2QXZ", "strong sig call cor.", "1248Z"},
        {"QD1G", "28508.4", "AP2QXV", "", "1251Z"},
        {"Q1DH", "24901.9", "TA1QX", "", "1256Z"},
        {"Q3EGK", "28416.8", "UV9QZ", "", "1255Z"},
        {"Q1EJ", "28020.8", "OX3QV", "", "1255Z"},
        {"Q1CEH", "28443.0", "HK6QXZ", "STRON SIGNAL!", "1302Z"},
        {"QB2CDG", "21300.1", "KL1QXV", "zelda y/l", "1302Z"},
        {"QB2CDG", "21300.1", "HL1QXV", "call corr. fat fingers this am ", "1303Z"},
    };
    ASSERT_EQ(std::size(kSpots), kSampleSpotRows.size());
    const auto padded = [](std::string text, std::size_t width) {
        text.resize(width, ' ');
        return text;
    };
    for (std::size_t i = 0; i < kSampleSpotRows.size(); ++i) {
        const std::string row(kSampleSpotRows[i]);
        const Spot& spot = kSpots[i];
        SCOPED_TRACE(row);
        // A much shorter row would make the later substr calls throw, so a wrong length stops the
        // test here.
        ASSERT_EQ(row.size(), 75u);
        EXPECT_EQ(row.substr(0, 6), "DX de ");
        EXPECT_EQ(row.substr(6, 11), padded(std::string(spot.spotter) + ":", 11));
        EXPECT_EQ(row.substr(17, 7), spot.frequency);
        EXPECT_EQ(row.substr(24, 2), "  ");
        EXPECT_EQ(row.substr(26, 13), padded(spot.dx, 13));
        EXPECT_EQ(row.substr(39, 31), padded(spot.comment, 31));
        EXPECT_EQ(row.substr(70, 5), spot.time);
    }
}

TEST(CommsHalted, EmptyHistoryShowsBlankRowsSampleSpotsAndTheBlinkingPrompt) {
    HaltedRun halted(History{}, ScreenToRestore::kReturnScreen);
    const Screen& s = halted.halted;
    EXPECT_EQ(changed_cells(halted.before, s, halted_area), std::vector<std::string>{});
    for (int row = 2; row <= 8; ++row) {
        EXPECT_EQ(s.text(row, 2, 78), std::string(78, ' ')) << row;
        EXPECT_TRUE(s.has_attribute(row, 2, 78, kSheet)) << row;
    }
    // Fifteen samples fill rows 9 to 23; each has 75 characters, and three blanks complete the 78
    // columns.
    for (int row = 9; row <= 23; ++row) {
        EXPECT_EQ(s.text(row, 2, 78), std::string(kSampleSpotRows[row - 9]) + "   ") << row;
        EXPECT_TRUE(s.has_attribute(row, 2, 78, kSheet)) << row;
    }
    // 16 blanks, 45 prompt characters and 17 blanks make 78, so the prompt covers columns 18 to 62
    // and ANY KEY columns 42 to 48.
    EXPECT_EQ(s.text(24, 2, 78), std::string(16, ' ') +
                                     "[ Communications halted ANY KEY to continue ]" +
                                     std::string(17, ' '));
    EXPECT_TRUE(s.has_attribute(24, 2, 16, kSheet));
    EXPECT_TRUE(s.has_attribute(24, 18, 24, attr(11, 0)));
    EXPECT_TRUE(s.has_attribute(24, 42, 7, attr(30, 0)));
    EXPECT_EQ(attr(30, 0), 0x8E) << "blinking yellow on black";
    EXPECT_TRUE(s.has_attribute(24, 49, 14, attr(11, 0)));
    EXPECT_TRUE(s.has_attribute(24, 63, 17, kSheet));
}

// Entry i holds printable characters of its own; lengths run from empty to past the row.
History filled_history() {
    History history;
    // Lengths step by 13 modulo 97: entry 6 has exactly 78 characters, entry 7 has 91 and must be
    // cut, entry 8 wraps round to 7.
    for (std::size_t i = 0; i < history.size(); ++i) {
        const std::size_t length = i * 13 % 97;
        for (std::size_t k = 0; k < length; ++k)
            history[i] += static_cast<char>(33 + (i * 7 + k) % 90);
    }
    history[24] = std::string(80, 'Z') + "beyond";
    return history;
}

TEST(CommsHalted, FilledHistoryShowsEntriesThreeToTwentyFourUnderTheSampleSpots) {
    const History history = filled_history();
    HaltedRun halted(history, ScreenToRestore::kNone);
    const Screen& s = halted.halted;
    EXPECT_EQ(changed_cells(halted.before, s, halted_area), std::vector<std::string>{});
    // Row 2 shows entry 3 and row 23 entry 24, so entries 0 to 2 do not appear. From row 9 on a
    // sample covers the first 75 characters, leaving the entry's next three visible in columns 77
    // to 79.
    for (int row = 2; row <= 23; ++row) {
        std::string expected = history[static_cast<std::size_t>(row + 1)].substr(0, 78);
        expected.resize(78, ' ');
        if (row >= 9) expected.replace(0, 75, kSampleSpotRows[row - 9]);
        EXPECT_EQ(s.text(row, 2, 78), expected) << row;
    }
    EXPECT_EQ(s.text(23, 77, 3), "ZZZ") << "the last entry is cut at column 79";
    EXPECT_EQ(halted.after.bytes, s.bytes);
}

struct RestoreCase {
    ScreenToRestore screen_to_restore;
    int page;  // 0: the halted screen stays
};

constexpr RestoreCase kRestoreCases[] = {
    {ScreenToRestore::kReturnScreen, 2},
    {ScreenToRestore::kCleanScreen, 1},
    {ScreenToRestore::kNone, 0},
};

TEST(CommsHalted, AnyKeyCopiesBackTheChosenPageAndResetsTheView) {
    for (const RestoreCase& c : kRestoreCases) {
        SCOPED_TRACE(static_cast<int>(c.screen_to_restore));
        HaltedRun halted(History{}, c.screen_to_restore, "ESC");
        // Pages 1 and 2 hold different markers, so copying back the wrong one fails here.
        const Screen& expected = c.page == 2   ? halted.page2
                                 : c.page == 1 ? halted.page1
                                               : halted.halted;
        EXPECT_EQ(halted.after.bytes, expected.bytes);
        // Without this difference the check for page 2 could pass even if nothing were copied.
        EXPECT_NE(halted.halted.bytes, halted.page2.bytes);
        Console& console = halted.run.console();
        EXPECT_EQ(console.view_top(), 1);
        EXPECT_EQ(console.view_bottom(), 25);
        for (int page : {1, 2}) {
            const Screen& kept = page == 1 ? halted.page1 : halted.page2;
            EXPECT_TRUE(
                std::equal(kept.bytes.begin(), kept.bytes.end(), console.page(page).begin()))
                << "page " << page << " unchanged";
        }
    }
}

TEST(CommsHalted, KeyAlreadyWaitingEndsTheWaitAtOnce) {
    HaltedRun ahead(History{}, ScreenToRestore::kReturnScreen, "ahead:ESC");
    EXPECT_EQ(ahead.run.platform().monotonic_now(), 0);
    EXPECT_EQ(ahead.run.console().poll_key(), "") << "the key is consumed";

    // With no key it keeps waiting on the halted screen.
    TourRun waiting("");
    // Running out of scripted keys shows that the window was still asking for one.
    EXPECT_THROW(show_comms_halted(waiting.console(), History{}, ScreenToRestore::kReturnScreen,
                                   waits::kCommsHalted),
                 KeysExhausted);
    EXPECT_EQ(waiting.final_screen().text(24, 42, 7), "ANY KEY");
}

}  // namespace
}  // namespace orva::testing
