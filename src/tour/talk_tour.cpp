// The talk screen and the station options: its three windows, the terminal help, the command
// window, the port selection, CW sent from the keyboard, and the return to the cluster screen
// with a DX spot.
#include <string>
#include <string_view>

#include "alerts/morse.hpp"
#include "console/cga_colours.hpp"
#include "console/cp437.hpp"
#include "console/screen_text.hpp"
#include "tour/framed_window.hpp"
#include "tour/scenes.hpp"
#include "tour/tour_waits.hpp"
#include "windows/command_window.hpp"
#include "windows/port_selection.hpp"
#include "windows/quick_help.hpp"

namespace orva {
namespace {

// Fills rows 11 to 17 of its window, and the light cyan of the first entry holds for them all.
constexpr ScreenText kTalkWindows[] = {
    {11, 20, "This is the the TALK window.  It is ", kLine, Colours{colour::kLightCyan}},
    {12, 20, "divided into three windows, the top is", kLine, kKeep},
    {13, 20, "where the packets are printed, the ", kLine, kKeep},
    {14, 20, "middle is where the spots show up while", kLine, kKeep},
    {15, 20, "in this screen and the bottom is for", kLine, kKeep},
    {16, 20, "transmit. ", kLine, kKeep},
    {17, 34, "PRESS ANY KEY", kLine, kKeep},
};

// The last line asks for M, yet the wait that follows takes any key and ends the tour on ESC.
constexpr ScreenText kInterestingCommands[] = {
    {11, 20, "We will only look at some of the more", kLine, Colours{colour::kYellow}},
    {12, 20, "interesting commands while in this ", kLine, kKeep},
    {13, 20, "operating mode.", kLine, kKeep},
    {14, 35, "PRESS M", kLine, kKeep},
};

// Written on rows 22 to 24 after the command window has been drawn, and removed together with it
// when the clean talk screen is copied back.
constexpr ScreenText kCommandWindowExplained[] = {
    {22, 2, "This window allows the user to press any single highlighted letter to send", kLine,
     Colours{colour::kLightCyan}},
    {23, 2, "the appropriate command to the cluster. The commands may be activated with", kLine,
     kKeep},
    {24, 2, "the mouse as well.", kLine, kKeep},
};

// Has no colours of its own, so it relies on being drawn straight after its window is opened.
constexpr ScreenText kPressP[] = {
    {11, 35, "Now press P", kLine, kKeep},
};

constexpr ScreenText kOptionsSummary[] = {
    {11, 20, "We have completed the tour of these ", kLine, Colours{colour::kWhite}},
    {12, 20, "options.  It should be noted that in", kLine, kKeep},
    {13, 20, "order to use the ROTATOR and CW options", kLine, kKeep},
    {14, 20, "you must construct the simple interface", kLine, kKeep},
    {15, 20, "units for their control as well as have", kLine, kKeep},
    {16, 20, "the proper radio interface units.", kLine, kKeep},
    {18, 32, "PRESS ANY KEY", kLine, Colours{colour::kYellow}},
};

// The status line: radio, connection, and the rotator with its bearing between the brackets.
constexpr Colours kStatusLine{colour::kYellow, colour::kRed};
// The opening bracket covers columns 40 and 41, up to where the bearing begins.
constexpr ScreenText kStatusLineBeforeBearing[] = {
    {25, 26, "[ Radio  ON ]", kStatusLine},
    {25, 63, "[   Connected  ]", kStatusLine},
    {25, 40, "[ ", kStatusLine},
};
// The bearing takes three places, columns 42 to 44, and the degree sign column 45, so the closing
// " ]" can start at column 46. A wider number format would run into it.
constexpr int kBearingColumn = 42;
constexpr ScreenText kStatusLineAfterBearing[] = {
    {25, 46, " ]", kStatusLine},
    {25, 49, glyph_text<"[", glyph::kLeftArrow, " Rotator ", glyph::kRightArrow, "]">, kStatusLine},
};

// Takes row 4 alone: rows 5 to 7 are left for kSpotExplained, which joins it once the alert has
// sounded.
constexpr ScreenText kBackOnTheCluster[] = {
    {4, 2, "We are now back on the cluster screen and there is DX being reported:", kLine,
     Colours{colour::kLightCyan, colour::kBlack}},
};

constexpr ScreenText kReportedSpot[] = {
    {21, 32, "OD5QX", Colours{colour::kYellow, colour::kLightRed}},
    {21, 44, "28050.3", kKeep},
    {21, 53, "0345Z", kKeep},
    {21, 59, "Q1FK", kKeep},
    {21, 70, "Q", Colours{colour::kLightRed, colour::kBlack}},
    {22, 32, "Any spot comments apear on this line",
     Colours{colour::kWhite, colour::kLightMagenta}},
    {22, 70, "97", Colours{colour::kLightCyan, colour::kLightBlue}},
    {22, 74, "23", kKeep},
    {22, 78, "3", kLine, kKeep},
    // The spot's status marks.
    {14, 9, glyph_text<glyph::kCheckMark>, Colours{colour::kYellow, colour::kBlack}},
    {15, 9, glyph_text<glyph::kCheckMark>, kKeep},
    {15, 13, glyph_text<glyph::kCheckMark>, kKeep},
    {17, 9, glyph_text<glyph::kCheckMark>, kKeep},
    {19, 9, glyph_text<glyph::kCheckMark>, kKeep},
    {19, 13, glyph_text<glyph::kCheckMark>, kKeep},
    {23, 12, "Lebanon", Colours{colour::kYellow, colour::kBlack}},
    {23, 36, "54/234", kKeep},
    {23, 48, "5467 Mi", kKeep},
    {23, 59, "39", kKeep},
    {23, 72, "20", kLine, kKeep},
};

// Keeps the colours that kReportedSpot ends with, yellow on black. Drawn before that table it
// would come out in the light cyan of row 4.
constexpr ScreenText kSpotExplained[] = {
    {5, 2, "On the left we see all the status for the spot reported and on the right", kLine,
     kKeep},
    {6, 2, "we see the instant BAND data.  We have it confirmed on 10 meters.  Right", kLine,
     kKeep},
    {7, 2, "below BAND STATUS we see how many countries we have on this band.", kLine, kKeep},
};

constexpr double kCwHz = 800;
constexpr double kCwDotTicks = 1.5;
constexpr double kCwDashTicks = 3.5;
// Length of the silence for one blank of the Morse text. Blanks add up: one inside a letter gives
// 1.5 ticks, two between letters 3, five between words 7.5.
constexpr double kCwGapTicks = 1.5;
// Positions of the CW window's row before which the typed text stops.
constexpr int kCwTextRow = 9;
// The column is the position plus one, so the text ends at column 40 at the latest.
constexpr int kCwTextLastPosition = 39;

// Types the sentence into the CW window, one character as each Morse element starts to sound.
void send_cw(Console& console, ProgramVariables& vars) {
    // The length must stay below 32767, so that the 16-bit counter can step past it and end the
    // loop. Afterwards the shared loop_row is left at the length plus one.
    const auto last_position = static_cast<std::int16_t>(vars.morse_text.size());
    for (vars.loop_row = 1; vars.loop_row <= last_position; ++vars.loop_row) {
        // Positions count from 1 because they also give the screen column; the string index is one
        // less.
        const auto i = static_cast<std::size_t>(vars.loop_row);
        const char element = vars.morse_text[i - 1];
        if (element == '.') console.play_tone(kCwHz, kCwDotTicks);
        if (element == '-') console.play_tone(kCwHz, kCwDashTicks);
        if (element == ' ') console.play_tone(0, kCwGapTicks);
        // The typing keeps pace with the Morse elements, not with the letters they spell. The "I"
        // appears with the first dot and the blank after it with the gap that follows. The
        // sentence has 34 characters, so it is complete at position 34, positions 35 to 39 print
        // nothing, and the rest of the Morse sounds with no more typing.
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
    // Compares clock readings instead of counting pauses, so the length of one brief pause only
    // affects how far the wait overshoots. With 2 seconds asked for, it ends at the first reading
    // that is 2 or more past the start.
    while (elapsed_seconds(start, console.seconds_since_midnight()) < seconds)
        console.pause_briefly();
}

// Copies the clean talk screen back before each new window until the ports are chosen, so that
// windows don't pile up. The clean page number is shared with the cluster screen, so once that
// screen is saved near the end the talk screen can't be restored from it.
void run_talk_tour(Console& console, ProgramVariables& vars) {
    console.load_screen_image("talk.bsv");
    console.copy_page(kShownPage, kCleanTalkScreenPage);
    // The return page needs the talk screen as well, since it is the page that windows put back.
    // Until now it could still hold the screen of an earlier stretch.
    console.copy_page(kShownPage, kReturnScreenPage);

    open_window(console, vars,
                {.foreground = colour::kYellow, .background = colour::kLightRed, .last_row = 17});
    draw_texts(console, kTalkWindows);
    wait_key(console, vars, waits::kTalkWindows);

    console.copy_page(kCleanTalkScreenPage, kShownPage);
    show_quick_help(console, HelpScreenOf::kTerminal, waits::kTerminalHelp);

    console.copy_page(kCleanTalkScreenPage, kShownPage);
    open_window(console, vars,
                {.foreground = colour::kYellow, .background = colour::kLightRed, .last_row = 14});
    draw_texts(console, kInterestingCommands);
    wait_key(console, vars, waits::kTalkCommands);

    console.copy_page(kCleanTalkScreenPage, kShownPage);
    show_command_window(console, vars.connect_target);
    draw_texts(console, kCommandWindowExplained);
    // Any key goes on here, ESC included.
    vars.last_key = console.wait_for_any_key(waits::kCommandWindow);

    console.copy_page(kCleanTalkScreenPage, kShownPage);
    open_window(console, vars,
                {.foreground = colour::kYellow, .background = colour::kLightRed, .last_row = 11});
    draw_texts(console, kPressP);
    wait_key(console, vars, waits::kPortPrompt);

    console.copy_page(kCleanTalkScreenPage, kShownPage);
    // The choices are written to vars and so outlast this stretch.
    select_ports(console, vars.port_options, waits::kPortSelection);

    // send_cw sets no colours itself, so the ones for the typed sentence are chosen here.
    console.set_color(colour::kBlack, colour::kLightCyan);
    vars.morse_text = kCwMorse;
    // Both texts must be in place before send_cw runs: the Morse sets the number of steps and the
    // plain text what is typed at each.
    vars.cw_plain_text = kCwPlainText;
    send_cw(console, vars);
    wait_key(console, vars, waits::kCw);

    // No page is copied back first, so this window opens over what the port selection and the CW
    // text left on the screen.
    open_window(console, vars,
                {.foreground = colour::kYellow, .background = colour::kLightRed, .last_row = 18});
    draw_texts(console, kOptionsSummary);
    wait_key(console, vars, waits::kOptionsSummary);

    // Back on the cluster screen.
    show_cluster_screen(console);
    draw_texts(console, kStatusLineBeforeBearing);
    // Placed explicitly, because the text drawn last need not leave the cursor at the bearing. The
    // number and the degree sign take the status line's colours from it.
    console.locate(25, kBearingColumn);
    console.print_formatted("###", vars.rotor_bearing);
    console.print_text(glyph_text<glyph::kDegree>);
    draw_texts(console, kStatusLineAfterBearing);
    // Saved with the status line complete but before the spot and its explanation are drawn, so
    // that a copy back from this page removes both.
    console.copy_page(kShownPage, kCleanClusterScreenPage);

    draw_texts(console, kBackOnTheCluster);
    // Leaves the announcement on row 4 standing alone for two seconds before the alert sounds; no
    // key cuts this short.
    pause_for_seconds(console, 2);
    vars.morse_text = kMorseDx;
    play_morse(console, vars.morse_text);
    // The spot appears only after the "DX" Morse has been played, and ahead of its explanation,
    // which takes over its last colours.
    draw_texts(console, kReportedSpot);
    draw_texts(console, kSpotExplained);
    wait_key(console, vars, waits::kDxSpot);
}

}  // namespace orva
