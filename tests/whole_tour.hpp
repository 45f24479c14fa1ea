#pragma once

// The whole tour's key script with the number of every key the tour takes, and a headless
// platform that also notes when each screen was shown and each key was taken.
#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/tour_fixture.hpp"

namespace orva::testing {

// Keys by the tour's waits, in order. Windows that wait take their own keys: the WWV table one,
// the MUF chart until ESC, the communications-halted screen, the notepad, the terminal help,
// the command window's wait, and the port selection its "6", its "1" and eleven more.
inline constexpr std::string_view kWholeTourKeys =
    // The opening and the arrival at the cluster screen's help: keys 1..14.
    "a,b,c,d,e,f,g,F1,h,i,j,k,l,m,"
    // W and its table; V, its table and the chart; D T k B L S; the five alerts.
    "w,x,v,M,ESC,d,t,k,b,l,s,1,2,3,4,5,"
    // Arrows, rotor, INSERT and its screen; / a p o N M g i; ALT-N and the notepad; ALT-L.
    "UP,r,INS,ESC,/,a,p,o,N,M,g,i,ALT-N,ESC,ALT-L,"
    // The log view, the log book, the packet window, the move to the talk screen.
    "q,q,q,q,"
    // Talk windows, terminal help, PRESS M, command window, Now press P.
    "q,ESC,m,ESC,p,"
    // The port selection.
    "6,1,z,z,z,z,z,z,z,z,z,z,z,"
    // CW, options summary, the DX spot; the closing: print, and any key at the printer prompt.
    "q,q,q,ENTER,ESC";

namespace key {
inline constexpr int kW = 15;
inline constexpr int kWwvTable = 16;
inline constexpr int kV = 17;
inline constexpr int kWwvOpened = 18;
inline constexpr int kMufChart = 19;
inline constexpr int kD = 20;
inline constexpr int kS = 25;
inline constexpr int kSpotAlert = 26;
inline constexpr int kNewCountryAlert = 27;
inline constexpr int kBandAlert = 28;
inline constexpr int kCallAlert = 29;
inline constexpr int kModeAlert = 30;
inline constexpr int kArrows = 31;
inline constexpr int kInsert = 33;
inline constexpr int kCommsHalted = 34;
inline constexpr int kAltN = 43;
inline constexpr int kNotepad = 44;
inline constexpr int kAltL = 45;
inline constexpr int kLogView = 46;
inline constexpr int kLogBook = 47;
inline constexpr int kPacketWindow = 48;
inline constexpr int kOnToTalk = 49;
inline constexpr int kTalkWindows = 50;
inline constexpr int kTerminalHelp = 51;
inline constexpr int kPressM = 52;
inline constexpr int kCommandWindow = 53;
inline constexpr int kPressP = 54;
inline constexpr int kPortSix = 55;
inline constexpr int kPortOne = 56;
inline constexpr int kCw = 68;
inline constexpr int kOptionsSummary = 69;
inline constexpr int kDxSpot = 70;
inline constexpr int kClosing = 71;
inline constexpr int kPrinterPrompt = 72;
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

// The whole script with key n (1-based) replaced by `replacement`, which may be several keys.
inline std::string keys_with(int n, const std::string& replacement) {
    auto keys = split_keys(kWholeTourKeys);
    keys[static_cast<std::size_t>(n - 1)] = replacement;
    return join_keys(keys);
}

// The script's first n - 1 keys, then `last`.
inline std::string keys_up_to(int n, const std::string& last) {
    auto keys = split_keys(kWholeTourKeys);
    keys.resize(static_cast<std::size_t>(n - 1));
    keys.push_back(last);
    return join_keys(keys);
}

inline constexpr std::size_t kWholeTourKeyCount = key::kPrinterPrompt;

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
