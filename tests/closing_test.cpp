// The closing message's keys and the order form it prints; its screens are held by the golden
// screens.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/whole_tour.hpp"

namespace orva::testing {
namespace {

// Comparing the whole command list also proves that the form is printed just once.
const std::vector<std::string> kPrintCommand = {"PRINT REGISTER.DOC"};

// Requires blanks and one attribute in all 25 rows, so leftover colours fail as well as leftover
// text.
bool cleared(const Screen& s, std::uint8_t attribute) {
    for (int row = 1; row <= 25; ++row)
        if (s.text(row, 1, 80) != std::string(80, ' ') || !s.has_attribute(row, 1, 80, attribute))
            return false;
    return true;
}

TEST(Closing, EnterPrintsTheOrderFormWhateverKeyFollows) {
    // ESC is among them: at the printer prompt it does not cancel the printing.
    for (const char* printer_key : {"ESC", "x", "F1", "ENTER"}) {
        SCOPED_TRACE(printer_key);
        TourRun run(keys_with(key::kPrinterPrompt, printer_key));
        ASSERT_EQ(run.run(), RunEnd::kEndedByItself);
        EXPECT_EQ(run.keys_taken(), kWholeTourKeyCount);
        EXPECT_EQ(run.platform().commands(), kPrintCommand);
        EXPECT_TRUE(cleared(run.final_screen(), attr(14, 11)));
    }
}

// Only ESC and ENTER act at the closing message; ESC ends without printing.
TEST(Closing, OtherKeysAreIgnoredAndEscEndsWithoutPrinting) {
    TourRun run(keys_up_to(key::kClosing, "a,5,F1,UP,SPACE,ALT-X,ESC"));
    ASSERT_EQ(run.run(), RunEnd::kEndedByItself);
    // Seven keys stand where the whole tour has two, the closing key and the printer key, hence 5
    // more.
    EXPECT_EQ(run.keys_taken(), kWholeTourKeyCount + 5);
    EXPECT_TRUE(run.platform().commands().empty());
    const Screen message = run.at_key(key::kClosing);
    // Each key after the first must have met an unchanged screen, so none of the ignored ones drew
    // anything.
    for (std::size_t k = key::kClosing + 1; k <= run.keys_taken(); ++k)
        EXPECT_EQ(run.at_key(k).bytes, message.bytes) << "the message stays at key " << k;
    EXPECT_TRUE(cleared(run.final_screen(), attr(14, 11)));

    TourRun ignored_then_enter(keys_up_to(key::kClosing, "q,ENTER,z"));
    ASSERT_EQ(ignored_then_enter.run(), RunEnd::kEndedByItself);
    // Three keys in place of two: q is ignored, ENTER accepts and z answers the printer prompt.
    EXPECT_EQ(ignored_then_enter.keys_taken(), kWholeTourKeyCount + 1);
    EXPECT_EQ(ignored_then_enter.platform().commands(), kPrintCommand);
}

TEST(Closing, TheRunWaitsAtTheClosingMessageAndThePrinterPrompt) {
    TourRun at_message(keys_up_to(key::kClosing, "a"));
    EXPECT_EQ(at_message.run(), RunEnd::kKeysRanOut);
    EXPECT_TRUE(at_message.platform().commands().empty());

    // The keys stop with the ENTER at the closing message, leaving the printer prompt unanswered.
    TourRun at_prompt(keys_through(key::kClosing));
    EXPECT_EQ(at_prompt.run(), RunEnd::kKeysRanOut);
    EXPECT_TRUE(at_prompt.platform().commands().empty()) << "nothing prints before the key";
}

// The order form beside the program: plain text that fits the printer's 80 columns.
TEST(OrderForm, IsPlainTextBesideTheProgram) {
    // Opened in binary so that line ends are not translated: a carriage return would fail the
    // character check.
    std::ifstream form(std::string(ORVA_DEMO_DIR) + "/REGISTER.DOC", std::ios::binary);
    ASSERT_TRUE(form) << "REGISTER.DOC is not in the demo directory";
    std::size_t lines = 0;
    for (std::string line; std::getline(form, line); ++lines) {
        EXPECT_LE(line.size(), 80u) << "line " << lines + 1;
        // Tabs and other control characters fail, as do bytes above 0x7E whether char is signed or
        // not.
        for (char c : line) EXPECT_TRUE(c >= ' ' && c <= '~') << "line " << lines + 1;
    }
    // An empty form would pass the loop unchecked; this catches it.
    EXPECT_GT(lines, 10u);
}

}  // namespace
}  // namespace orva::testing
