#include <gtest/gtest.h>

#include <fstream>

#include "tests/whole_tour.hpp"

namespace orva::testing {
namespace {

const std::vector<std::string> kPrintCommand = {"PRINT REGISTER.DOC"};

bool cleared(const Screen& s, std::uint8_t attribute) {
    for (int row = 1; row <= 25; ++row)
        if (s.text(row, 1, 80) != std::string(80, ' ') || !s.has_attribute(row, 1, 80, attribute))
            return false;
    return true;
}

TEST(Closing, TheClosingMessageOverTheSpotScene) {
    TourRun run{std::string(kWholeTourKeys)};
    ASSERT_EQ(run.run(), RunEnd::kEndedByItself);
    const Screen s = run.at_key(key::kClosing);
    // The explanation rows are blanked in the spot scene's colours, not the frame's.
    for (int row = 4; row <= 7; ++row) {
        EXPECT_EQ(s.text(row, 2, 78), std::string(78, ' ')) << row;
        EXPECT_TRUE(s.has_attribute(row, 2, 78, attr(14, 0))) << row;
    }
    EXPECT_EQ(s.character(4, 80), 'c');
    EXPECT_EQ(s.character(10, 19), 0xD5);
    EXPECT_EQ(s.character(21, 19), 0xD4) << "window 15/11/20 ends on row 21";
    EXPECT_EQ(s.character(21, 60), 0xBE);
    EXPECT_EQ(s.text(11, 20, 40), "Any more spots that come in will be     ");
    EXPECT_EQ(s.text(18, 20, 40), "order the package press ENTER and I will");
    EXPECT_EQ(s.text(19, 20, 40), "print an order sheet. 73's Homer Q1FK   ");
    EXPECT_TRUE(s.has_attribute(11, 20, 40, attr(15, 11)));
    EXPECT_EQ(s.text(20, 20, 40), "  ESC to QUIT     ENTER to PRINT form   ");
    EXPECT_TRUE(s.has_attribute(20, 22, 35, attr(14, 11)));
    EXPECT_EQ(s.text(23, 12, 7), "Lebanon") << "the spot data outside the window stay";
    EXPECT_EQ(s.text(25, 40, 8), "[   0\xF8 ]");
}

TEST(Closing, EnterPrintsTheOrderFormWhateverKeyFollows) {
    for (const char* printer_key : {"ESC", "x", "F1", "ENTER"}) {
        SCOPED_TRACE(printer_key);
        TourRun run(keys_with(key::kPrinterPrompt, printer_key));
        ASSERT_EQ(run.run(), RunEnd::kEndedByItself);
        EXPECT_EQ(run.keys_taken(), kWholeTourKeyCount);
        EXPECT_EQ(run.platform().commands(), kPrintCommand);

        const Screen prompt = run.at_key(key::kPrinterPrompt);
        EXPECT_EQ(prompt.text(13, 20, 47), "Please turn your printer on and PRESS ANY KEY !");
        EXPECT_TRUE(prompt.has_attribute(13, 20, 47, attr(14, 11)));
        for (int row : {1, 12, 14, 25}) {
            EXPECT_EQ(prompt.text(row, 1, 80), std::string(80, ' ')) << row;
            EXPECT_TRUE(prompt.has_attribute(row, 1, 80, attr(14, 11))) << row;
        }
        EXPECT_TRUE(cleared(run.final_screen(), attr(14, 11)));
    }
}

// Only ESC and ENTER act at the closing message; ESC ends without printing.
TEST(Closing, OtherKeysAreIgnoredAndEscEndsWithoutPrinting) {
    TourRun run(keys_up_to(key::kClosing, "a,5,F1,UP,SPACE,ALT-X,ESC"));
    ASSERT_EQ(run.run(), RunEnd::kEndedByItself);
    EXPECT_EQ(run.keys_taken(), kWholeTourKeyCount + 5);
    EXPECT_TRUE(run.platform().commands().empty());
    const Screen message = run.at_key(key::kClosing);
    for (std::size_t k = key::kClosing + 1; k <= run.keys_taken(); ++k)
        EXPECT_EQ(run.at_key(k).bytes, message.bytes) << "the message stays at key " << k;
    EXPECT_TRUE(cleared(run.final_screen(), attr(14, 11)));

    TourRun ignored_then_enter(keys_up_to(key::kClosing, "q,ENTER,z"));
    ASSERT_EQ(ignored_then_enter.run(), RunEnd::kEndedByItself);
    EXPECT_EQ(ignored_then_enter.keys_taken(), kWholeTourKeyCount + 1);
    EXPECT_EQ(ignored_then_enter.platform().commands(), kPrintCommand);
}

TEST(Closing, TheRunWaitsAtTheClosingMessageAndThePrinterPrompt) {
    TourRun at_message(keys_up_to(key::kClosing, "a"));
    EXPECT_EQ(at_message.run(), RunEnd::kKeysRanOut);
    EXPECT_TRUE(at_message.platform().commands().empty());

    TourRun at_prompt(keys_up_to(key::kPrinterPrompt - 1, "ENTER"));
    EXPECT_EQ(at_prompt.run(), RunEnd::kKeysRanOut);
    EXPECT_TRUE(at_prompt.platform().commands().empty()) << "nothing prints before the key";
}

// The order form beside the program: plain text that fits the printer's 80 columns.
TEST(OrderForm, IsPlainTextBesideTheProgram) {
    std::ifstream form(std::string(ORVA_DEMO_DIR) + "/REGISTER.DOC", std::ios::binary);
    ASSERT_TRUE(form) << "REGISTER.DOC is not in the demo directory";
    std::size_t lines = 0;
    for (std::string line; std::getline(form, line); ++lines) {
        EXPECT_LE(line.size(), 80u) << "line " << lines + 1;
        for (char c : line) EXPECT_TRUE(c >= ' ' && c <= '~') << "line " << lines + 1;
    }
    EXPECT_GT(lines, 10u);
}

}  // namespace
}  // namespace orva::testing
