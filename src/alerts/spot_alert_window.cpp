/*
 * Draws the spot alert window over the shown page, after copying that page aside. The text goes on
 * in two passes: a constant table for what never varies, then a table built on each call from the
 * two settings, where an empty setting shows as OFF or NONE.
 */
#include "alerts/spot_alert_window.hpp"

#include "console/box_drawing.hpp"
#include "console/cga_colours.hpp"
#include "console/cp437.hpp"
#include "console/display_pages.hpp"
#include "console/screen_text.hpp"

namespace orva {

namespace {

// The double box on rows 12..19, columns 8..30.
constexpr Box kFrame = {12, 8, 19, 30};

constexpr int kLabelColour = colour::kLightCyan;
constexpr int kKeyColour = colour::kWhite;
constexpr int kValueColour = colour::kYellow;
constexpr int kFrameBackground = colour::kLightRed;

constexpr std::string_view kModeAlertSetting = "SSB";

// Labels, then the key letters over their first letters, then the values that are always shown.
constexpr ScreenText kWindowTexts[] = {
    {13, 10, "Spot alert", kLine, Colours{kLabelColour}},
    {14, 10, "Priority alert", kLine, kKeep},
    {15, 21, glyph_text<glyph::kUpArrow, glyph::kDownArrow>, kKeep},
    {15, 10, "Band alert", kLine, kKeep},
    {17, 10, "Mode alert", kLine, kKeep},
    {18, 17, "<ESC>", kLine, Colours{kKeyColour}},
    {13, 10, "S", kLine, kKeep},
    {14, 10, "P", kLine, kKeep},
    {15, 10, "B", kLine, kKeep},
    {16, 10, "D", kLine, kKeep},
    {17, 10, "M", kLine, kKeep},
    {13, 26, " ON", kLine, Colours{kValueColour}},
    {14, 26, " ON", kLine, kKeep},
};

// A setting is cut at the right frame column, so that a long one cannot break the window open.
std::string_view inside_frame(std::string_view setting, int column) {
    // The frame column itself is left alone: from column 26 at most 30 - 26 = 4 characters remain
    // (26..29), from column 19 at most 11. The column must not pass 30, or the negative difference
    // becomes a huge length and nothing is cut.
    return setting.substr(0, static_cast<std::size_t>(kFrame.right_column - column));
}

}  // namespace

void show_spot_alerts(Console& console, std::string_view band_alert_setting,
                      std::string_view dx_alert_setting) {
    // Must come before any drawing, so that the copy holds the screen without the window.
    console.copy_page(kShownPage, kReturnScreenPage);
    console.set_color(kValueColour, kFrameBackground);
    draw_box(console, kFrame, BoxStyle::kDouble);
    draw_texts(console, kWindowTexts);

    constexpr int kBandColumn = 26;
    constexpr int kDxColumn = 19;
    const bool dx_set = !dx_alert_setting.empty();
    // Order matters: the label is drawn whole, then its D again in the key colour. With a setting,
    // the label and its trailing space fill columns 10..18 and the value starts at 19.
    const ScreenText settings[] = {
        {15, kBandColumn,
         band_alert_setting.empty() ? std::string_view("OFF")
                                    : inside_frame(band_alert_setting, kBandColumn),
         kLine, kKeep},
        {16, 10, dx_set ? "DX alert " : "DX alert", Colours{kLabelColour}},
        {16, 10, "D", kLine, Colours{kKeyColour}},
        {16, dx_set ? kDxColumn : 25,
         dx_set ? inside_frame(dx_alert_setting, kDxColumn) : std::string_view("NONE"), kLine,
         Colours{kValueColour}},
        {17, 26, kModeAlertSetting, kKeep},
    };
    draw_texts(console, settings);
}

}  // namespace orva
