#include <gtest/gtest.h>

#include "tests/tour_fixture.hpp"
#include "tour/scenes.hpp"

namespace orva::testing {
namespace {

// The opening's eight keys, then the database help, the import log window, the three cluster
// screen scenes and the cluster spot screen help.
constexpr const char* kKeysToTheClusterHelp = "a,b,c,d,e,f,g,F1,h,i,j,k,l,m";

constexpr int kHelpKey = 9;
constexpr int kImportLogKey = 10;
constexpr int kOperatingScreenKey = 11;
constexpr int kWorldTimeKey = 12;
constexpr int kSunriseSunsetKey = 13;
constexpr int kClusterHelpKey = 14;

const std::uint8_t kImage = TourRun::image_attribute;

// Plays the tour up to the end of the arrival at the cluster screen, where the cluster screen
// tour would take over.
class ClusterArrival : public ::testing::Test {
  protected:
    ClusterArrival() : run(kKeysToTheClusterHelp) {
        run_opening_tour(run.console(), run.vars());
        run_cluster_arrival(run.console(), run.vars());
    }
    TourRun run;
};

TEST_F(ClusterArrival, TheArrivalEndsWithTheClusterHelpsKey) {
    EXPECT_EQ(run.keys_taken(), 14u);
    EXPECT_FALSE(run.platform().keys_left());
    EXPECT_EQ(run.vars().call_result, 0);
}

TEST_F(ClusterArrival, DatabaseHelpOverTheLastWindow) {
    const Screen s = run.at_key(kHelpKey);
    EXPECT_EQ(s.text(9, 30, 17), "QUICK HELP SCREEN");
    EXPECT_EQ(s.attribute(9, 30), attr(0, 7));
    EXPECT_EQ(s.text(12, 5, 28), "P -Search database by prefix");
    EXPECT_EQ(s.attribute(12, 5), attr(12, 9));
    EXPECT_EQ(s.text(23, 30, 17), "ANY KEY TO RETURN");
    // The command bar of row 24 and the columns beside the box stay.
    EXPECT_EQ(s.text(24, 2, 6), "Find->");
    EXPECT_EQ(s.character(12, 1), 'm');
    EXPECT_EQ(s.character(12, 80), 'm');
    EXPECT_EQ(s.text(5, 12, 5), "China");
}

TEST_F(ClusterArrival, ImportLogOverTheChinaResult) {
    const Screen s = run.at_key(kImportLogKey);
    EXPECT_EQ(s.text(5, 12, 5), "China");
    EXPECT_EQ(s.text(9, 2, 1), "m") << "the help box is gone";
    EXPECT_EQ(s.attribute(9, 2), kImage);
    EXPECT_EQ(s.character(10, 19), 0xD5);
    EXPECT_EQ(s.character(19, 60), 0xBE) << "window 15/11/18 ends on row 19";
    EXPECT_EQ(s.text(11, 20, 40), " The Import log feature will update the ");
    EXPECT_TRUE(s.has_attribute(11, 20, 40, attr(15, 11)));
    EXPECT_EQ(s.text(13, 20, 40), "log format that you may be using includ-");
    EXPECT_EQ(s.text(15, 20, 40), "produce an ASCII text file to disk.     ");
    EXPECT_EQ(s.text(16, 20, 40), std::string(40, ' '));
    EXPECT_EQ(s.text(17, 20, 39), "  Pressing `R' will now place us in the");
    EXPECT_TRUE(s.has_attribute(17, 20, 39, attr(14, 11)));
    EXPECT_EQ(s.text(18, 20, 39), "  DX Cluster operating mode-Press `R' !");
    EXPECT_TRUE(s.has_attribute(18, 20, 39, attr(14, 11)));
}

TEST_F(ClusterArrival, ClusterScreenWithWorldTimeAndSunTimes) {
    const Screen s = run.at_key(kOperatingScreenKey);
    EXPECT_EQ(s.character(3, 1), 'c');
    EXPECT_EQ(s.text(1, 14, 4), "0634");
    EXPECT_EQ(s.text(1, 70, 4), "1823");
    EXPECT_TRUE(s.has_attribute(1, 14, 4, attr(14, 0)));
    EXPECT_TRUE(s.has_attribute(1, 70, 4, attr(14, 0)));
    // The run's clock stands a few seconds after 14:30 UTC.
    EXPECT_EQ(s.text(2, 56, 5), "14:30");
    EXPECT_EQ(s.attribute(2, 56), attr(15, 4));
    EXPECT_EQ(s.text(9, 61, 2), "10");
    EXPECT_EQ(s.text(8, 45, 10), "10-01-1991");

    EXPECT_EQ(s.text(4, 2, 77),
              "This screen is where you will spend most of your time. It is the main operat-");
    EXPECT_EQ(s.text(5, 2, 78),
              "ing screen. We will go through some of its operating features and explain some");
    EXPECT_EQ(s.text(6, 2, 16), "of its commands.");
    EXPECT_EQ(s.character(6, 18), 'c');
    for (int row : {4, 5, 6}) EXPECT_EQ(s.attribute(row, 2), attr(11, 0)) << row;
    EXPECT_EQ(s.text(7, 34, 13), "PRESS ANY KEY");
    EXPECT_TRUE(s.has_attribute(7, 34, 13, attr(14, 0)));
}

TEST_F(ClusterArrival, WorldTimeAndSunriseScenesPointAtTheirRows) {
    const Screen world = run.at_key(kWorldTimeKey);
    EXPECT_EQ(world.text(4, 2, 78),
              "Along the top of this screen the WORLD TIME window appears. Here you will see ");
    EXPECT_EQ(world.text(5, 2, 78),
              "the active Gray-line time zones indicated with WHITE for daytime GRAY for     ");
    EXPECT_EQ(world.text(6, 2, 78),
              "SUNRISE/SUNSET and BLACK for night.  Also the windows that say SUNRISE/SUNSET ");
    EXPECT_TRUE(world.has_attribute(6, 2, 78, attr(11, 0)));
    EXPECT_EQ(world.text(7, 34, 13), "PRESS ANY KEY");
    EXPECT_EQ(world.character(2, 4), 0x10);
    EXPECT_EQ(world.character(2, 77), 0x11);
    EXPECT_EQ(world.attribute(2, 4), attr(30, 0));
    EXPECT_EQ(world.attribute(2, 77), attr(30, 0));
    EXPECT_EQ(world.character(1, 4), 'c');

    const Screen sun = run.at_key(kSunriseSunsetKey);
    EXPECT_EQ(sun.text(4, 2, 78),
              "will show your times upon entering the screen for the first time and then will");
    EXPECT_EQ(sun.text(5, 2, 78),
              "report the SUNRISE/SUNSET when a DX spot is reported or a bearing request is  ");
    EXPECT_EQ(sun.text(6, 2, 78),
              "made. There is also a help screen here to aid you with the commands.          ");
    EXPECT_TRUE(sun.has_attribute(4, 2, 78, attr(11, 0)));
    EXPECT_EQ(sun.character(1, 4), 0x10);
    EXPECT_EQ(sun.character(1, 77), 0x11);
    EXPECT_EQ(sun.attribute(1, 77), attr(30, 0));
    EXPECT_EQ(sun.character(2, 4), 'c') << "the earlier arrows are gone";
    EXPECT_EQ(sun.character(2, 77), 'c');
}

TEST_F(ClusterArrival, ClusterSpotHelpAndThePagesLeftBehind) {
    const Screen help = run.at_key(kClusterHelpKey);
    EXPECT_EQ(help.text(10, 5, 29), "W -Sends SH/WWV & loads table");
    EXPECT_EQ(help.text(23, 30, 20), "ALT-L -Load PEPPYLOG");
    EXPECT_EQ(help.text(4, 2, 78), std::string(78, ' '));
    EXPECT_EQ(help.text(7, 34, 13), "PRESS ANY KEY");
    EXPECT_EQ(help.character(1, 4), 'c') << "the arrows are gone";
    EXPECT_EQ(help.character(24, 40), 'c');

    // The line written in the help's colours before the cluster screen tour takes over.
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
    TourRun run("a,b,c,d,e,f,g,F1,ahead:x");
    EXPECT_EQ(run.run(), RunEnd::kKeysRanOut);
    EXPECT_EQ(run.keys_taken(), 9u);
    EXPECT_EQ(run.platform().monotonic_now(), 8 * HeadlessPlatform::kKeyDelay)
        << "no time passed between F1 and the help's key";
    EXPECT_EQ(run.at_key(9).text(9, 30, 17), "QUICK HELP SCREEN");
    EXPECT_EQ(run.final_screen().text(11, 20, 40), " The Import log feature will update the ")
        << "the import log window waits as usual";
}

TEST(ClusterArrivalKeys, EscInTheHelpsGoesOnAndEscAtAScenesWaitEnds) {
    // The last ESC ends the tour at the first wait of the cluster screen tour.
    TourRun help_esc("a,b,c,d,e,f,g,F1,ESC,i,j,k,l,ESC,ESC");
    EXPECT_EQ(help_esc.run(), RunEnd::kEndedByItself);
    EXPECT_EQ(help_esc.keys_taken(), 15u);

    TourRun scene_esc("a,b,c,d,e,f,g,F1,h,i,ESC");
    EXPECT_EQ(scene_esc.run(), RunEnd::kEndedByItself);
    EXPECT_EQ(scene_esc.keys_taken(), 11u);
    const Screen last = scene_esc.final_screen();
    // The database help left the view as the whole screen, so all 25 rows are cleared, in the
    // scene's colours.
    for (int row : {1, 24, 25}) {
        EXPECT_EQ(last.text(row, 1, 80), std::string(80, ' ')) << row;
        EXPECT_TRUE(last.has_attribute(row, 1, 80, attr(14, 0))) << row;
    }
}

TEST(ClusterArrivalKeys, AMissingClusterImageIsFatal) {
    TourRun run("a,b,c,d,e,f,g,F1,h,i");
    std::filesystem::remove(run.directory() / "CLUSTER.BSV");
    EXPECT_EQ(run.run(), RunEnd::kFatal);
    EXPECT_EQ(run.fatal_message(), "File not found");
}

}  // namespace
}  // namespace orva::testing
