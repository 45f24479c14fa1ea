// The opening's keys and waits; its screens are held by the golden screens.
#include <gtest/gtest.h>

#include "console/portable_files.hpp"
#include "tests/whole_tour.hpp"

namespace orva::testing {
namespace {

// Its header and five reports stand long before the WWV window opens; the other rows stay empty.
TEST(OpeningTour, TheWwvTableIsSetUpAtTheNotice) {
    TourRun run(keys_through(key::kTitle));
    EXPECT_EQ(run.run(), RunEnd::kKeysRanOut);
    EXPECT_EQ(run.keys_taken(), static_cast<std::size_t>(key::kTitle));
    for (std::size_t row = 0; row <= 5; ++row) EXPECT_NE(run.vars().wwv.table[row], "") << row;
    for (std::size_t row = 6; row < run.vars().wwv.table.size(); ++row)
        EXPECT_EQ(run.vars().wwv.table[row], "") << row;
}

TEST(OpeningTour, EscAtTheNoticeGoesOnAndEscAtTheFirstWindowEnds) {
    TourRun run(keys_with(keys_up_to(key::kWelcome, "ESC"), key::kNotice, "ESC"));
    EXPECT_EQ(run.run(), RunEnd::kEndedByItself);
    EXPECT_EQ(run.keys_taken(), static_cast<std::size_t>(key::kWelcome));
    const Screen last = run.final_screen();
    // The view rows are cleared in the window's colours (12 on 11); row 25 keeps the image.
    for (int row : {1, 10, 24}) {
        EXPECT_EQ(last.text(row, 1, 80), std::string(80, ' ')) << row;
        EXPECT_TRUE(last.has_attribute(row, 1, 80, attr(12, 11))) << row;
    }
    EXPECT_EQ(last.character(25, 1), 'm');
}

TEST(OpeningTour, AKeyTypedAheadIsTakenByTheFirstWait) {
    TourRun run(keys_up_to(key::kTitle, "ahead:x"));
    EXPECT_EQ(run.run(), RunEnd::kKeysRanOut);
    EXPECT_EQ(run.keys_taken(), static_cast<std::size_t>(key::kTitle));
    EXPECT_EQ(run.platform().monotonic_now(), 0) << "the title picture flashes by";
    EXPECT_EQ(run.final_screen().text(22, 30, 22), "THIS IS A DEMO PROGRAM");
}

TEST(OpeningTour, ExtendedKeysGoOnAndAMissingImageIsFatal) {
    // One extended key for each pause from the title to the prefix search.
    TourRun run("F1,UP,PGUP,INS,ALT-x");
    EXPECT_EQ(run.run(), RunEnd::kKeysRanOut);
    EXPECT_EQ(run.keys_taken(), static_cast<std::size_t>(key::kFindPrefix));

    TourRun missing(keys_through(key::kTitle));
    std::filesystem::remove(missing.directory() / "FILE.BSV");
    EXPECT_EQ(missing.run(), RunEnd::kFatal);
    EXPECT_EQ(missing.fatal_message(),
              "File not found: FILE.BSV (looked in " + path_text(missing.directory()) + ")");
}

}  // namespace
}  // namespace orva::testing
