#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "console/message_catalogue.hpp"
#include "tour/key_wait.hpp"
#include "tour/tour_waits.hpp"

namespace orva {

struct Chapter {
    int number;
    std::string_view title;  // in English, translated where it is shown
};

inline constexpr std::array<Chapter, 9> kChapters = {{
    {1, to_translate("Title and notice")},
    {2, to_translate("Database screen and prefix search")},
    {3, to_translate("Quick help and the cluster screen")},
    {4, to_translate("WWV report and MUF chart")},
    {5, to_translate("Alerts and their sounds")},
    {6, to_translate("Log book")},
    {7, to_translate("Talk screen and ports")},
    {8, to_translate("CW and the DX spot")},
    {9, to_translate("Closing and order form")},
}};

// The guided path: the waits that the tour reaches when each wait is given its own path key, from
// the title to the printer prompt. Pause k is the k-th of them. Everything a pause says of itself
// (label, chapter, key, what the keys do) is its wait's; tests/guided_path_test.cpp runs the tour
// with those keys and holds this order to the waits it reaches.
inline constexpr std::array<const KeyWait*, 72> kGuidedPath = {{
    &waits::kTitle,
    &waits::kNotice,
    &waits::kWelcome,
    &waits::kDatabaseScreen,
    &waits::kFindPrefix,
    &waits::kChinaResult,
    &waits::kChinaExplained,
    &waits::kHelpHint,
    &waits::kDatabaseHelp,
    &waits::kImportLog,
    &waits::kClusterScreen,
    &waits::kClusterWorldTime,
    &waits::kClusterExplained,
    &waits::kClusterHelp,
    &waits::kLoadWwv,
    &waits::kWwvTable,
    &waits::kViewWwv,
    &waits::kWwvOpened,
    &waits::kMufChart,
    &waits::kLoadDxSpots,
    &waits::kTalkMode,
    &waits::kXmitWindow,
    &waits::kBearingSearch,
    &waits::kLoggingMode,
    &waits::kAlertSetup,
    &waits::kSpotAlert,
    &waits::kNewCountryAlert,
    &waits::kBandAlert,
    &waits::kCallAlert,
    &waits::kModeAlert,
    &waits::kSpotCursor,
    &waits::kRotor,
    &waits::kPacketHistory,
    &waits::kCommsHalted,
    &waits::kReverse,
    &waits::kScreenBlanker,
    &waits::kSpotsToDisk,
    &waits::kSpotWithoutLog,
    &waits::kMissedCountries,
    &waits::kOtherDatabases,
    &waits::kGridSquare,
    &waits::kRadioFrequency,
    &waits::kNotepadFeature,
    &waits::kNotepad,
    &waits::kLogSearch,
    &waits::kLogView,
    &waits::kLogBook,
    &waits::kPacketWindow,
    &waits::kOnToTalk,
    &waits::kTalkWindows,
    &waits::kTerminalHelp,
    &waits::kTalkCommands,
    &waits::kCommandWindow,
    &waits::kPortPrompt,
    &waits::kPortSix,
    &waits::kPortOne,
    &waits::kPortWalk[0],
    &waits::kPortWalk[1],
    &waits::kPortWalk[2],
    &waits::kPortWalk[3],
    &waits::kPortWalk[4],
    &waits::kPortWalk[5],
    &waits::kPortWalk[6],
    &waits::kPortWalk[7],
    &waits::kPortWalk[8],
    &waits::kPortWalk[9],
    &waits::kPortWalk[10],
    &waits::kCw,
    &waits::kOptionsSummary,
    &waits::kDxSpot,
    &waits::kClosing,
    &waits::kPrinterPrompt,
}};

consteval bool guided_labels_are_unique() {
    for (std::size_t i = 0; i < kGuidedPath.size(); ++i)
        for (std::size_t j = i + 1; j < kGuidedPath.size(); ++j)
            if (kGuidedPath[i]->label == kGuidedPath[j]->label) return false;
    return true;
}
static_assert(guided_labels_are_unique(), "each pause of the guided path needs its own label");

consteval bool every_wait_is_listed() {
    for (const KeyWait* step : kGuidedPath) {
        bool listed = false;
        for (const KeyWait* wait : waits::kEveryWait) listed = listed || wait->label == step->label;
        if (!listed) return false;
    }
    for (std::size_t i = 0; i < waits::kEveryWait.size(); ++i)
        for (std::size_t j = i + 1; j < waits::kEveryWait.size(); ++j)
            if (waits::kEveryWait[i]->label == waits::kEveryWait[j]->label) return false;
    return true;
}
static_assert(every_wait_is_listed(),
              "the list of every wait holds each pause of the path, and each label once");

consteval bool chapters_follow_each_other() {
    for (std::size_t i = 1; i < kGuidedPath.size(); ++i) {
        const int step = kGuidedPath[i]->chapter - kGuidedPath[i - 1]->chapter;
        if (step != 0 && step != 1) return false;
    }
    return kGuidedPath.front()->chapter == 1 &&
           kGuidedPath.back()->chapter == static_cast<int>(kChapters.size());
}
static_assert(chapters_follow_each_other(), "the path goes through the chapters in order");

// The 1-based number of the pause with this label; a label not on the path does not compile where
// it is used as a constant.
consteval std::size_t guided_step(std::string_view label) {
    for (std::size_t i = 0; i < kGuidedPath.size(); ++i)
        if (kGuidedPath[i]->label == label) return i + 1;
    throw "no pause of the guided path has this label";
}

// The 1-based number of the first pause of a chapter (1..9).
constexpr std::size_t first_step_of_chapter(int chapter) {
    for (std::size_t i = 0; i < kGuidedPath.size(); ++i)
        if (kGuidedPath[i]->chapter == chapter) return i + 1;
    return 0;
}

// The pause (1-based) that the wait is on the path, or 0 for a wait the path does not visit.
constexpr std::size_t pause_of(const KeyWait& wait) {
    for (std::size_t i = 0; i < kGuidedPath.size(); ++i)
        if (kGuidedPath[i] == &wait) return i + 1;
    return 0;
}

// The whole path's keys as one comma-separated key script.
std::string guided_path_keys();

}  // namespace orva
