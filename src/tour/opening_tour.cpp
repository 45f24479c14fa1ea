// The opening of the tour: title picture, demo notice, and the database screen with its prefix
// search for "BY", up to the invitation to press F1.
#include "console/cga_colours.hpp"
#include "console/cp437.hpp"
#include "console/screen_text.hpp"
#include "tour/framed_window.hpp"
#include "tour/scenes.hpp"
#include "tour/tour_waits.hpp"
#include "tour/wwv_samples.hpp"

namespace orva {
namespace {

// The text is 22 characters long, so from column 30 it fills columns 30 to 51 and stands centred
// on an 80-column row, with 29 columns free on either side.
constexpr ScreenText kDemoNotice = {22, 30, "THIS IS A DEMO PROGRAM", kLine,
                                    Colours{colour::kWhite, colour::kGreen}};

// The command bar with its key letters.
constexpr ScreenText kCommandBar[] = {
    {24, 2, "Find-> <P>fx <C>ountry <S>croll ] <I>mport Log <R>un Cluster L<o>ad  E<X>IT",
     Colours{colour::kBlack, colour::kLightGrey}},
    {24, 10, "P", Colours{colour::kLightRed}},
    {24, 16, "C", kKeep},
    {24, 26, "S", kKeep},
    {24, 37, "I", kKeep},
    {24, 50, "R", kKeep},
    {24, 65, "o", kKeep},
    {24, 73, "X", kKeep},
};

// Sample figures of the database screen by row and column: the two counts of the foot, then the
// table yellow on black.
constexpr ScreenText kDatabaseFigures[] = {
    {22, 17, "199", Colours{colour::kLightCyan, colour::kLightBlue}},
    {22, 28, "89", kKeep},
    {12, 34, "30", Colours{colour::kYellow, colour::kBlack}},
    {12, 43, "5", kKeep},
    {12, 59, "16", kKeep},
    {12, 68, "1", kKeep},
    {13, 34, "50", kKeep},
    {13, 43, "24", kKeep},
    {13, 50, "10", kKeep},
    {13, 59, "41", kKeep},
    {13, 68, "10", kKeep},
    {13, 76, "2", kKeep},
    {14, 34, "23", kKeep},
    {14, 59, "11", kKeep},
    {15, 34, "63", kKeep},
    {15, 43, "21", kKeep},
    {15, 50, "30", kKeep},
    {15, 59, "47", kKeep},
    {15, 68, "14", kKeep},
    {15, 76, "20", kKeep},
    {16, 34, "12", kKeep},
    {16, 43, "24", kKeep},
    {16, 59, "4", kKeep},
    {16, 68, "10", kKeep},
    {17, 34, "50", kKeep},
    {17, 43, "34", kKeep},
    {17, 50, "22", kKeep},
    {17, 59, "41", kKeep},
    {17, 68, "10", kKeep},
    {17, 76, "2", kKeep},
    {19, 34, "76", kKeep},
    {19, 43, "89", kKeep},
    {19, 50, "62", kKeep},
    {19, 59, "63", kKeep},
    {19, 68, "30", kKeep},
    {19, 76, "2", kKeep},
    {21, 34, "5", kKeep},
    {21, 43, "2", kKeep},
    {21, 50, "1", kKeep},
    {21, 59, "2", kKeep},
    {21, 68, "1", kKeep},
};

// Entries are drawn in array order and kKeep goes on with the colours of the entry before, so
// moving an entry can recolour those after it. Here rows 11 to 16 come out yellow, and the light
// red set on row 17 carries on to row 18.
constexpr ScreenText kWelcome[] = {
    {11, 20, "This is ORVANE a complete DX database", kLine,
     Colours{colour::kYellow, colour::kLightCyan}},
    {12, 20, "management system with packet cluster", kLine, kKeep},
    {13, 20, "interfacing.  System requirements for", kLine, kKeep},
    {14, 20, "operating are; minimum of 640 K memory,", kLine, kKeep},
    {15, 20, "IBM PC or compatible computer with", kLine, kKeep},
    {16, 20, "CGA, or higher resolution system.", kLine, kKeep},
    {17, 30, "ESC will quit demo", kLine, Colours{colour::kLightRed}},
    {18, 33, "PRESS ANY KEY", kLine, kKeep},
};

// Drawn in the window that held kWelcome. There is no entry for row 15, so that row must be
// blanked beforehand. Only a foreground is named, which leaves the background as it was.
constexpr ScreenText kDatabaseScreen[] = {
    {11, 20, "This is the DATABASE management screen.", Colours{colour::kWhite}},
    {12, 20, "It is from this screen that the operator", kLine, kKeep},
    {13, 20, "can build the initial database or search", kLine, kKeep},
    {14, 20, "for information.  Lets see how it works", kLine, kKeep},
    {16, 20, "First, we will select <P>refix search ", kLine, kKeep},
    {17, 20, "and search for the prefix `BY'", kLine, kKeep},
    {18, 20, "            PRESS ANY KEY", kLine, kKeep},
};

// Stands outside the window on row 23 and goes to the shown page alone, so the next copy from the
// saved page wipes it.
constexpr ScreenText kPrefixPrompt = {23, 2, "Enter Prefix ? BY",
                                      Colours{colour::kYellow, colour::kBlack}};

// The first entries name no colours of their own: they take those in force once the red window has
// been opened.
constexpr ScreenText kFindPrefix[] = {
    {11, 20, "We will now find the information for the", kLine, kKeep},
    {12, 20, "BY prefix and display it.", kLine, kKeep},
    {13, 35, "Press ENTER", Colours{colour::kYellow}},
};

// The first entry sets yellow on black for the whole result, which is written straight onto the
// database screen and not into a window.
constexpr ScreenText kChinaResult[] = {
    {3, 12, "BY,BT,BZ,", kLine, Colours{colour::kYellow, colour::kBlack}},
    {5, 12, "China", kKeep},
    {5, 48, "38", kKeep},
    {5, 66, "-110", kLine, kKeep},
    {7, 12, "359", kKeep},
    {7, 32, "6945 Mi.", kKeep},
    {7, 49, "33 42 43", kKeep},
    {7, 66, "23 24", kKeep},
    {15, 9, glyph_text<glyph::kCheckMark>, kLine, kKeep},
    {17, 21, glyph_text<glyph::kCheckMark>, kKeep},
};

// Kept apart from kChinaResult because it must not get into the saved database screen: it is drawn
// only after that page has been copied.
constexpr ScreenText kChinaPrompt = {23, 32, "Press any Key", kKeep};

// Ends in light red on row 15, so the table drawn next in the same window has to set its own
// colour again.
constexpr ScreenText kChinaExplained[] = {
    {11, 20, "You now see all the information on China", kLine, Colours{colour::kLightCyan}},
    {12, 20, "in your database. You also see all the ", kLine, kKeep},
    {13, 20, "country information for each band and ", kLine, kKeep},
    {14, 20, "mode that you have worked or confirmed", kLine, kKeep},
    {15, 20, "            PRESS ANY KEY", kLine, Colours{colour::kLightRed}},
};

// Overwrites kChinaExplained row by row with no blanking in between. That is why row 14 is a row
// of blanks, and why "PRESS F1" is padded to 25 characters, the length of the "PRESS ANY KEY" text
// it covers.
constexpr ScreenText kPressF1[] = {
    {11, 20, "The rest of the commands on this screen ", kLine, Colours{colour::kLightCyan}},
    {12, 20, "are summarized on the `ON LINE' help  ", kLine, kKeep},
    {13, 20, "screens just press F1 to see this screen", kLine, kKeep},
    {14, 20, "                                        ", kLine, kKeep},
    {15, 20, "               PRESS F1  ", kLine, Colours{colour::kLightRed}},
};

}  // namespace

// Builds each screen on the shown page and takes windows away by copying a saved page back over
// them. A wait that ends on ESC leaves by exception, so the steps after it don't run. On return
// the China result is on the database screen page, and the last window is still on the shown one.
void run_opening_tour(Console& console, ProgramVariables& vars) {
    // Title
    console.clear_screen();
    console.load_screen_image("intro.BSV");
    wait_key(console, vars, waits::kTitle);
    set_up_wwv_table(vars);
    console.load_screen_image("FILE.BSV");
    // Has to follow the image, which would otherwise cover the notice.
    draw_text(console, kDemoNotice);
    // Any key goes on here, ESC included.
    console.wait_for_any_key(waits::kNotice);

    // Database screen
    console.load_screen_image("MAIN.BSV");
    // The whole bar is written first and the single key letters then go over it in light red. The
    // bar starts at column 2 and the P of "<P>" is its ninth character, hence column 10.
    draw_texts(console, kCommandBar);
    draw_texts(console, kDatabaseFigures);
    console.copy_page(kShownPage, kCleanDatabaseScreenPage);
    // Both copies are made before any window opens, so they hold the bare screen with its bar and
    // figures. This one is replaced further down by the search result.
    console.copy_page(kShownPage, kDatabaseScreenPage);

    // The last row given to a window matches the last row of the text put into it, here row 18 of
    // kWelcome. A longer text needs a larger last_row.
    open_window(console, vars,
                {.foreground = colour::kWhite, .background = colour::kLightCyan, .last_row = 18});
    draw_texts(console, kWelcome);
    wait_key(console, vars, waits::kWelcome);
    // Without this, "IBM PC or compatible computer with" would stay on row 15 in the middle of the
    // next text.
    blank_rows(console, vars, 11, 18, 20, 40);
    draw_texts(console, kDatabaseScreen);
    wait_key(console, vars, waits::kDatabaseScreen);

    console.copy_page(kDatabaseScreenPage, kShownPage);
    draw_text(console, kPrefixPrompt);
    open_window(console, vars,
                {.foreground = colour::kWhite, .background = colour::kLightRed, .last_row = 13});
    draw_texts(console, kFindPrefix);
    wait_key(console, vars, waits::kFindPrefix);

    console.copy_page(kDatabaseScreenPage, kShownPage);
    draw_texts(console, kChinaResult);
    // Saved with the result but without the prompt, so the copy back after the wait removes the
    // prompt and keeps China on the screen.
    console.copy_page(kShownPage, kDatabaseScreenPage);
    draw_text(console, kChinaPrompt);
    wait_key(console, vars, waits::kChinaResult);

    console.copy_page(kDatabaseScreenPage, kShownPage);
    open_window(
        console, vars,
        {.foreground = colour::kLightRed, .background = colour::kLightBlue, .last_row = 15});
    draw_texts(console, kChinaExplained);
    wait_key(console, vars, waits::kChinaExplained);
    draw_texts(console, kPressF1);
    // The text asks for F1, but this wait goes on with any key except ESC, which ends the tour.
    wait_key(console, vars, waits::kHelpHint);
}

}  // namespace orva
