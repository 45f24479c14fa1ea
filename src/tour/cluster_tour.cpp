// The walk through the cluster screen's commands: each key blinks on the help box with its
// explanation above, and several open the window or sound behind them; then the log screens and
// the announcement of the talk screen.
#include <array>
#include <span>

#include "alerts/klaxon.hpp"
#include "alerts/morse.hpp"
#include "alerts/siren.hpp"
#include "alerts/spot_alert_window.hpp"
#include "console/cga_colours.hpp"
#include "console/cp437.hpp"
#include "console/screen_text.hpp"
#include "propagation/wwv_report.hpp"
#include "tour/framed_window.hpp"
#include "tour/log_book.hpp"
#include "tour/scenes.hpp"
#include "tour/tour_waits.hpp"
#include "windows/comms_halted.hpp"
#include "windows/notepad.hpp"

namespace orva {
namespace {

// The key of the help box that the explanation is about.
constexpr Colours kMark{blinking(colour::kLightRed), colour::kLightBlue};

// What after_key does once a step's key has been pressed. Every value except kNothing ends with
// the help box screen back on display, which the next step relies on when it draws its marks.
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
// rows 4..6, what follows the key press, and where the tour waits for that key. Unused entries
// have an empty text.
struct CommandStep {
    // Each mark is drawn over the same key on the help box, so its row and column must match the
    // box's layout. The cursor and the antenna steps fill all four entries.
    std::array<ScreenText, 4> marks;
    // Filled entries must come first, because used() stops at the first empty text and would drop
    // anything after a gap. The rows stay within 4 to 6, the area blanked before the help box
    // screen is saved.
    std::array<ScreenText, 3> explanation;
    AfterKey after;
    // The tour dereferences this without a check, so every step must name a wait.
    const KeyWait* wait;
};

// The array order is the order of the tour: down the left column of the help box, then down the
// right, and ALT-L on row 23 at the end. ALT-L has to stay last, since it restores nothing and a
// step after it would be drawn over its mark and explanation. The V step has no explanation of its
// own; its text is kWwvReportOpened, drawn after the key. The entries use kKeep, so their colours
// come from the set_colours calls in run_cluster_tour.
constexpr CommandStep kCommandSteps[] = {
    {{{{10, 5, "W", kKeep}}},
     {{{4, 2, "This command sends SH/WWV to the cluster and loads a WWV table that can be", kLine,
        kKeep},
       {5, 2, "called later to view and have access to the MUF curves. We will look at", kLine,
        kKeep},
       {6, 2, "this table later.", kLine, kKeep}}},
     AfterKey::kShowWwvTable,
     &waits::kLoadWwv},
    {{{{11, 5, "V", kKeep}}}, {}, AfterKey::kOpenWwvReport, &waits::kViewWwv},
    {{{{12, 5, "D", kKeep}}},
     {{{4, 2, "This command sends SH/DX to the cluster and loads the table with ", kLine, kKeep},
       {5, 2, "all the information from your database as to the status of each spot.", kLine,
        kKeep}}},
     AfterKey::kRestore,
     &waits::kLoadDxSpots},
    {{{{13, 5, "T", kLine, kKeep}}},
     {{{4, 2, "This allows us to enter the TALK mode screen of ORVANE which we will look at", kLine,
        kKeep},
       {5, 2, "later.", kLine, kKeep}}},
     AfterKey::kRestore,
     &waits::kTalkMode},
    {{{{14, 5, "k", kLine, kKeep}}},
     {{{4, 2, "This command allows us access to a one line wide TALK window to send ", kLine,
        kKeep},
       {5, 2, "information to the cluster or talk to one of your friends.", kLine, kKeep}}},
     AfterKey::kRestore,
     &waits::kXmitWindow},
    {{{{15, 5, "B", kLine, kKeep}}},
     {{{4, 2, "This allows us to do a bearing and status search on any prefix that we", kLine,
        kKeep},
       {5, 2, "hear on the air or that we may want to run MUF curves on. Or just check", kLine,
        kKeep},
       {6, 2, "SUNRISE/SUNSET times.", kLine, kKeep}}},
     AfterKey::kRestore,
     &waits::kBearingSearch},
    {{{{16, 5, "L", kLine, kKeep}}},
     {{{4, 2, "This allows us access to the companion program ORVALOG which contains all", kLine,
        kKeep},
       {5, 2, "of the logging information we have entered either manually or automatically.", kLine,
        kKeep}}},
     AfterKey::kRestore,
     &waits::kLoggingMode},
    {{{{17, 5, "S", kLine, kKeep}}},
     {{{4, 2, "This command opens ths sound alert window where we may set alarms for all", kLine,
        kKeep},
       {5, 2, "spots, band alerts, new country alerts or specific call or prefix alarms.", kLine,
        kKeep}}},
     AfterKey::kRestoreThenAlerts,
     &waits::kAlertSetup},
    // The cursor and antenna keys.
    {{{{18, 5, glyph_text<glyph::kUpArrow>, kLine, kKeep},
       {19, 5, glyph_text<glyph::kDownArrow>, kLine, kKeep},
       {10, 41, "PgUp", kLine, kKeep},
       {11, 41, "PgDn", kLine, kKeep}}},
     {{{5, 2, "These keys move the red cursor bar up and down the DX spot table.", kLine, kKeep}}},
     AfterKey::kRestore,
     &waits::kSpotCursor},
    {{{{20, 5, "R", kLine, kKeep},
       {21, 5, glyph_text<glyph::kLeftArrow, " or ", glyph::kRightArrow>, kKeep},
       {20, 44, "<ENTER>", kLine, kKeep},
       {22, 44, "ALT-R", kLine, kKeep}}},
     {{{5, 2, "These commands deal with the rotation of your beam antennas to the", kLine, kKeep},
       {6, 2, "bearing reported by the program or that you select.", kLine, kKeep}}},
     AfterKey::kRestore,
     &waits::kRotor},
    {{{{22, 5, "INSERT", kLine, kKeep}}},
     {{{5, 2, "This screen shows the past 22 lines of packet activity from the cluster.", kLine,
        kKeep}}},
     AfterKey::kShowCommsHalted,
     &waits::kPacketHistory},
    // The right-hand column of keys.
    {{{{12, 44, "/", kLine, kKeep}}},
     {{{4, 2, "This key will reverse the database search on any spot that may be reported", kLine,
        kKeep},
       {5, 2, "wrong by the cluster, that is, if the station is DA3QX/EA the `/' key will", kLine,
        kKeep},
       {6, 2, "reverse the search to find the correct country.", kLine, kKeep}}},
     AfterKey::kRestore,
     &waits::kReverse},
    {{{{13, 44, "a", kLine, kKeep}}},
     {{{4, 2, "This key will blank the screen to black during times of no activity.  When ", kLine,
        kKeep},
       {5, 2, "activity takes place the screen will `wake up' and then return to sleep", kLine,
        kKeep},
       {6, 2, "after a few seconds.", kLine, kKeep}}},
     AfterKey::kRestore,
     &waits::kScreenBlanker},
    {{{{14, 44, "p", kLine, kKeep}}},
     {{{4, 2, "This command will write to disk all the spots that come from the cluster ", kLine,
        kKeep},
       {5, 2, "during this session.  It dates the file so that you may have a disk record", kLine,
        kKeep},
       {6, 2, "of all the spots. ", kLine, kKeep}}},
     AfterKey::kRestore,
     &waits::kSpotsToDisk},
    {{{{15, 44, "o", kLine, kKeep}}},
     {{{4, 2, "This command allows you to send a spot to the cluster if you do not wish", kLine,
        kKeep},
       {5, 2, "to log the spot.  That is if you spot something you don't want to work just", kLine,
        kKeep},
       {6, 2, "report. ", kLine, kKeep}}},
     AfterKey::kRestore,
     &waits::kSpotWithoutLog},
    {{{{16, 44, "N", kLine, kKeep}}},
     {{{4, 2, "This command will drop a window that will show you all the NEW COUNTRIES that",
        kLine, kKeep},
       {5, 2, "were not found in your database during this session.  You may save this file", kLine,
        kKeep},
       {6, 2, "to disk for your records.  This is helpful with new prefixes etc.", kLine, kKeep}}},
     AfterKey::kRestore,
     &waits::kMissedCountries},
    {{{{17, 44, "M", kLine, kKeep}}},
     {{{4, 2, "This key allows access to another command line that allows searching of any", kLine,
        kKeep},
       {5, 2, "other database in your system like WAS or OBLASTS etc.  Also any custom", kLine,
        kKeep},
       {6, 2, "database that you may have constructed. NEEDED list reside here also.", kLine,
        kKeep}}},
     AfterKey::kRestore,
     &waits::kOtherDatabases},
    {{{{18, 44, "g", kLine, kKeep}}},
     {{{5, 2, "This reports the Maidenhead Grid Square of the selected prefix.", kLine, kKeep}}},
     AfterKey::kRestore,
     &waits::kGridSquare},
    {{{{19, 44, "i", kLine, kKeep}, {20, 44, "<ENTER>", kLine, kKeep}}},
     {{{4, 2, "These commands will change your radio to the frequency reported by the spot.", kLine,
        kKeep},
       {5, 2, "Currently it supports the YAESU 757GX I & II and KENWOOD 440, 940. More are", kLine,
        kKeep},
       {6, 2, "being added. ", kLine, kKeep}}},
     AfterKey::kRestore,
     &waits::kRadioFrequency},
    {{{{21, 44, "ALT-N", kLine, kKeep}}},
     {{{4, 2, "This activates a NOTEPAD feature that you may write youself notes and", kLine,
        kKeep},
       {5, 2, "recall them later, like DX schedules etc.", kLine, kKeep}}},
     AfterKey::kShowNotepad,
     &waits::kNotepadFeature},
    // The next scene loads a new image, so nothing is restored.
    {{{{23, 30, "ALT-L", kLine, kKeep}}},
     {{{4, 2, "ALT-L will load PEPILOG into ORVANE for you to search for any call you", kLine,
        kKeep},
       {5, 2, "wish for a match.  You may enter a call or it will search for the call", kLine,
        kKeep},
       {6, 2, "under the red cursor.", kLine, kKeep}}},
     AfterKey::kNothing,
     &waits::kLogSearch},
};

// Drawn on the clean cluster screen just before the report opens for the V step. Row 7 lies
// outside the explanation rows, but it needs no blanking because the whole page is copied back
// afterwards.
constexpr ScreenText kWwvReportOpened[] = {
    {4, 2, "This command allows us access to the WWV table and MUF graph.  This table", kLine,
     kKeep},
    {5, 2, "will be updated as new information is sent out through the cluster.", kLine, kKeep},
    {7, 35, "PRESS M", kKeep},
};

// Uses row 5 alone, so demonstrate_alerts blanks only that row before the next text. A second line
// here would need the blanking widened to row 6.
constexpr ScreenText kSpotAlert[] = {
    {5, 2, "The Spot alert sends the CW characters `DX' whenever a spot is reported.", kLine,
     kKeep},
};
constexpr ScreenText kNewCountryAlert[] = {
    {5, 2, "The New COUNTRY alert sounds like this !", kLine, kKeep},
};
// The first alert text with two rows; from here on the blanking in demonstrate_alerts covers rows
// 5 and 6.
constexpr ScreenText kBandAlert[] = {
    {5, 2, "The band alert may be set for any one band or for all bands and it ", kLine, kKeep},
    {6, 2, "sends the CW letters `BAND' !", kLine, kKeep},
};
constexpr ScreenText kCallAlert[] = {
    {5, 2, "You may alert for any specific call or any prefix by setting the DX spot", kLine,
     kKeep},
    {6, 2, "alert and it sounds like a siren when the match is made.", kLine, kKeep},
};
// Stands on row 6 only, so row 5 must be blanked before it or the first line of kCallAlert would
// remain above it.
constexpr ScreenText kModeAlert[] = {
    {6, 2, "The MODE alert sends the CW letters for the mode selected when a match is made", kLine,
     kKeep},
};

// The rows run from 11 to 14, and 14 is also the last_row of the window opened for them. Change
// the two together.
constexpr ScreenText kLogView[] = {
    {11, 20, "From this screen you will see the last", kLine, kKeep},
    {12, 20, "ten log entries or all the entries", kLine, kKeep},
    {13, 20, "for a particular call you may want to", kLine, kKeep},
    {14, 20, "search for.", kLine, kKeep},
};

// The first entry sets the explanation colours itself, because the log screens shown before it do
// not leave the tour's colours in force; the second keeps them.
constexpr ScreenText kPacketWindow[] = {
    {5, 2, "By the way, the window I am writting in is the window that you would see", kLine,
     kClusterExplanation},
    {6, 2, "all non SPOT related packet traffic printed while in this screen. ", kLine, kKeep},
};

// Rows 11 to 13 match the window's last_row of 13. The texts keep the colours in force once
// open_window is done.
constexpr ScreenText kOnToTalkMode[] = {
    {11, 20, "We have now completed the tour of the", kLine, kKeep},
    {12, 20, "Cluster operating screen we will now", kLine, kKeep},
    {13, 20, "move to the TALK mode of the program.", kLine, kKeep},
};

// The leading entries of a step's table that hold a text.
template <std::size_t N>
std::span<const ScreenText> used(const std::array<ScreenText, N>& texts) {
    // The "i" step has two marks and two empty entries, so the count is 2; the V step's
    // explanation gives 0 and nothing is drawn. The span points into the caller's array and must
    // not outlive it, which holds for kCommandSteps.
    std::size_t count = 0;
    while (count < N && !texts[count].text.empty()) ++count;
    return std::span<const ScreenText>(texts.data(), count);
}

// Copies back the page that run_cluster_tour saves before its first step, when rows 4 to 6 were
// blank and no key was marked. One copy therefore removes marks, explanation and windows together.
// It must not be called before that page has been saved.
void restore_help_box(Console& console) {
    console.copy_page(kHelpBoxScreenPage, kShownPage);
}

// The spot alert window stays up while each alert is explained and sounded in turn.
void demonstrate_alerts(Console& console, ProgramVariables& vars) {
    show_spot_alerts(console, vars.band_alert_setting, vars.dx_alert_setting);
    // Comes after the window is drawn, because the alert texts below name no colours and take
    // whatever is in force.
    set_colours(console, kClusterExplanation);
    draw_texts(console, kSpotAlert);
    // The Morse text goes through vars, so it has to be set before each play_morse call; the
    // klaxon and the siren need no such setting.
    vars.morse_text = kMorseDx;
    play_morse(console, vars.morse_text);
    wait_key(console, vars, waits::kSpotAlert);

    // Blanking waits for the key, so the explanation stays readable while its alert sounds. Only
    // row 5 was used.
    blank_rows(console, vars, 5, 5, 2, 78);
    draw_texts(console, kNewCountryAlert);
    sound_klaxon(console);
    wait_key(console, vars, waits::kNewCountryAlert);

    blank_rows(console, vars, 5, 5, 2, 78);
    draw_texts(console, kBandAlert);
    vars.morse_text = kMorseBand;
    play_morse(console, vars.morse_text);
    wait_key(console, vars, waits::kBandAlert);

    // kBandAlert filled rows 5 and 6. Both are cleared so that no end of a longer line shows
    // beside the new text.
    blank_rows(console, vars, 5, 6, 2, 78);
    draw_texts(console, kCallAlert);
    sound_siren(console);
    wait_key(console, vars, waits::kCallAlert);

    // The mode alert's text appears while its letters still sound.
    vars.morse_text = kMorseSsb;
    play_morse(console, vars.morse_text);
    // Here the sound is started first and the old text cleared after it, the reverse of the other
    // alerts. Row 5 is cleared for good, as kModeAlert writes only on row 6.
    blank_rows(console, vars, 5, 6, 2, 78);
    draw_texts(console, kModeAlert);
    wait_key(console, vars, waits::kModeAlert);
    // Takes away the alert window along with the last text, leaving the help box ready for the
    // cursor key step.
    restore_help_box(console);
}

// Runs after the step's key has been read, while its marks and explanation are still on display. A
// new case must put the help box screen back unless a fresh screen follows, as the next step draws
// on whatever is shown.
void after_key(Console& console, ProgramVariables& vars, AfterKey after) {
    switch (after) {
        case AfterKey::kRestore:
            restore_help_box(console);
            break;
        case AfterKey::kShowWwvTable:
            // The clean page was saved by run_cluster_arrival before any explanation or help box
            // was drawn, so the report opens over the plain cluster screen.
            console.copy_page(kCleanClusterScreenPage, kShownPage);
            show_wwv_report(console, vars.wwv, waits::kWwvReportOfW);
            console.set_view_rows();
            restore_help_box(console);
            break;
        case AfterKey::kOpenWwvReport:
            // V shows the same report as W, but with kWwvReportOpened above it and its own wait.
            // The text is drawn after the page copy, which would otherwise overwrite it.
            set_colours(console, kClusterExplanation);
            console.copy_page(kCleanClusterScreenPage, kShownPage);
            draw_texts(console, kWwvReportOpened);
            show_wwv_report(console, vars.wwv, waits::kWwvReportOfV);
            console.set_view_rows();
            restore_help_box(console);
            break;
        case AfterKey::kRestoreThenAlerts:
            // Restoring first removes the mark on S and its explanation, so the alert window opens
            // over an unmarked help box. demonstrate_alerts restores the screen again at its end,
            // so no second call is needed here.
            restore_help_box(console);
            demonstrate_alerts(console, vars);
            break;
        case AfterKey::kShowCommsHalted:
            // Puts the help box screen back itself.
            show_comms_halted(console, vars.packet_history, vars.screen_to_restore,
                              waits::kCommsHalted);
            break;
        // The notepad is drawn over the marked help box screen, and the copy afterwards removes
        // the notepad, the mark and the explanation at once.
        case AfterKey::kShowNotepad:
            show_notepad(console, waits::kNotepad);
            restore_help_box(console);
            break;
        case AfterKey::kNothing:
            break;
    }
}

}  // namespace

// Expects the screen as run_cluster_arrival leaves it: the cluster spots help on the shown page
// and the clean cluster screen saved on its own page. It saves the help box screen, runs the steps
// of kCommandSteps, then shows the two log screens and returns to the cluster screen for the
// closing remarks.
void run_cluster_tour(Console& console, ProgramVariables& vars) {
    set_colours(console, kClusterExplanation);
    // Clears the line run_cluster_arrival left on row 5. This must come before the copy below, or
    // that line would return with every restore.
    blank_rows(console, vars, 4, 6, 2, 78);
    console.copy_page(kShownPage, kHelpBoxScreenPage);

    for (const CommandStep& step : kCommandSteps) {
        // The marks and the explanation need different colours and both keep the current ones, so
        // the colours are switched twice in each step. Without the second switch the explanation
        // would blink like the key.
        set_colours(console, kMark);
        draw_texts(console, used(step.marks));
        set_colours(console, kClusterExplanation);
        draw_texts(console, used(step.explanation));
        wait_key(console, vars, *step.wait);
        // The follow-up runs only after the key, so the explanation is up for the whole wait. For
        // W, the table appears once the key has been pressed.
        after_key(console, vars, step.after);
    }

    // The companion logging program's screens.
    console.load_screen_image("view.bsv");
    // Opened after the image is loaded, so that it lies on top of the log screen.
    open_window(console, vars,
                {.foreground = colour::kWhite, .background = colour::kLightCyan, .last_row = 14});
    draw_texts(console, kLogView);
    wait_key(console, vars, waits::kLogView);

    console.load_screen_image("ORVALOG.bsv");
    // Fills in the log book on the image just loaded; the order matters, as loading afterwards
    // would cover the entries.
    show_log_book(console, vars);
    wait_key(console, vars, waits::kLogBook);

    // Both log images replaced the cluster screen. The saved page brings it back without loading
    // CLUSTER.BSV again or redrawing the world time strip and help box.
    restore_help_box(console);
    draw_texts(console, kPacketWindow);
    wait_key(console, vars, waits::kPacketWindow);

    // Uses the clean page rather than the help box page, so the final window stands on a cluster
    // screen free of the help box and the packet text.
    console.copy_page(kCleanClusterScreenPage, kShownPage);
    open_window(console, vars,
                {.foreground = colour::kYellow, .background = colour::kLightRed, .last_row = 13});
    draw_texts(console, kOnToTalkMode);
    // Nothing is restored after this key: the window is still on the shown page on return, and the
    // next scene has to replace it.
    wait_key(console, vars, waits::kOnToTalk);
}

}  // namespace orva
