#pragma once

// The whole tour's key script with the number of every key the tour takes, and a headless
// platform that also notes when each screen was shown and each key was taken.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/tour_fixture.hpp"
#include "tour/guided_path.hpp"

namespace orva::testing {

// The whole tour's key script: the program's guided path.
inline const std::string kWholeTourKeys = guided_path_keys();

// The headless replay of the whole guided path, run once a test program: the screens at every
// pause.
inline const TourRun& guided_run() {
    static const std::unique_ptr<TourRun> run = [] {
        auto tour = std::make_unique<TourRun>(kWholeTourKeys);
        EXPECT_EQ(tour->run(), RunEnd::kEndedByItself);
        return tour;
    }();
    return *run;
}

// Key numbers (1-based) of the pauses the tests look at, found by their labels on the path.
namespace key {
inline constexpr int kTitle = static_cast<int>(guided_step("title"));
inline constexpr int kNotice = static_cast<int>(guided_step("notice"));
inline constexpr int kWelcome = static_cast<int>(guided_step("welcome"));
inline constexpr int kFindPrefix = static_cast<int>(guided_step("find_prefix"));
inline constexpr int kHelpHint = static_cast<int>(guided_step("help_hint"));
inline constexpr int kDatabaseHelp = static_cast<int>(guided_step("database_help"));
inline constexpr int kImportLog = static_cast<int>(guided_step("import_log"));
inline constexpr int kClusterScreen = static_cast<int>(guided_step("cluster_screen"));
inline constexpr int kClusterHelp = static_cast<int>(guided_step("cluster_help"));
inline constexpr int kLoadWwv = static_cast<int>(guided_step("load_wwv"));
inline constexpr int kWwvTable = static_cast<int>(guided_step("wwv_table"));
inline constexpr int kViewWwv = static_cast<int>(guided_step("view_wwv"));
inline constexpr int kWwvOpened = static_cast<int>(guided_step("wwv_opened"));
inline constexpr int kMufChart = static_cast<int>(guided_step("muf_chart"));
inline constexpr int kLoadDxSpots = static_cast<int>(guided_step("load_dx_spots"));
inline constexpr int kAlertSetup = static_cast<int>(guided_step("alert_setup"));
inline constexpr int kSpotAlert = static_cast<int>(guided_step("spot_alert"));
inline constexpr int kNewCountryAlert = static_cast<int>(guided_step("new_country_alert"));
inline constexpr int kBandAlert = static_cast<int>(guided_step("band_alert"));
inline constexpr int kCallAlert = static_cast<int>(guided_step("call_alert"));
inline constexpr int kModeAlert = static_cast<int>(guided_step("mode_alert"));
inline constexpr int kSpotCursor = static_cast<int>(guided_step("spot_cursor"));
inline constexpr int kPacketHistory = static_cast<int>(guided_step("packet_history"));
inline constexpr int kCommsHalted = static_cast<int>(guided_step("comms_halted"));
inline constexpr int kNotepadFeature = static_cast<int>(guided_step("notepad_feature"));
inline constexpr int kNotepad = static_cast<int>(guided_step("notepad"));
inline constexpr int kLogSearch = static_cast<int>(guided_step("log_search"));
inline constexpr int kLogView = static_cast<int>(guided_step("log_view"));
inline constexpr int kLogBook = static_cast<int>(guided_step("log_book"));
inline constexpr int kPacketWindow = static_cast<int>(guided_step("packet_window"));
inline constexpr int kOnToTalk = static_cast<int>(guided_step("on_to_talk"));
inline constexpr int kTalkWindows = static_cast<int>(guided_step("talk_windows"));
inline constexpr int kTerminalHelp = static_cast<int>(guided_step("terminal_help"));
inline constexpr int kTalkCommands = static_cast<int>(guided_step("talk_commands"));
inline constexpr int kCommandWindow = static_cast<int>(guided_step("command_window"));
inline constexpr int kPortPrompt = static_cast<int>(guided_step("port_prompt"));
inline constexpr int kPortSix = static_cast<int>(guided_step("port_six"));
inline constexpr int kPortOne = static_cast<int>(guided_step("port_one"));
inline constexpr int kCw = static_cast<int>(guided_step("cw"));
inline constexpr int kOptionsSummary = static_cast<int>(guided_step("options_summary"));
inline constexpr int kDxSpot = static_cast<int>(guided_step("dx_spot"));
inline constexpr int kClosing = static_cast<int>(guided_step("closing"));
inline constexpr int kPrinterPrompt = static_cast<int>(guided_step("printer_prompt"));
}  // namespace key

inline std::vector<std::string> split_keys(std::string_view keys) {
    std::vector<std::string> out;
    std::stringstream in{std::string(keys)};
    for (std::string token; std::getline(in, token, ',');) out.push_back(token);
    return out;
}

inline std::string join_keys(const std::vector<std::string>& keys) {
    std::string out;
    for (const auto& k : keys) out += (out.empty() ? "" : ",") + k;
    return out;
}

// The script with key n (1-based) replaced by `replacement`, which may be several keys; without
// a script, the whole tour's.
inline std::string keys_with(const std::string& script, int n, const std::string& replacement) {
    auto keys = split_keys(script);
    keys.at(static_cast<std::size_t>(n - 1)) = replacement;
    return join_keys(keys);
}
inline std::string keys_with(int n, const std::string& replacement) {
    return keys_with(kWholeTourKeys, n, replacement);
}

// The whole script's first n keys: the tour up to the pause of key n and past it.
inline std::string keys_through(int n) {
    auto keys = split_keys(kWholeTourKeys);
    keys.resize(static_cast<std::size_t>(n));
    return join_keys(keys);
}

// The script's first n - 1 keys, then `last`.
inline std::string keys_up_to(int n, const std::string& last) {
    auto keys = split_keys(kWholeTourKeys);
    keys.resize(static_cast<std::size_t>(n - 1));
    keys.push_back(last);
    return join_keys(keys);
}

inline constexpr std::size_t kWholeTourKeyCount = kGuidedPath.size();

// Notes each new screen with the time it was first shown, and the time of every key taken.
class TimedPlatform : public HeadlessPlatform {
  public:
    using HeadlessPlatform::HeadlessPlatform;

