#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orva {

// What the tour takes at a pause, besides the key of the guided path.
enum class PauseKeys : std::uint8_t {
    kAnyKeyEscEnds,   // a plain key wait: any key goes on, and ESC ends the tour
    kAnyKey,          // a window's key wait: any key goes on, ESC among them
    kOnlyPathKey,     // a window that waits for one key: only the path's key goes on
    kPathKeyEscEnds,  // only the path's key goes on, and ESC ends the tour
};

// One pause of the tour along its guided path: the key that moves on from it, a label naming what
// the pause shows (the golden screen's file name and the page's address), the chapter it belongs
// to, what else the tour takes there, and whether auto mode stops there instead of typing the key.
struct GuidedStep {
    std::string_view key;  // in the replay's key syntax
    std::string_view label;
    int chapter;
    PauseKeys takes = PauseKeys::kAnyKeyEscEnds;
    bool ends_auto = false;
};

struct Chapter {
    int number;
    std::string_view title;
};

inline constexpr std::array<Chapter, 9> kChapters = {{
    {1, "Title and notice"},
    {2, "Database screen and prefix search"},
    {3, "Quick help and the cluster screen"},
    {4, "WWV report and MUF chart"},
    {5, "Alerts and their sounds"},
    {6, "Log book"},
    {7, "Talk screen and ports"},
    {8, "CW and the DX spot"},
    {9, "Closing and order form"},
}};

// The keys that walk the whole tour, one for each pause it makes, in order. Windows that wait take
// their own keys: the WWV table one, the MUF chart until ESC, the communications-halted screen,
// the notepad, the terminal help, the command window's wait, and the port selection its "6", its
// "1" and eleven more.
inline constexpr std::array<GuidedStep, 72> kGuidedPath = {{
    {"a", "title", 1},
    {"b", "notice", 1, PauseKeys::kAnyKey},
    {"c", "welcome", 2},
    {"d", "database_screen", 2},
    {"e", "find_prefix", 2},
    {"f", "china_result", 2},
    {"g", "china_explained", 2},
    {"F1", "help_hint", 2},
    {"h", "database_help", 3, PauseKeys::kAnyKey},
    {"i", "import_log", 3},
    {"j", "cluster_screen", 3},
    {"k", "cluster_world_time", 3},
    {"l", "cluster_explained", 3},
    {"m", "cluster_help", 3, PauseKeys::kAnyKey},
    {"w", "load_wwv", 4},
    {"x", "wwv_table", 4, PauseKeys::kAnyKey},
    {"v", "view_wwv", 4},
    {"M", "wwv_opened", 4, PauseKeys::kAnyKey},
    {"ESC", "muf_chart", 4, PauseKeys::kOnlyPathKey},
    {"d", "load_dx_spots", 4},
    {"t", "talk_mode", 4},
    {"k", "xmit_window", 4},
    {"b", "bearing_search", 4},
    {"l", "logging_mode", 4},
    {"s", "alert_setup", 5},
    {"1", "spot_alert", 5},
    {"2", "new_country_alert", 5},
    {"3", "band_alert", 5},
    {"4", "call_alert", 5},
    {"5", "mode_alert", 5},
    {"UP", "spot_cursor", 5},
    {"r", "rotor", 5},
    {"INS", "packet_history", 5},
    {"ESC", "comms_halted", 5, PauseKeys::kAnyKey},
    {"/", "reverse", 5},
    {"a", "screen_blanker", 5},
    {"p", "spots_to_disk", 5},
    {"o", "spot_without_log", 5},
    {"N", "missed_countries", 5},
    {"M", "other_databases", 5},
    {"g", "grid_square", 5},
    {"i", "radio_frequency", 5},
    {"ALT-N", "notepad_feature", 5},
    {"ESC", "notepad", 5, PauseKeys::kAnyKey},
    {"ALT-L", "log_search", 5},
    {"q", "log_view", 6},
    {"q", "log_book", 6},
    {"q", "packet_window", 6},
    {"q", "on_to_talk", 6},
    {"q", "talk_windows", 7},
    {"ESC", "terminal_help", 7, PauseKeys::kAnyKey},
    {"m", "talk_commands", 7},
    {"ESC", "command_window", 7, PauseKeys::kAnyKey},
    {"p", "port_prompt", 7},
    {"6", "port_six", 7, PauseKeys::kOnlyPathKey},
    {"1", "port_one", 7, PauseKeys::kOnlyPathKey},
    {"z", "port_walk_1", 7, PauseKeys::kAnyKey},
    {"z", "port_walk_2", 7, PauseKeys::kAnyKey},
    {"z", "port_walk_3", 7, PauseKeys::kAnyKey},
    {"z", "port_walk_4", 7, PauseKeys::kAnyKey},
    {"z", "port_walk_5", 7, PauseKeys::kAnyKey},
    {"z", "port_walk_6", 7, PauseKeys::kAnyKey},
    {"z", "port_walk_7", 7, PauseKeys::kAnyKey},
    {"z", "port_walk_8", 7, PauseKeys::kAnyKey},
    {"z", "port_walk_9", 7, PauseKeys::kAnyKey},
    {"z", "port_walk_10", 7, PauseKeys::kAnyKey},
    {"z", "port_walk_11", 7, PauseKeys::kAnyKey},
    {"q", "cw", 8},
    {"q", "options_summary", 8},
    {"q", "dx_spot", 8},
    {"ENTER", "closing", 9, PauseKeys::kPathKeyEscEnds, true},
    {"ESC", "printer_prompt", 9, PauseKeys::kAnyKeyEscEnds, true},
}};

consteval bool guided_labels_are_unique() {
    for (std::size_t i = 0; i < kGuidedPath.size(); ++i)
        for (std::size_t j = i + 1; j < kGuidedPath.size(); ++j)
            if (kGuidedPath[i].label == kGuidedPath[j].label) return false;
    return true;
}
static_assert(guided_labels_are_unique(), "each pause of the guided path needs its own label");

// The 1-based number of the pause with this label; a label not on the path does not compile where
// it is used as a constant.
consteval std::size_t guided_step(std::string_view label) {
    for (std::size_t i = 0; i < kGuidedPath.size(); ++i)
        if (kGuidedPath[i].label == label) return i + 1;
    throw "no pause of the guided path has this label";
}

// The 1-based number of the first pause of a chapter (1..9).
constexpr std::size_t first_step_of_chapter(int chapter) {
    for (std::size_t i = 0; i < kGuidedPath.size(); ++i)
        if (kGuidedPath[i].chapter == chapter) return i + 1;
    return 0;
}

// The whole path's keys as one comma-separated key script.
std::string guided_path_keys();

}  // namespace orva
