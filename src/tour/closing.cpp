// The last scene: thanks, and the offer to print the order form through the print command.
#include <string>

#include "console/cga_colours.hpp"
#include "console/errors.hpp"
#include "console/keys.hpp"
#include "console/screen_text.hpp"
#include "tour/framed_window.hpp"
#include "tour/scenes.hpp"
#include "tour/tour_waits.hpp"

namespace orva {
namespace {

constexpr ScreenText kClosingMessage[] = {
    {11, 20, "Any more spots that come in will be", kLine, Colours{colour::kWhite}},
    {12, 20, "added to the table and you will have", kLine, kKeep},
    {13, 20, "the last 11 spots in front of you", kLine, kKeep},
    {14, 20, "all the time.  There are many more", kLine, kKeep},
    {15, 20, "features that will provide you with", kLine, kKeep},
    {16, 20, "an excellent program.  Thank you for", kLine, kKeep},
    {17, 20, "your interest. If you would like to", kLine, kKeep},
    {18, 20, "order the package press ENTER and I will", kLine, kKeep},
    {19, 20, "print an order sheet. 73's Homer Q1FK", kLine, kKeep},
    {20, 22, "ESC to QUIT     ENTER to PRINT form", kLine, Colours{colour::kYellow}},
};

constexpr ScreenText kPrinterPrompt[] = {
    {13, 20, "Please turn your printer on and PRESS ANY KEY !", kLine, kKeep},
};

constexpr const char* kPrintOrderForm = "PRINT REGISTER.DOC";

}  // namespace

void run_closing(Console& console, ProgramVariables& vars) {
    // In the colours the spot scene left, not the frame's.
    blank_rows(console, vars, 4, 7, 2, 78);
    open_window(console, vars,
                {.foreground = colour::kWhite, .background = colour::kLightCyan, .last_row = 20});
    draw_texts(console, kClosingMessage);

    // Only ESC and ENTER act; every other key is ignored.
    for (;;) {
        vars.last_key = console.wait_for_any_key(waits::kClosing);
        if (vars.last_key == std::string(1, kEscKey)) {
            console.clear_screen();
            throw ProgramEnd{};
        }
        if (vars.last_key == std::string(1, kEnterKey)) break;
    }

    console.clear_screen();
    draw_texts(console, kPrinterPrompt);
    // Any key prints, ESC included.
    console.wait_for_any_key(waits::kPrinterPrompt);
    console.run_command(kPrintOrderForm);
    console.clear_screen();
    throw ProgramEnd{};
}

}  // namespace orva
