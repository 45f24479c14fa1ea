// The walk through the cluster screen's commands: each key blinks on the help box with its
// explanation above, and several open the window or sound behind them; then the log screens and
// the announcement of the talk screen.
#include <array>
#include <span>

#include "alerts/klaxon.hpp"
#include "alerts/morse.hpp"
#include "alerts/siren.hpp"
#include "alerts/spot_alert_window.hpp"
#include "console/screen_text.hpp"
#include "propagation/wwv_report.hpp"
#include "tour/framed_window.hpp"
#include "tour/log_book.hpp"
#include "tour/scenes.hpp"
#include "windows/comms_halted.hpp"
#include "windows/notepad.hpp"

namespace orva {
namespace {

constexpr auto L = How::kLine;
constexpr auto I = How::kInline;
constexpr int K = kKeepColour;

// The clean cluster screen, with the help box standing.
constexpr int kHelpBoxPage = 2;

constexpr int kMarkForeground = 28;  // blinking light red
constexpr int kMarkBackground = 9;
constexpr int kExplanationForeground = 11;
constexpr int kExplanationBackground = 0;

enum class AfterKey {
    kRestore,
    kShowWwvTable,
    kOpenWwvReport,
    kRestoreThenAlerts,
    kShowCommsHalted,
    kShowNotepad,
    kNothing,
};

// One command of the help box: its key re-drawn in place, up to three lines of explanation on
// rows 4..6, and what follows the key press. Unused entries have an empty text.
struct CommandStep {
    std::array<ScreenText, 4> marks;
    std::array<ScreenText, 3> explanation;
    AfterKey after;
};

constexpr CommandStep kCommandSteps[] = {
    {{{{10, 5, K, K, I, "W"}}},
     {{{4, 2, K, K, L,
        "This command sends SH/WWV to the cluster and loads a WWV table that can be"},
       {5, 2, K, K, L, "called later to view and have access to the MUF curves. We will look at"},
       {6, 2, K, K, L, "this table later."}}},
     AfterKey::kShowWwvTable},
    {{{{11, 5, K, K, I, "V"}}}, {}, AfterKey::kOpenWwvReport},
    {{{{12, 5, K, K, I, "D"}}},
     {{{4, 2, K, K, L, "This command sends SH/DX to the cluster and loads the table with "},
       {5, 2, K, K, L, "all the information from your database as to the status of each spot."}}},
     AfterKey::kRestore},
    {{{{13, 5, K, K, L, "T"}}},
     {{{4, 2, K, K, L,
        "This allows us to enter the TALK mode screen of ORVANE which we will look at"},
       {5, 2, K, K, L, "later."}}},
     AfterKey::kRestore},
    {{{{14, 5, K, K, L, "k"}}},
     {{{4, 2, K, K, L, "This command allows us access to a one line wide TALK window to send "},
       {5, 2, K, K, L, "information to the cluster or talk to one of your friends."}}},
     AfterKey::kRestore},
    {{{{15, 5, K, K, L, "B"}}},
     {{{4, 2, K, K, L, "This allows us to do a bearing and status search on any prefix that we"},
       {5, 2, K, K, L, "hear on the air or that we may want to run MUF curves on. Or just check"},
       {6, 2, K, K, L, "SUNRISE/SUNSET times."}}},
     AfterKey::kRestore},
    {{{{16, 5, K, K, L, "L"}}},
     {{{4, 2, K, K, L, "This allows us access to the companion program ORVALOG which contains all"},
       {5, 2, K, K, L,
        "of the logging information we have entered either manually or automatically."}}},
     AfterKey::kRestore},
    {{{{17, 5, K, K, L, "S"}}},
     {{{4, 2, K, K, L, "This command opens ths sound alert window where we may set alarms for all"},
       {5, 2, K, K, L,
        "spots, band alerts, new country alerts or specific call or prefix alarms."}}},
     AfterKey::kRestoreThenAlerts},
    // The cursor and antenna keys.
    {{{{18, 5, K, K, L, "\x18"},
       {19, 5, K, K, L, "\x19"},
       {10, 41, K, K, L, "PgUp"},
       {11, 41, K, K, L, "PgDn"}}},
     {{{5, 2, K, K, L, "These keys move the red cursor bar up and down the DX spot table."}}},
     AfterKey::kRestore},
    {{{{20, 5, K, K, L, "R"},
       {21, 5, K, K, I, "\x1B or \x1A"},
       {20, 44, K, K, L, "<ENTER>"},
       {22, 44, K, K, L, "ALT-R"}}},
     {{{5, 2, K, K, L, "These commands deal with the rotation of your beam antennas to the"},
       {6, 2, K, K, L, "bearing reported by the program or that you select."}}},
     AfterKey::kRestore},
    {{{{22, 5, K, K, L, "INSERT"}}},
     {{{5, 2, K, K, L,
        "This screen shows the past 22 lines of packet activity from the cluster."}}},
     AfterKey::kShowCommsHalted},
    // The right-hand column of keys.
    {{{{12, 44, K, K, L, "/"}}},
     {{{4, 2, K, K, L,
        "This key will reverse the database search on any spot that may be reported"},
       {5, 2, K, K, L,
        "wrong by the cluster, that is, if the station is DA3QX/EA the `/' key will"},
       {6, 2, K, K, L, "reverse the search to find the correct country."}}},
     AfterKey::kRestore},
    {{{{13, 44, K, K, L, "a"}}},
     {{{4, 2, K, K, L,
        "This key will blank the screen to black during times of no activity.  When "},
       {5, 2, K, K, L, "activity takes place the screen will `wake up' and then return to sleep"},
       {6, 2, K, K, L, "after a few seconds."}}},
     AfterKey::kRestore},
    {{{{14, 44, K, K, L, "p"}}},
     {{{4, 2, K, K, L, "This command will write to disk all the spots that come from the cluster "},
       {5, 2, K, K, L,
        "during this session.  It dates the file so that you may have a disk record"},
       {6, 2, K, K, L, "of all the spots. "}}},
     AfterKey::kRestore},
    {{{{15, 44, K, K, L, "o"}}},
     {{{4, 2, K, K, L, "This command allows you to send a spot to the cluster if you do not wish"},
       {5, 2, K, K, L,
        "to log the spot.  That is if you spot something you don't want to work just"},
       {6, 2, K, K, L, "report. "}}},
     AfterKey::kRestore},
    {{{{16, 44, K, K, L, "N"}}},
     {{{4, 2, K, K, L,
        "This command will drop a window that will show you all the NEW COUNTRIES that"},
       {5, 2, K, K, L,
        "were not found in your database during this session.  You may save this file"},
       {6, 2, K, K, L, "to disk for your records.  This is helpful with new prefixes etc."}}},
     AfterKey::kRestore},
    {{{{17, 44, K, K, L, "M"}}},
     {{{4, 2, K, K, L,
        "This key allows access to another command line that allows searching of any"},
       {5, 2, K, K, L, "other database in your system like WAS or OBLASTS etc.  Also any custom"},
       {6, 2, K, K, L, "database that you may have constructed. NEEDED list reside here also."}}},
     AfterKey::kRestore},
    {{{{18, 44, K, K, L, "g"}}},
     {{{5, 2, K, K, L, "This reports the Maidenhead Grid Square of the selected prefix."}}},
     AfterKey::kRestore},
    {{{{19, 44, K, K, L, "i"}, {20, 44, K, K, L, "<ENTER>"}}},
     {{{4, 2, K, K, L,
        "These commands will change your radio to the frequency reported by the spot."},
       {5, 2, K, K, L,
        "Currently it supports the YAESU 757GX I & II and KENWOOD 440, 940. More are"},
       {6, 2, K, K, L, "being added. "}}},
     AfterKey::kRestore},
    {{{{21, 44, K, K, L, "ALT-N"}}},
     {{{4, 2, K, K, L, "This activates a NOTEPAD feature that you may write youself notes and"},
       {5, 2, K, K, L, "recall them later, like DX schedules etc."}}},
     AfterKey::kShowNotepad},
    // The next scene loads a new image, so nothing is restored.
    {{{{23, 30, K, K, L, "ALT-L"}}},
     {{{4, 2, K, K, L, "ALT-L will load PEPILOG into ORVANE for you to search for any call you"},
       {5, 2, K, K, L, "wish for a match.  You may enter a call or it will search for the call"},
       {6, 2, K, K, L, "under the red cursor."}}},
     AfterKey::kNothing},
};

constexpr ScreenText kWwvReportOpened[] = {
    {4, 2, K, K, L, "This command allows us access to the WWV table and MUF graph.  This table"},
    {5, 2, K, K, L, "will be updated as new information is sent out through the cluster."},
    {7, 35, K, K, I, "PRESS M"},
};

constexpr ScreenText kSpotAlert[] = {
    {5, 2, K, K, L, "The Spot alert sends the CW characters `DX' whenever a spot is reported."},
};
constexpr ScreenText kNewCountryAlert[] = {
    {5, 2, K, K, L, "The New COUNTRY alert sounds like this !"},
};
constexpr ScreenText kBandAlert[] = {
    {5, 2, K, K, L, "The band alert may be set for any one band or for all bands and it "},
    {6, 2, K, K, L, "sends the CW letters `BAND' !"},
};
constexpr ScreenText kCallAlert[] = {
    {5, 2, K, K, L, "You may alert for any specific call or any prefix by setting the DX spot"},
    {6, 2, K, K, L, "alert and it sounds like a siren when the match is made."},
};
constexpr ScreenText kModeAlert[] = {
    {6, 2, K, K, L,
     "The MODE alert sends the CW letters for the mode selected when a match is made"},
};

constexpr std::string_view kMorseBand = "- . . .   . -   - .   - . .";
constexpr std::string_view kMorseSsb = ". . .   . . .   - . . .";

constexpr ScreenText kLogView[] = {
    {11, 20, K, K, L, "From this screen you will see the last"},
    {12, 20, K, K, L, "ten log entries or all the entries"},
    {13, 20, K, K, L, "for a particular call you may want to"},
    {14, 20, K, K, L, "search for."},
};

constexpr ScreenText kPacketWindow[] = {
    {5, 2, 11, 0, L, "By the way, the window I am writting in is the window that you would see"},
    {6, 2, K, K, L, "all non SPOT related packet traffic printed while in this screen. "},
};

constexpr ScreenText kOnToTalkMode[] = {
    {11, 20, K, K, L, "We have now completed the tour of the"},
    {12, 20, K, K, L, "Cluster operating screen we will now"},
    {13, 20, K, K, L, "move to the TALK mode of the program."},
};

// The leading entries of a step's table that hold a text.
template <std::size_t N>
std::span<const ScreenText> used(const std::array<ScreenText, N>& texts) {
    std::size_t count = 0;
    while (count < N && !texts[count].text.empty()) ++count;
    return std::span<const ScreenText>(texts.data(), count);
}

void restore_help_box(Console& console) {
    console.copy_page(kHelpBoxPage, 0);
}

// The spot alert window stays up while each alert is explained and sounded in turn.
void demonstrate_alerts(Console& console, ProgramVariables& vars) {
    show_spot_alerts(console, vars.band_alert_setting, vars.dx_alert_setting);
    console.set_color(kExplanationForeground, kExplanationBackground);
    draw_texts(console, kSpotAlert);
    vars.morse_text = kMorseDx;
    play_morse(console, vars.morse_text);
    wait_key(console, vars);

    blank_rows(console, vars, 5, 5, 2, 78);
    draw_texts(console, kNewCountryAlert);
    sound_klaxon(console);
    wait_key(console, vars);

    blank_rows(console, vars, 5, 5, 2, 78);
    draw_texts(console, kBandAlert);
    vars.morse_text = kMorseBand;
    play_morse(console, vars.morse_text);
    wait_key(console, vars);

    blank_rows(console, vars, 5, 6, 2, 78);
    draw_texts(console, kCallAlert);
    sound_siren(console);
    wait_key(console, vars);

    // The mode alert's text appears while its letters still sound.
    vars.morse_text = kMorseSsb;
    play_morse(console, vars.morse_text);
    blank_rows(console, vars, 5, 6, 2, 78);
    draw_texts(console, kModeAlert);
    wait_key(console, vars);
    restore_help_box(console);
}

void after_key(Console& console, ProgramVariables& vars, AfterKey after) {
    switch (after) {
        case AfterKey::kRestore:
            restore_help_box(console);
            break;
        case AfterKey::kShowWwvTable:
            console.copy_page(kCleanScreenPage, 0);
            vars.call_result = show_wwv_report(console, vars.wwv);
            console.set_view_rows();
            restore_help_box(console);
            break;
        case AfterKey::kOpenWwvReport:
            console.set_color(kExplanationForeground, kExplanationBackground);
            console.copy_page(kCleanScreenPage, 0);
            draw_texts(console, kWwvReportOpened);
            vars.call_result = show_wwv_report(console, vars.wwv);
            console.set_view_rows();
            restore_help_box(console);
            break;
        case AfterKey::kRestoreThenAlerts:
            restore_help_box(console);
            demonstrate_alerts(console, vars);
            break;
        case AfterKey::kShowCommsHalted:
            // Puts the help box screen back itself.
            show_comms_halted(console, vars.packet_history, vars.screen_to_restore);
            break;
        case AfterKey::kShowNotepad:
            show_notepad(console, vars.notepad_text, vars.screen_to_restore);
            restore_help_box(console);
            break;
        case AfterKey::kNothing:
            break;
    }
}

}  // namespace

void run_cluster_tour(Console& console, ProgramVariables& vars) {
    console.set_color(kExplanationForeground, kExplanationBackground);
    blank_rows(console, vars, 4, 6, 2, 78);
    console.copy_page(0, kHelpBoxPage);

    for (const CommandStep& step : kCommandSteps) {
        console.set_color(kMarkForeground, kMarkBackground);
        draw_texts(console, used(step.marks));
        console.set_color(kExplanationForeground, kExplanationBackground);
        draw_texts(console, used(step.explanation));
        wait_key(console, vars);
        after_key(console, vars, step.after);
    }

    // The companion logging program's screens.
    console.load_screen_image("view.bsv");
    open_window(console, vars, 15, 11, 14);
    draw_texts(console, kLogView);
    wait_key(console, vars);

    console.load_screen_image("ORVALOG.bsv");
    show_log_book(console, vars);
    wait_key(console, vars);

    restore_help_box(console);
    draw_texts(console, kPacketWindow);
    wait_key(console, vars);

    console.copy_page(kCleanScreenPage, 0);
    open_window(console, vars, 14, 12, 13);
    draw_texts(console, kOnToTalkMode);
    wait_key(console, vars);
}

}  // namespace orva