    struct Shown {
        Micros at;
        Screen screen;
    };

    void present(std::span<const std::uint8_t, kPageShownBytes> page0,
                 const CursorState& cursor) override {
        HeadlessPlatform::present(page0, cursor);
        if (!shown_.empty() &&
            std::equal(page0.begin(), page0.end(), shown_.back().screen.bytes.begin()))
            return;
        Shown now{monotonic_now(), {}};
        std::copy(page0.begin(), page0.end(), now.screen.bytes.begin());
        shown_.push_back(now);
    }
    std::string read_key() override {
        std::string key = HeadlessPlatform::read_key();
        if (!key.empty()) key_times_.push_back(monotonic_now());
        return key;
    }

    // When page 0 first showed `text` at row, column.
    std::optional<Micros> first_shown(int row, int column, std::string_view text) const {
        for (const Shown& s : shown_)
            if (s.screen.text(row, column, text.size()) == text) return s.at;
        return std::nullopt;
    }
    // When key n (1-based) was taken.
    Micros key_time(std::size_t n) const { return key_times_.at(n - 1); }

  private:
    std::vector<Shown> shown_;
    std::vector<Micros> key_times_;
};

using TimedTourRun = BasicTourRun<TimedPlatform>;

using ToneList = std::vector<std::pair<int, double>>;

// The tones a routine sounds alone, on a console of its own at the replay's default clock.
template <typename Routine>
ToneList tones_sounded_by(Routine&& routine) {
    HeadlessPlatform platform(utc_at("1991-10-01 14:30:00"), {});
    Console console(platform);
    routine(console);
    ToneList tones;
    for (const RecordedTone& tone : platform.tones())
        tones.emplace_back(tone.frequency_hz, tone.duration_ticks);
    return tones;
}

// The golden tone track (tests/golden/tones.tsv): Hz and ticks of every tone of the guided path.
inline ToneList golden_tone_track() {
    std::ifstream in(std::filesystem::path(ORVA_SOURCE_DIR) / "tests/golden/tones.tsv");
    ToneList tones;
    double start_ms = 0;
    int hz = 0;
    double ticks = 0;
    while (in >> start_ms >> hz >> ticks) tones.emplace_back(hz, ticks);
    return tones;
}

// Index of the first place where `expected` runs in `track`, exactly.
inline std::optional<std::size_t> find_in_track(const ToneList& track, const ToneList& expected) {
    const auto at = std::search(track.begin(), track.end(), expected.begin(), expected.end());
    if (expected.empty() || at == track.end()) return std::nullopt;
    return static_cast<std::size_t>(at - track.begin());
}

// The tones a Morse rendering sounds with the given element lengths.
inline std::vector<std::pair<int, double>> morse_tones(std::string_view rendering, double dot,
                                                       double dash, double gap) {
    std::vector<std::pair<int, double>> tones;
    for (char c : rendering) {
        if (c == '.') tones.emplace_back(800, dot);
        if (c == '-') tones.emplace_back(800, dash);
        if (c == ' ') tones.emplace_back(0, gap);
    }
    return tones;
}

// Index of the first place where the recorded tones run exactly as `expected`, from `from` on.
inline std::optional<std::size_t> find_tones(const std::vector<RecordedTone>& tones,
                                             const std::vector<std::pair<int, double>>& expected,
                                             std::size_t from = 0) {
    for (std::size_t i = from; i + expected.size() <= tones.size(); ++i) {
        bool same = true;
        for (std::size_t j = 0; j < expected.size() && same; ++j)
            same = tones[i + j].frequency_hz == expected[j].first &&
                   tones[i + j].duration_ticks == expected[j].second;
        if (same) return i;
    }
    return std::nullopt;
}

// The text from `column` to column 79, the last that explanations reach, without its trailing
// blanks.
inline std::string row_text(const Screen& screen, int row, int column) {
    std::string text = screen.text(row, column, static_cast<std::size_t>(80 - column));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

inline Micros tone_end(const RecordedTone& tone) {
    return tone.start + std::llround(tone.duration_ticks / kTicksPerSecond * 1e6);
}

}  // namespace orva::testing
