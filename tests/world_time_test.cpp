/*
 * Runs the world time strip at fixed clock times on a headless tour and reads the result back from
 * the screen. WorldTimeRun does all the work in its constructor: it loads a patterned screen,
 * calls the strip once and keeps the screens from before and after. The first test checks every
 * field at one time and uses the two screens to show that no other cell changed. The second goes
 * through the hours at which a zone's colour or the local hour changes.
 */
#include "propagation/world_time.hpp"

#include <gtest/gtest.h>

#include "tests/patterned_screen.hpp"

namespace orva::testing {
namespace {

// First columns of the ten zone clocks in row 2. Each clock is five cells wide, so with a step of
// seven two cells of the image stay between neighbours, such as columns 12 and 13.
constexpr int kZoneColumns[] = {7, 14, 21, 28, 35, 42, 49, 56, 63, 70};

struct WorldTimeRun {
    TourRun run;
    Screen before;
    Screen after;
    // Starts at a value the strip is not expected to return, so the check for 0 can't pass by
    // default.
    double result = -1;

    explicit WorldTimeRun(const std::string& clock) : run("", clock) {
        // The pattern has to be on the screen before the strip runs. On a blank screen a stray
        // blank written by the strip would go unnoticed.
        before = load_patterned_screen(run);
        result = show_world_time(run.console());
        after = run.final_screen();
    }
};

bool is_zone_cell(int row, int column) {
    if (row != 2) return false;
    for (int first : kZoneColumns)
        if (column >= first && column < first + 5) return true;
    return false;
}

// The fields the strip fills in; the image's frame, labels and separators lie between them.
bool is_world_time_cell(int row, int column) {
    if (is_zone_cell(row, column)) return true;
    if (row == 8) return column >= 45 && column <= 54;
    // Columns 37 and 63 are the separators of the two clocks and belong to the image. Column 66 is
    // counted because the local minutes are written three cells wide, "30 " with its blank.
    if (row == 9)
        return column == 35 || column == 36 || column == 38 || column == 39 ||
               (column >= 61 && column <= 62) || (column >= 64 && column <= 66);
    return false;
}

TEST(WorldTime, FillsClocksDateAndZonesAndNothingElse) {
    // The 45 seconds show that minutes are cut off, not rounded up: every clock still reads 30.
    WorldTimeRun world("1991-10-01 14:30:45");
    EXPECT_EQ(world.result, 0);
    const Screen& s = world.after;

    EXPECT_EQ(s.text(9, 35, 2), "14");
    EXPECT_EQ(s.text(9, 38, 2), "30");
    EXPECT_EQ(s.text(9, 61, 2), "10");
    EXPECT_EQ(s.text(9, 64, 3), "30 ");
    for (int column : {35, 36, 38, 39, 61, 62, 64, 65, 66})
        EXPECT_EQ(s.attribute(9, column), attr(11, 0)) << column;
    EXPECT_EQ(s.text(8, 45, 10), "10-01-1991");
    EXPECT_TRUE(s.has_attribute(8, 45, 10, attr(14, 4)));

    // By column: UTC+9, +10, -10, -8, -7, -6, -5, UTC, +3, +6 at 14:30 UTC.
    const std::pair<const char*, int> zones[] = {
        {"23:30", 0},  {"00:30", 0},  {"04:30", 0},  {"06:30", 7},  {"07:30", 15},
        {"08:30", 15}, {"09:30", 15}, {"14:30", 15}, {"17:30", 15}, {"20:30", 0},
    };
    for (std::size_t i = 0; i < std::size(kZoneColumns); ++i) {
        const int column = kZoneColumns[i];
        EXPECT_EQ(s.text(2, column, 5), zones[i].first) << column;
        EXPECT_TRUE(s.has_attribute(2, column, 5, attr(zones[i].second, 4))) << column;
    }

    // Lists the changed cells that the predicate does not claim. An empty list means frame, labels
    // and separators kept both character and colour.
    EXPECT_EQ(changed_cells(world.before, s, is_world_time_cell), std::vector<std::string>{});
    EXPECT_FALSE(world.run.console().cursor().visible);
    EXPECT_EQ(world.run.console().cursor().row, 3) << "the last zone ends its line";
    EXPECT_EQ(world.run.console().foreground(), 14);
    EXPECT_EQ(world.run.console().background(), 0);
}

struct ZoneCheck {
    int column;
    const char* text;
    int foreground;
};

// One clock time with the hours expected in row 9 and the zones worth checking at that time; the
// other zones are not looked at.
struct ClockCase {
    const char* clock;
    const char* utc_hour;
    const char* local_hour;
    std::vector<ZoneCheck> zones;
};

// A zone's foreground follows its own hour: 7 in hours 6 and 18, 15 from 7 to 17, and 0 otherwise.
// At 11:00 UTC column 49, five hours behind, reads 06:00 in 7, while column 70, six ahead, reads
// 17:00 in 15. The local clock runs four hours behind UTC, so 03 gives 23 and 04 gives 00.
TEST(WorldTime, ClockHoursAcrossTheGrayLineAndTheLocalWrap) {
    const ClockCase cases[] = {
        // The local clock wraps below the clock hour 4.
        {"1991-10-01 00:05:00", "00", "20", {{56, "00:05", 0}, {42, "18:05", 7}}},
        {"1991-10-01 02:07:00",
         "02",
         "22",
         {{49, "21:07", 0}, {63, "05:07", 0}, {70, "08:07", 15}}},
        {"1991-10-01 03:59:00", "03", "23", {{56, "03:59", 0}, {7, "12:59", 15}}},
        {"1991-10-01 04:00:00", "04", "00", {{56, "04:00", 0}}},
        // Sunrise twilight at hour 6 of a zone, sunset twilight at hour 18.
        {"1991-10-01 05:10:00", "05", "01", {{56, "05:10", 0}}},
        {"1991-10-01 06:10:00", "06", "02", {{56, "06:10", 7}}},
        {"1991-10-01 07:10:00", "07", "03", {{56, "07:10", 15}}},
        {"1991-10-01 09:15:00", "09", "05", {{56, "09:15", 15}, {14, "19:15", 0}}},
        {"1991-10-01 11:00:00", "11", "07", {{49, "06:00", 7}, {70, "17:00", 15}}},
        {"1991-10-01 12:00:00", "12", "08", {{70, "18:00", 7}, {49, "07:00", 15}}},
        {"1991-10-01 17:45:00", "17", "13", {{56, "17:45", 15}}},
        {"1991-10-01 18:45:00", "18", "14", {{56, "18:45", 7}}},
        {"1991-10-01 19:45:00", "19", "15", {{56, "19:45", 0}}},
        {"1991-10-01 23:59:00",
         "23",
         "19",
         {{56, "23:59", 0}, {7, "08:59", 15}, {14, "09:59", 15}}},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.clock);
        // Copies the screen out, because the run itself is a temporary that is gone at the end of
        // this statement.
        const Screen s = WorldTimeRun(c.clock).after;
        EXPECT_EQ(s.text(9, 35, 2), c.utc_hour);
        EXPECT_EQ(s.text(9, 61, 2), c.local_hour);
        for (const ZoneCheck& zone : c.zones) {
            EXPECT_EQ(s.text(2, zone.column, 5), zone.text) << zone.column;
            EXPECT_TRUE(s.has_attribute(2, zone.column, 5, attr(zone.foreground, 4)))
                << zone.column;
        }
    }
}

}  // namespace
}  // namespace orva::testing
