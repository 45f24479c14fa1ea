#include <gtest/gtest.h>

#include "tests/tour_fixture.hpp"

namespace orva::testing {
namespace {

// Keys of the opening: title, demo notice, then the seven scenes of the database screen.
constexpr const char* kOpeningKeys = "a,b,c,d,e,f,g,F1";

TEST(OpeningTour, TitleNoticeAndDatabaseScreen) {
    TourRun run(kOpeningKeys);
    run.run();
    ASSERT_GE(run.keys_taken(), 8u);

    const Screen title = run.at_key(1);
    EXPECT_EQ(title.text(1, 1, 3), "iii") << "the title picture is shown";

    const Screen notice = run.at_key(2);
    EXPECT_EQ(notice.text(22, 30, 22), "THIS IS A DEMO PROGRAM");
    EXPECT_TRUE(notice.has_attribute(22, 30, 22, attr(15, 2)));
    EXPECT_EQ(notice.character(22, 29), 'f');
    EXPECT_EQ(run.vars().wwv.table[1].size(), 76u);

    const Screen welcome = run.at_key(3);
    EXPECT_EQ(welcome.text(24, 2, 75),
              "Find-> <P>fx <C>ountry <S>croll ] <I>mport Log <R>un Cluster L<o>ad  E<X>IT");
    EXPECT_EQ(welcome.attribute(24, 2), attr(0, 7));
    for (int column : {10, 16, 26, 37, 50, 65, 73})
        EXPECT_EQ(welcome.attribute(24, column), attr(12, 7)) << column;
    EXPECT_EQ(welcome.text(22, 17, 3), "199");
    EXPECT_EQ(welcome.attribute(22, 17), attr(11, 1));
    EXPECT_EQ(welcome.text(21, 34, 1), "5");
    EXPECT_EQ(welcome.text(19, 76, 1), "2");
    EXPECT_EQ(welcome.attribute(19, 76), attr(14, 0));
    // The framed window of rows 10..19 with its texts.
    EXPECT_EQ(welcome.character(10, 19), 0xD5);
    EXPECT_EQ(welcome.character(10, 59), 0xCD);
    EXPECT_EQ(welcome.character(10, 60), 0xB8);
    EXPECT_EQ(welcome.character(18, 60), 0xB3);
    EXPECT_EQ(welcome.character(19, 19), 0xD4);
    EXPECT_EQ(welcome.character(19, 60), 0xBE);
    EXPECT_EQ(welcome.text(11, 20, 37), "This is ORVANE a complete DX database");
    EXPECT_TRUE(welcome.has_attribute(11, 20, 37, attr(14, 11)));
    EXPECT_EQ(welcome.text(17, 30, 18), "ESC will quit demo");
    EXPECT_EQ(welcome.attribute(17, 30), attr(12, 11));
    EXPECT_EQ(welcome.attribute(10, 19), attr(15, 11));

    const Screen database = run.at_key(4);
    EXPECT_EQ(database.text(11, 20, 40), "This is the DATABASE management screen. ")
        << "row 11 is blanked first";
    EXPECT_EQ(database.text(18, 20, 40), "            PRESS ANY KEY               ");
    EXPECT_EQ(database.attribute(11, 20), attr(15, 11));

    const Screen prefix = run.at_key(5);
    EXPECT_EQ(prefix.text(23, 2, 17), "Enter Prefix ? BY");
    EXPECT_EQ(prefix.character(14, 19), 0xD4) << "window 15/12/13 ends on row 14";
    EXPECT_EQ(prefix.text(13, 35, 11), "Press ENTER");
    EXPECT_EQ(prefix.attribute(13, 35), attr(14, 4));
    EXPECT_EQ(prefix.text(16, 19, 1), "m") << "the first window is gone";

    const Screen china = run.at_key(6);
    EXPECT_EQ(china.text(3, 12, 9), "BY,BT,BZ,");
    EXPECT_EQ(china.text(5, 12, 5), "China");
    EXPECT_EQ(china.text(5, 66, 4), "-110");
    EXPECT_EQ(china.text(7, 32, 8), "6945 Mi.");
    EXPECT_EQ(china.character(15, 9), 0xFB);
    EXPECT_EQ(china.character(17, 21), 0xFB);
    EXPECT_EQ(china.text(23, 32, 13), "Press any Key");
    EXPECT_EQ(china.text(23, 2, 1), "m") << "the prompt of the search is gone";

    const Screen explained = run.at_key(7);
    EXPECT_EQ(explained.text(12, 20, 40), "in your database. You also see all the  ");
    EXPECT_EQ(explained.attribute(12, 20), attr(11, 9));
    EXPECT_EQ(explained.attribute(15, 32), attr(12, 9));
    EXPECT_EQ(explained.text(23, 32, 1), "m") << "page 2 holds the result without its prompt";
    EXPECT_EQ(explained.character(5, 12), 'C');

    const Screen press_f1 = run.at_key(8);
    EXPECT_EQ(press_f1.text(12, 20, 40), "are summarized on the `ON LINE' help    ");
    EXPECT_EQ(press_f1.text(14, 20, 40), std::string(40, ' '));
    EXPECT_EQ(press_f1.text(15, 20, 25), "               PRESS F1  ");
}

TEST(OpeningTour, EscAtTheNoticeGoesOnAndEscAtTheFirstWindowEnds) {
    TourRun run("a,ESC,ESC");
    EXPECT_EQ(run.run(), RunEnd::kEndedByItself);
    EXPECT_EQ(run.keys_taken(), 3u);
    const Screen last = run.final_screen();
    // The view rows are cleared in the window's colours (12 on 11); row 25 keeps the image.
    for (int row : {1, 10, 24}) {
        EXPECT_EQ(last.text(row, 1, 80), std::string(80, ' ')) << row;
        EXPECT_TRUE(last.has_attribute(row, 1, 80, attr(12, 11))) << row;
    }
    EXPECT_EQ(last.character(25, 1), 'm');
}

TEST(OpeningTour, AKeyTypedAheadIsTakenByTheFirstWait) {
    TourRun run("ahead:x");
    EXPECT_EQ(run.run(), RunEnd::kKeysRanOut);
    EXPECT_EQ(run.keys_taken(), 1u);
    EXPECT_EQ(run.platform().monotonic_now(), 0) << "the title picture flashes by";
    EXPECT_EQ(run.final_screen().text(22, 30, 22), "THIS IS A DEMO PROGRAM");
}

TEST(OpeningTour, ExtendedKeysGoOnAndAMissingImageIsFatal) {
    TourRun run("F1,UP,PGUP,INS,ALT-x");
    EXPECT_EQ(run.run(), RunEnd::kKeysRanOut);
    EXPECT_EQ(run.keys_taken(), 5u);

    TourRun missing("a");
    std::filesystem::remove(missing.directory() / "FILE.BSV");
    EXPECT_EQ(missing.run(), RunEnd::kFatal);
    EXPECT_EQ(missing.fatal_message(), "File not found");
}

}  // namespace
}  // namespace orva::testing
