// The opening of the tour: title picture, demo notice, and the database screen with its prefix
// search for "BY", up to the invitation to press F1.
#include <array>

#include "console/screen_text.hpp"
#include "tour/framed_window.hpp"
#include "tour/scenes.hpp"
#include "tour/wwv_samples.hpp"

namespace orva {
namespace {

constexpr auto L = How::kLine;
constexpr auto I = How::kInline;
constexpr int K = kKeepColour;

constexpr ScreenText kCommandLetters[] = {
    {24, 10, 12, K, I, "P"}, {24, 16, K, K, I, "C"}, {24, 26, K, K, I, "S"}, {24, 37, K, K, I, "I"},
    {24, 50, K, K, I, "R"},  {24, 65, K, K, I, "o"}, {24, 73, K, K, I, "X"},
};

// Sample figures of the database screen, yellow on black, by row and column.
constexpr ScreenText kDatabaseFigures[] = {
    {12, 34, 14, 0, I, "30"}, {12, 43, K, K, I, "5"},  {12, 59, K, K, I, "16"},
    {12, 68, K, K, I, "1"},   {13, 34, K, K, I, "50"}, {13, 43, K, K, I, "24"},
    {13, 50, K, K, I, "10"},  {13, 59, K, K, I, "41"}, {13, 68, K, K, I, "10"},
    {13, 76, K, K, I, "2"},   {14, 34, K, K, I, "23"}, {14, 59, K, K, I, "11"},
    {15, 34, K, K, I, "63"},  {15, 43, K, K, I, "21"}, {15, 50, K, K, I, "30"},
    {15, 59, K, K, I, "47"},  {15, 68, K, K, I, "14"}, {15, 76, K, K, I, "20"},
    {16, 34, K, K, I, "12"},  {16, 43, K, K, I, "24"}, {16, 59, K, K, I, "4"},
    {16, 68, K, K, I, "10"},  {17, 34, K, K, I, "50"}, {17, 43, K, K, I, "34"},
    {17, 50, K, K, I, "22"},  {17, 59, K, K, I, "41"}, {17, 68, K, K, I, "10"},
    {17, 76, K, K, I, "2"},   {19, 34, K, K, I, "76"}, {19, 43, K, K, I, "89"},
    {19, 50, K, K, I, "62"},  {19, 59, K, K, I, "63"}, {19, 68, K, K, I, "30"},
    {19, 76, K, K, I, "2"},   {21, 34, K, K, I, "5"},  {21, 43, K, K, I, "2"},
    {21, 50, K, K, I, "1"},   {21, 59, K, K, I, "2"},  {21, 68, K, K, I, "1"},
};

constexpr ScreenText kWelcome[] = {
    {11, 20, 14, 11, L, "This is ORVANE a complete DX database"},
    {12, 20, K, K, L, "management system with packet cluster"},
    {13, 20, K, K, L, "interfacing.  System requirements for"},
    {14, 20, K, K, L, "operating are; minimum of 640 K memory,"},
    {15, 20, K, K, L, "IBM PC or compatible computer with"},
    {16, 20, K, K, L, "CGA, or higher resolution system."},
    {17, 30, 12, K, L, "ESC will quit demo"},
    {18, 33, K, K, L, "PRESS ANY KEY"},
};

constexpr ScreenText kDatabaseScreen[] = {
    {11, 20, 15, K, I, "This is the DATABASE management screen."},
    {12, 20, K, K, L, "It is from this screen that the operator"},
    {13, 20, K, K, L, "can build the initial database or search"},
    {14, 20, K, K, L, "for information.  Lets see how it works"},
    {16, 20, K, K, L, "First, we will select <P>refix search "},
    {17, 20, K, K, L, "and search for the prefix `BY'"},
    {18, 20, K, K, L, "            PRESS ANY KEY"},
};

constexpr ScreenText kFindPrefix[] = {
    {11, 20, K, K, L, "We will now find the information for the"},
    {12, 20, K, K, L, "BY prefix and display it."},
};

constexpr ScreenText kChinaResult[] = {
    {3, 12, 14, 0, L, "BY,BT,BZ,"}, {5, 12, K, K, I, "China"}, {5, 48, K, K, I, "38"},
    {5, 66, K, K, L, "-110"},       {7, 12, K, K, I, "359"},   {7, 32, K, K, I, "6945 Mi."},
    {7, 49, K, K, I, "33 42 43"},   {7, 66, K, K, I, "23 24"}, {15, 9, K, K, L, "\xFB"},
    {17, 21, K, K, I, "\xFB"},
};

constexpr ScreenText kChinaExplained[] = {
    {11, 20, 11, K, L, "You now see all the information on China"},
    {12, 20, K, K, L, "in your database. You also see all the "},
    {13, 20, K, K, L, "country information for each band and "},
    {14, 20, K, K, L, "mode that you have worked or confirmed"},
    {15, 20, 12, K, L, "            PRESS ANY KEY"},
};

constexpr ScreenText kPressF1[] = {
    {11, 20, 11, K, L, "The rest of the commands on this screen "},
    {12, 20, K, K, L, "are summarized on the `ON LINE' help  "},
    {13, 20, K, K, L, "screens just press F1 to see this screen"},
    {14, 20, K, K, L, "                                        "},
    {15, 20, 12, K, L, "               PRESS F1  "},
};

}  // namespace

void run_opening_tour(Console& console, ProgramVariables& vars) {
    // Title
    console.clear_screen();
    console.load_screen_image("intro.BSV");
    wait_key(console, vars);
    set_up_wwv_table(vars);
    console.load_screen_image("FILE.BSV");
    console.set_color(15, 2);
    console.locate(22, 30);
    console.print_line("THIS IS A DEMO PROGRAM");
    // Any key goes on here, ESC included.
    console.wait_for_any_key();

    // Database screen
    console.load_screen_image("MAIN.BSV");
    console.set_color(0, 7);
    console.locate(24, 2);
    console.print_text(
        "Find-> <P>fx <C>ountry <S>croll ] <I>mport Log <R>un Cluster L<o>ad  E<X>IT");
    draw_texts(console, kCommandLetters);
    console.set_color(11, 9);
    console.locate(22, 17);
    console.print_text("199");
    console.locate(22, 28);
    console.print_text("89");
    draw_texts(console, kDatabaseFigures);
    console.copy_page(0, 1);
    console.copy_page(0, 2);

    open_window(console, vars, 15, 11, 18);
    draw_texts(console, kWelcome);
    wait_key(console, vars);
    blank_rows(console, vars, 11, 18, 20, 40);
    draw_texts(console, kDatabaseScreen);
    wait_key(console, vars);

    console.copy_page(2, 0);
    console.set_color(14, 0);
    console.locate(23, 2);
    console.print_text("Enter Prefix ? BY");
    open_window(console, vars, 15, 12, 13);
    draw_texts(console, kFindPrefix);
    console.set_color(14);
    console.locate(13, 35);
    console.print_text("Press ENTER");
    wait_key(console, vars);

    console.copy_page(2, 0);
    draw_texts(console, kChinaResult);
    console.copy_page(0, 2);
    console.locate(23, 32);
    console.print_text("Press any Key");
    wait_key(console, vars);

    console.copy_page(2, 0);
    open_window(console, vars, 12, 9, 15);
    draw_texts(console, kChinaExplained);
    wait_key(console, vars);
    draw_texts(console, kPressF1);
    wait_key(console, vars);
}

}  // namespace orva
