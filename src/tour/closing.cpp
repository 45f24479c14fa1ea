// The last scene: thanks, and the offer to print the order form through the print command.
#include <string>

#include "console/errors.hpp"
#include "console/keys.hpp"
#include "console/screen_text.hpp"
#include "tour/framed_window.hpp"
#include "tour/scenes.hpp"

namespace orva {
namespace {

constexpr auto L = How::kLine;
constexpr int K = kKeepColour;

constexpr ScreenText kClosingMessage[] = {
    {11, 20, 15, K, L, "Any more spots that come in will be"},
    {12, 20, K, K, L, "added to the table and you will have"},
    {13, 20, K, K, L, "the last 11 spots in front of you"},
    {14, 20, K, K, L, "all the time.  There are many more"},
    {15, 20, K, K, L, "features that will provide you with"},
    {16, 20, K, K, L, "an excellent program.  Thank you for"},
    {17, 20, K, K, L, "your interest. If you would like to"},
    {18, 20, K, K, L, "order the package press ENTER and I will"},
    {19, 20, K, K, L, "print an order sheet. 73's Homer Q1FK"},
    {20, 22, 14, K, L, "ESC to QUIT     ENTER to PRINT form"},
};

constexpr ScreenText kPrinterPrompt[] = {
    {13, 20, K, K, L, "Please turn your printer on and PRESS ANY KEY !"},
};

constexpr const char* kPrintOrderForm = "PRINT REGISTER.DOC";

}  // namespace

void run_closing(Console& console, ProgramVariables& vars) {
    // In the colours the spot scene left, not the frame's.
    blank_rows(console, vars, 4, 7, 2, 78);
    open_window(console, vars, 15, 11, 20);
    draw_texts(console, kClosingMessage);

    // Only ESC and ENTER act; every other key is ignored.
    for (;;) {
        vars.last_key = console.wait_for_any_key();
        if (vars.last_key == std::string(1, kEscKey)) {
            console.clear_screen();
            throw ProgramEnd{};
        }
        if (vars.last_key == std::string(1, kEnterKey)) break;
    }

    console.clear_screen();
    draw_texts(console, kPrinterPrompt);
    // Any key prints, ESC included.
    console.wait_for_any_key();
    console.run_command(kPrintOrderForm);
    console.clear_screen();
    throw ProgramEnd{};
}

}  // namespace orva
