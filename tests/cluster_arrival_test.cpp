// The arrival at the cluster screen: its keys, waits and the pages it leaves; its screens are
// held by the golden screens.
#include <gtest/gtest.h>

#include "console/portable_files.hpp"
#include "tests/whole_tour.hpp"
#include "tour/scenes.hpp"

namespace orva::testing {
namespace {

// Plays the tour up to the end of the arrival at the cluster screen, where the cluster screen
// tour would take over.
class ClusterArrival : public ::testing::Test {
  protected:
    ClusterArrival() : run(keys_through(key::kClusterHelp)) {
        run_opening_tour(run.console(), run.vars());
        run_cluster_arrival(run.console(), run.vars());
    }
    TourRun run;
};

TEST_F(ClusterArrival, TheArrivalEndsWithTheClusterHelpsKey) {
    EXPECT_EQ(run.keys_taken(), static_cast<std::size_t>(key::kClusterHelp));
    EXPECT_FALSE(run.platform().keys_left());
}

TEST_F(ClusterArrival, TheLastLineAndThePagesLeftBehind) {
    // The line written in the help's colours before the cluster screen tour takes over: no pause
    // shows it.
    const Screen after = run.final_screen();
    EXPECT_EQ(after.text(5, 2, 77),
              "Read over the command descriptions then we will tour a few of these features.");
    EXPECT_TRUE(after.has_attribute(5, 2, 77, attr(11, 9)));

    Screen page1;
    Screen page2;
    std::copy_n(run.console().page(1).begin(), kPageShownBytes, page1.bytes.begin());
    std::copy_n(run.console().page(2).begin(), kPageShownBytes, page2.bytes.begin());
    EXPECT_EQ(page1.text(1, 14, 4), "0634");
    EXPECT_EQ(page1.text(2, 56, 5), "14:30");
    EXPECT_EQ(page1.text(4, 2, 78), std::string(78, 'c')) << "page 1 is the clean screen";
    EXPECT_EQ(page1.character(7, 34), 'c');
    EXPECT_EQ(page2.text(4, 2, 78), std::string(78, ' '));
    EXPECT_TRUE(page2.has_attribute(6, 2, 78, attr(11, 0)));
    EXPECT_EQ(page2.text(7, 34, 13), "PRESS ANY KEY");
    EXPECT_EQ(page2.character(2, 4), 'c');
}

TEST(ClusterArrivalKeys, AKeyTypedAheadClosesTheDatabaseHelpAtOnce) {
    TourRun run(keys_up_to(key::kDatabaseHelp, "ahead:x"));
    EXPECT_EQ(run.run(), RunEnd::kKeysRanOut);
    EXPECT_EQ(run.keys_taken(), static_cast<std::size_t>(key::kDatabaseHelp));
    EXPECT_EQ(run.platform().monotonic_now(), key::kHelpHint * HeadlessPlatform::kKeyDelay)
        << "no time passed between F1 and the help's key";
    EXPECT_EQ(run.at_key(key::kDatabaseHelp).text(9, 30, 17), "QUICK HELP SCREEN");
    EXPECT_EQ(run.final_screen().text(11, 20, 40), " The Import log feature will update the ")
        << "the import log window waits as usual";
}

TEST(ClusterArrivalKeys, EscInTheHelpsGoesOnAndEscAtAScenesWaitEnds) {
    // The last ESC ends the tour at the first wait of the cluster screen tour.
    std::string keys = keys_up_to(key::kLoadWwv, "ESC");
    keys = keys_with(keys, key::kDatabaseHelp, "ESC");
    keys = keys_with(keys, key::kClusterHelp, "ESC");
    TourRun help_esc(keys);
    EXPECT_EQ(help_esc.run(), RunEnd::kEndedByItself);
    EXPECT_EQ(help_esc.keys_taken(), static_cast<std::size_t>(key::kLoadWwv));

    TourRun scene_esc(keys_up_to(key::kClusterScreen, "ESC"));
    EXPECT_EQ(scene_esc.run(), RunEnd::kEndedByItself);
    EXPECT_EQ(scene_esc.keys_taken(), static_cast<std::size_t>(key::kClusterScreen));
    const Screen last = scene_esc.final_screen();
    // The database help left the view as the whole screen, so all 25 rows are cleared, in the
    // scene's colours.
    for (int row : {1, 24, 25}) {
        EXPECT_EQ(last.text(row, 1, 80), std::string(80, ' ')) << row;
        EXPECT_TRUE(last.has_attribute(row, 1, 80, attr(14, 0))) << row;
    }
}

TEST(ClusterArrivalKeys, AMissingClusterImageIsFatal) {
    TourRun run(keys_through(key::kImportLog));
    std::filesystem::remove(run.directory() / "CLUSTER.BSV");
    EXPECT_EQ(run.run(), RunEnd::kFatal);
    EXPECT_EQ(run.fatal_message(),
              "File not found: CLUSTER.BSV (looked in " + path_text(run.directory()) + ")");
}

}  // namespace
}  // namespace orva::testing
