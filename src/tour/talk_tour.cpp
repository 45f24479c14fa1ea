// The talk screen and the station options: its three windows, the terminal help, the command
// window, the port selection, CW sent from the keyboard, and the return to the cluster screen
// with a DX spot.
#include <string>
#include <string_view>

#include "alerts/morse.hpp"
#include "console/screen_text.hpp"
#include "tour/framed_window.hpp"
#include "tour/scenes.hpp"
#include "windows/command_window.hpp"
#include "windows/port_selection.hpp"
#include "windows/quick_help.hpp"

namespace orva {
namespace {

constexpr auto L = How::kLine;
constexpr auto I = How::kInline;
constexpr int K = kKeepColour;

constexpr double kTerminalScreenHelp = 3;

constexpr ScreenText kTalkWindows[] = {
    {11, 20, 11, K, L, "This is the the TALK window.  It is "},
    {12, 20, K, K, L, "divided into three windows, the top is"},
    {13, 20, K, K, L, "where the packets are printed, the "},
    {14, 20, K, K, L, "middle is where the spots show up while"},
    {15, 20, K, K, L, "in this screen and the bottom is for"},
    {16, 20, K, K, L, "transmit. "},
    {17, 34, K, K, L, "PRESS ANY KEY"},
};

constexpr ScreenText kInterestingCommands[] = {
    {11, 20, 14, K, L, "We will only look at some of the more"},
    {12, 20, K, K, L, "interesting commands while in this "},
    {13, 20, K, K, L, "operating mode."},
    {14, 35, K, K, L, "PRESS M"},
};

constexpr ScreenText kCommandWindowExplained[] = {
    {22, 2, 11, K, L, "This window allows the user to press any single highlighted letter to send"},
    {23, 2, K, K, L, "the appropriate command to the cluster. The commands may be activated with"},
    {24, 2, K, K, L, "the mouse as well."},
};

constexpr ScreenText kPressP[] = {
    {11, 35, K, K, L, "Now press P"},
};

constexpr ScreenText kOptionsSummary[] = {
    {11, 20, 15, K, L, "We have completed the tour of these "},
    {12, 20, K, K, L, "options.  It should be noted that in"},
    {13, 20, K, K, L, "order to use the ROTATOR and CW options"},
    {14, 20, K, K, L, "you must construct the simple interface"},
    {15, 20, K, K, L, "units for their control as well as have"},
    {16, 20, K, K, L, "the proper radio interface units."},
    {18, 32, 14, K, L, "PRESS ANY KEY"},
};

// The status line: radio, connection, and the rotator with its bearing between the brackets.
constexpr ScreenText kStatusLineBeforeBearing[] = {
    {25, 26, 14, 4, I, "[ Radio  ON ]"},
    {25, 63, 14, 4, I, "[   Connected  ]"},
    {25, 40, 14, 4, I, "[ "},
};
constexpr int kBearingColumn = 42;
constexpr ScreenText kStatusLineAfterBearing[] = {
    {25, 46, 14, 4, I, " ]"},
    {25, 49, 14, 4, I, "[\x1B Rotator \x1A]"},
};

constexpr ScreenText kBackOnTheCluster[] = {
    {4, 2, 11, 0, L, "We are now back on the cluster screen and there is DX being reported:"},
};

constexpr ScreenText kReportedSpot[] = {
    {21, 32, 14, 12, I, "OD5QX"},
    {21, 44, K, K, I, "28050.3"},
    {21, 53, K, K, I, "0345Z"},
    {21, 59, K, K, I, "Q1FK"},
    {21, 70, 12, 0, I, "Q"},
    {22, 32, 15, 13, I, "Any spot comments apear on this line"},
    {22, 70, 11, 9, I, "97"},
    {22, 74, K, K, I, "23"},
    {22, 78, K, K, L, "3"},
    // The spot's status marks.
    {14, 9, 14, 0, I, "\xFB"},
    {15, 9, K, K, I, "\xFB"},
    {15, 13, K, K, I, "\xFB"},
    {17, 9, K, K, I, "\xFB"},
    {19, 9, K, K, I, "\xFB"},
    {19, 13, K, K, I, "\xFB"},
    {23, 12, 14, 0, I, "Lebanon"},
    {23, 36, K, K, I, "54/234"},
    {23, 48, K, K, I, "5467 Mi"},
    {23, 59, K, K, I, "39"},
    {23, 72, K, K, L, "20"},
};

constexpr ScreenText kSpotExplained[] = {
    {5, 2, K, K, L, "On the left we see all the status for the spot reported and on the right"},
    {6, 2, K, K, L, "we see the instant BAND data.  We have it confirmed on 10 meters.  Right"},
    {7, 2, K, K, L, "below BAND STATUS we see how many countries we have on this band."},
};

// "I CAN SEND CW OUT THE PRINTER PORT": one blank inside a letter, two between letters, five
// between words.
constexpr std::string_view kCwMorse =
    ". .     - . - .  . -  - .     . . .  .  - .  - . .     - . - .  . - -     - - -  . . -  -   "
    "  -  . . . .  .     . - - .  . - .  . .  - .  -  .  . - .     . - - .  - - -  . - .  -";
constexpr std::string_view kCwPlainText = "I CAN SEND CW OUT THE PRINTER PORT";

constexpr double kCwHz = 800;
constexpr double kCwDotTicks = 1.5;
constexpr double kCwDashTicks = 3.5;
constexpr double kCwGapTicks = 1.5;
// Positions of the CW window's row before which the typed text stops.
constexpr int kCwTextRow = 9;
constexpr int kCwTextLastPosition = 39;

// Types the sentence into the CW window, one character as each Morse element starts to sound.
void send_cw(Console& console, ProgramVariables& vars) {
    const auto last_position = static_cast<std::int16_t>(vars.morse_text.size());
    for (vars.loop_row = 1; vars.loop_row <= last_position; ++vars.loop_row) {
        const auto i = static_cast<std::size_t>(vars.loop_row);
        const char element = vars.morse_text[i - 1];
        if (element == '.') console.play_tone(kCwHz, kCwDotTicks);
        if (element == '-') console.play_tone(kCwHz, kCwDashTicks);
        if (element == ' ') console.play_tone(0, kCwGapTicks);
        if (vars.loop_row <= kCwTextLastPosition) {
            console.locate(kCwTextRow, vars.loop_row + 1);
            // Past the end of the sentence this is the empty text.
            console.print_text(i <= vars.cw_plain_text.size()
                                   ? std::string_view(vars.cw_plain_text).substr(i - 1, 1)
                                   : std::string_view());
        }
    }
}

}  // namespace

void pause_for_seconds(Console& console, float seconds) {
    const float start = console.seconds_since_midnight();
    while (elapsed_seconds(start, console.seconds_since_midnight()) < seconds)
        console.pause_briefly();
}

void run_talk_tour(Console& console, ProgramVariables& vars) {
    console.load_screen_image("talk.bsv");
    console.copy_page(0, kCleanScreenPage);
    console.copy_page(0, 2);

    open_window(console, vars, 14, 12, 17);
    draw_texts(console, kTalkWindows);
    wait_key(console, vars);

    console.copy_page(kCleanScreenPage, 0);
    vars.call_result = show_quick_help(console, kTerminalScreenHelp);

    console.copy_page(kCleanScreenPage, 0);
    open_window(console, vars, 14, 12, 14);
    draw_texts(console, kInterestingCommands);
    wait_key(console, vars);

    console.copy_page(kCleanScreenPage, 0);
    vars.call_result = show_command_window(console, vars.connect_target);
    draw_texts(console, kCommandWindowExplained);
    // Any key goes on here, ESC included.
    vars.last_key = console.wait_for_any_key();

    console.copy_page(kCleanScreenPage, 0);
    open_window(console, vars, 14, 12, 11);
    draw_texts(console, kPressP);
    wait_key(console, vars);

    console.copy_page(kCleanScreenPage, 0);
    vars.call_result = select_ports(console, vars.port_options);

    console.set_color(0, 11);
    vars.morse_text = kCwMorse;
    vars.cw_plain_text = kCwPlainText;
    send_cw(console, vars);
    wait_key(console, vars);

    open_window(console, vars, 14, 12, 18);
    draw_texts(console, kOptionsSummary);
    wait_key(console, vars);

    // Back on the cluster screen.
    show_cluster_screen(console, vars);
    draw_texts(console, kStatusLineBeforeBearing);
    console.locate(25, kBearingColumn);
    console.print_formatted("###", vars.rotor_bearing);
    console.print_text("\xF8");
    draw_texts(console, kStatusLineAfterBearing);
    console.copy_page(0, kCleanScreenPage);

    draw_texts(console, kBackOnTheCluster);
    pause_for_seconds(console, 2);
    vars.morse_text = kMorseDx;
    play_morse(console, vars.morse_text);
    draw_texts(console, kReportedSpot);
    draw_texts(console, kSpotExplained);
    wait_key(console, vars);
}

}  // namespace orva
