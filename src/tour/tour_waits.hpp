#pragma once

// Every place where the tour waits for a key, in the order the tour reaches them, stretch by
// stretch. The tour hands each to the console where it waits (wait_key and the windows' own
// waits), so that whoever watches the run knows the wait by what it is, not by counting keys.
#include <array>

#include "propagation/wwv_report.hpp"
#include "tour/key_wait.hpp"
#include "windows/port_selection.hpp"

namespace orva::waits {

// The WWV report's table: M draws the MUF chart, any other key closes the table.
inline constexpr WaitKey kWwvTableKeys[] = {{"M", to_translate("shows the chart")},
                                            {{}, to_translate("goes on")}};
// The MUF chart and the port selection's prompts take one key, and swallow the rest.
inline constexpr WaitKey kEscGoesOn[] = {{"ESC", to_translate("goes on")}};
inline constexpr WaitKey kSixGoesOn[] = {{"6", to_translate("goes on")}};
inline constexpr WaitKey kOneGoesOn[] = {{"1", to_translate("goes on")}};
// The closing message: ENTER goes on to the order form, ESC ends, the rest are swallowed.
inline constexpr WaitKey kClosingKeys[] = {{"ENTER", to_translate("goes on")},
                                           {"ESC", to_translate("ends"), true}};
// The printer prompt: any key, ESC too, prints the order form and ends the tour.
inline constexpr WaitKey kPrinterPromptKeys[] = {{{}, to_translate("prints the order form"), true}};

// --- The opening (the title, the notice, the database screen) --------------------------------
inline constexpr KeyWait kTitle{"title", 1, "a", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kNotice{"notice", 1, "b", kAnyKeyGoesOn};
inline constexpr KeyWait kWelcome{"welcome", 2, "c", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kDatabaseScreen{"database_screen", 2, "d", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kFindPrefix{"find_prefix", 2, "e", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kChinaResult{"china_result", 2, "f", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kChinaExplained{"china_explained", 2, "g", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kHelpHint{"help_hint", 2, "F1", kAnyKeyGoesOnEscEnds};

// --- The arrival at the cluster screen -------------------------------------------------------
inline constexpr KeyWait kDatabaseHelp{"database_help", 3, "h", kAnyKeyGoesOn};
inline constexpr KeyWait kImportLog{"import_log", 3, "i", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kClusterScreen{"cluster_screen", 3, "j", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kClusterWorldTime{"cluster_world_time", 3, "k", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kClusterExplained{"cluster_explained", 3, "l", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kClusterHelp{"cluster_help", 3, "m", kAnyKeyGoesOn};

// --- The cluster screen's commands ------------------------------------------------------------
inline constexpr KeyWait kLoadWwv{"load_wwv", 4, "w", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kWwvTable{"wwv_table", 4, "x", kWwvTableKeys};
// Off the path: the chart drawn from the table the W command loaded.
inline constexpr KeyWait kMufChartFromTable{"muf_chart_from_table", 4, "ESC", kEscGoesOn};
inline constexpr KeyWait kViewWwv{"view_wwv", 4, "v", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kWwvOpened{"wwv_opened", 4, "M", kWwvTableKeys};
inline constexpr KeyWait kMufChart{"muf_chart", 4, "ESC", kEscGoesOn};
// The WWV report as the W command and as the V command open it.
inline constexpr WwvReportWaits kWwvReportOfW{kWwvTable, kMufChartFromTable};
inline constexpr WwvReportWaits kWwvReportOfV{kWwvOpened, kMufChart};
inline constexpr KeyWait kLoadDxSpots{"load_dx_spots", 4, "d", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kTalkMode{"talk_mode", 4, "t", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kXmitWindow{"xmit_window", 4, "k", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kBearingSearch{"bearing_search", 4, "b", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kLoggingMode{"logging_mode", 4, "l", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kAlertSetup{"alert_setup", 5, "s", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kSpotAlert{"spot_alert", 5, "1", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kNewCountryAlert{"new_country_alert", 5, "2", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kBandAlert{"band_alert", 5, "3", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kCallAlert{"call_alert", 5, "4", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kModeAlert{"mode_alert", 5, "5", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kSpotCursor{"spot_cursor", 5, "UP", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kRotor{"rotor", 5, "r", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kPacketHistory{"packet_history", 5, "INS", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kCommsHalted{"comms_halted", 5, "ESC", kAnyKeyGoesOn};
inline constexpr KeyWait kReverse{"reverse", 5, "/", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kScreenBlanker{"screen_blanker", 5, "a", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kSpotsToDisk{"spots_to_disk", 5, "p", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kSpotWithoutLog{"spot_without_log", 5, "o", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kMissedCountries{"missed_countries", 5, "N", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kOtherDatabases{"other_databases", 5, "M", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kGridSquare{"grid_square", 5, "g", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kRadioFrequency{"radio_frequency", 5, "i", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kNotepadFeature{"notepad_feature", 5, "ALT-N", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kNotepad{"notepad", 5, "ESC", kAnyKeyGoesOn};
inline constexpr KeyWait kLogSearch{"log_search", 5, "ALT-L", kAnyKeyGoesOnEscEnds};

// --- The log screens and the announcement of the talk screen -------------------------------
inline constexpr KeyWait kLogView{"log_view", 6, "q", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kLogBook{"log_book", 6, "q", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kPacketWindow{"packet_window", 6, "q", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kOnToTalk{"on_to_talk", 6, "q", kAnyKeyGoesOnEscEnds};

// --- The talk screen, the station options, CW and the DX spot ---------------------------------
inline constexpr KeyWait kTalkWindows{"talk_windows", 7, "q", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kTerminalHelp{"terminal_help", 7, "ESC", kAnyKeyGoesOn};
inline constexpr KeyWait kTalkCommands{"talk_commands", 7, "m", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kCommandWindow{"command_window", 7, "ESC", kAnyKeyGoesOn};
inline constexpr KeyWait kPortPrompt{"port_prompt", 7, "p", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kPortSix{"port_six", 7, "6", kSixGoesOn};
inline constexpr KeyWait kPortOne{"port_one", 7, "1", kOneGoesOn};
// The port selection's screens after the prompts, each shown until any key.
inline constexpr std::array<KeyWait, 11> kPortWalk = {{
    {"port_walk_1", 7, "z", kAnyKeyGoesOn},
    {"port_walk_2", 7, "z", kAnyKeyGoesOn},
    {"port_walk_3", 7, "z", kAnyKeyGoesOn},
    {"port_walk_4", 7, "z", kAnyKeyGoesOn},
    {"port_walk_5", 7, "z", kAnyKeyGoesOn},
    {"port_walk_6", 7, "z", kAnyKeyGoesOn},
    {"port_walk_7", 7, "z", kAnyKeyGoesOn},
    {"port_walk_8", 7, "z", kAnyKeyGoesOn},
    {"port_walk_9", 7, "z", kAnyKeyGoesOn},
    {"port_walk_10", 7, "z", kAnyKeyGoesOn},
    {"port_walk_11", 7, "z", kAnyKeyGoesOn},
}};
inline constexpr PortSelectionWaits kPortSelection{
    kPortSix,
    kPortOne,
    {&kPortWalk[0], &kPortWalk[1], &kPortWalk[2], &kPortWalk[3], &kPortWalk[4], &kPortWalk[5],
     &kPortWalk[6], &kPortWalk[7], &kPortWalk[8], &kPortWalk[9], &kPortWalk[10]},
};
inline constexpr KeyWait kCw{"cw", 8, "q", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kOptionsSummary{"options_summary", 8, "q", kAnyKeyGoesOnEscEnds};
inline constexpr KeyWait kDxSpot{"dx_spot", 8, "q", kAnyKeyGoesOnEscEnds};

// --- The closing ----------------------------------------------------------------------------
inline constexpr KeyWait kClosing{"closing", 9, "ENTER", kClosingKeys, true};
inline constexpr KeyWait kPrinterPrompt{"printer_prompt", 9, "ESC", kPrinterPromptKeys, true};

// Every wait of the tour, on the guided path or off it, in the order above: whatever is said of
// each wait (its description, its golden screen) is held to this list.
inline constexpr std::array<const KeyWait*, 73> kEveryWait = {{
    &kTitle,
    &kNotice,
    &kWelcome,
    &kDatabaseScreen,
    &kFindPrefix,
    &kChinaResult,
    &kChinaExplained,
    &kHelpHint,
    &kDatabaseHelp,
    &kImportLog,
    &kClusterScreen,
    &kClusterWorldTime,
    &kClusterExplained,
    &kClusterHelp,
    &kLoadWwv,
    &kWwvTable,
    &kMufChartFromTable,
    &kViewWwv,
    &kWwvOpened,
    &kMufChart,
    &kLoadDxSpots,
    &kTalkMode,
    &kXmitWindow,
    &kBearingSearch,
    &kLoggingMode,
    &kAlertSetup,
    &kSpotAlert,
    &kNewCountryAlert,
    &kBandAlert,
    &kCallAlert,
    &kModeAlert,
    &kSpotCursor,
    &kRotor,
    &kPacketHistory,
    &kCommsHalted,
    &kReverse,
    &kScreenBlanker,
    &kSpotsToDisk,
    &kSpotWithoutLog,
    &kMissedCountries,
    &kOtherDatabases,
    &kGridSquare,
    &kRadioFrequency,
    &kNotepadFeature,
    &kNotepad,
    &kLogSearch,
    &kLogView,
    &kLogBook,
    &kPacketWindow,
    &kOnToTalk,
    &kTalkWindows,
    &kTerminalHelp,
    &kTalkCommands,
    &kCommandWindow,
    &kPortPrompt,
    &kPortSix,
    &kPortOne,
    &kPortWalk[0],
    &kPortWalk[1],
    &kPortWalk[2],
    &kPortWalk[3],
    &kPortWalk[4],
    &kPortWalk[5],
    &kPortWalk[6],
    &kPortWalk[7],
    &kPortWalk[8],
    &kPortWalk[9],
    &kPortWalk[10],
    &kCw,
    &kOptionsSummary,
    &kDxSpot,
    &kClosing,
    &kPrinterPrompt,
}};

}  // namespace orva::waits
