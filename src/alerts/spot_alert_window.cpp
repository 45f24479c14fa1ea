#include "alerts/spot_alert_window.hpp"

#include <array>
#include <string>

#include "console/screen_text.hpp"

namespace orva {

namespace {

constexpr int kTopRow = 12;
constexpr int kBottomRow = 19;
constexpr int kLeftColumn = 8;
constexpr int kRightColumn = 30;
constexpr std::size_t kInnerWidth = kRightColumn - kLeftColumn - 1;

constexpr int kLabelColour = 11;
constexpr int kKeyColour = 15;
constexpr int kValueColour = 14;
constexpr int kFrameBackground = 12;

constexpr std::string_view kModeAlertSetting = "SSB";

// Labels, then the key letters over their first letters, then the values that are always shown.
constexpr std::array kWindowTexts = {
    ScreenText{13, 10, "Spot alert", kLine, Colours{kLabelColour}},
    ScreenText{14, 10, "Priority alert", kLine, kKeep},
    ScreenText{15, 21, "\x18\x19", kKeep},
    ScreenText{15, 10, "Band alert", kLine, kKeep},
    ScreenText{17, 10, "Mode alert", kLine, kKeep},
    ScreenText{18, 17, "<ESC>", kLine, Colours{kKeyColour}},
    ScreenText{13, 10, "S", kLine, kKeep},
    ScreenText{14, 10, "P", kLine, kKeep},
    ScreenText{15, 10, "B", kLine, kKeep},
    ScreenText{16, 10, "D", kLine, kKeep},
    ScreenText{17, 10, "M", kLine, kKeep},
    ScreenText{13, 26, " ON", kLine, Colours{kValueColour}},
    ScreenText{14, 26, " ON", kLine, kKeep},
};

void draw_frame(Console& console) {
    const std::string rule(kInnerWidth, '\xCD');
    console.locate(kTopRow, kLeftColumn);
    console.print_text("\xC9" + rule + "\xBB");
    const std::string side_row = "\xBA" + std::string(kInnerWidth, ' ') + "\xBA";
    for (int row = kTopRow + 1; row < kBottomRow; ++row) {
        console.locate(row, kLeftColumn);
        console.print_line(side_row);
    }
    console.locate(kBottomRow, kLeftColumn);
    console.print_text("\xC8" + rule + "\xBC");
}

// A setting is cut at the right frame column, so that a long one cannot break the window open.
std::string_view inside_frame(std::string_view setting, int column) {
    return setting.substr(0, static_cast<std::size_t>(kRightColumn - column));
}

}  // namespace

void show_spot_alerts(Console& console, std::string_view band_alert_setting,
                      std::string_view dx_alert_setting) {
    console.copy_page(0, 2);
    console.set_color(kValueColour, kFrameBackground);
    draw_frame(console);
    draw_texts(console, kWindowTexts);

    constexpr int kBandColumn = 26;
    console.locate(15, kBandColumn);
    console.print_line(band_alert_setting.empty() ? std::string_view("OFF")
                                                  : inside_frame(band_alert_setting, kBandColumn));

    constexpr int kDxColumn = 19;
    const bool dx_set = !dx_alert_setting.empty();
    const std::array dx_row = {
        ScreenText{16, 10, dx_set ? "DX alert " : "DX alert", Colours{kLabelColour}},
        ScreenText{16, 10, "D", kLine, Colours{kKeyColour}},
        ScreenText{16, dx_set ? kDxColumn : 25,
                   dx_set ? inside_frame(dx_alert_setting, kDxColumn) : std::string_view("NONE"),
                   kLine, Colours{kValueColour}},
        ScreenText{17, 26, kModeAlertSetting, kKeep},
    };
    draw_texts(console, dx_row);
}

}  // namespace orva
