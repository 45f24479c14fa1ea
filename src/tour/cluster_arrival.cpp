// From the database help to the cluster operating screen: the import log window, the world time
// strip with the sunrise and sunset times, three scenes explaining the screen and its help.
#include "console/cga_colours.hpp"
#include "console/cp437.hpp"
#include "console/screen_text.hpp"
#include "propagation/world_time.hpp"
#include "tour/framed_window.hpp"
#include "tour/scenes.hpp"
#include "tour/tour_waits.hpp"
#include "windows/quick_help.hpp"

namespace orva {
namespace {

constexpr ScreenText kImportLog[] = {
    {11, 20, " The Import log feature will update the ", kLine, kKeep},
    {12, 20, "database by importing almost ANY OTHER", kLine, kKeep},
    {13, 20, "log format that you may be using includ-", kLine, kKeep},
    {14, 20, "ing contest logs as long as they can", kLine, kKeep},
    {15, 20, "produce an ASCII text file to disk.", kLine, kKeep},
    {17, 20, "  Pressing `R' will now place us in the", kLine, Colours{colour::kYellow}},
    {18, 20, "  DX Cluster operating mode-Press `R' !", kLine, kKeep},
};

// The cluster screen's first explanation, above the help box.
constexpr ScreenText kMainOperatingScreen[] = {
    {4, 2, "This screen is where you will spend most of your time. It is the main operat-", kLine,
     kClusterExplanation},
    {5, 2, "ing screen. We will go through some of its operating features and explain some", kLine,
     kKeep},
    {6, 2, "of its commands.", kLine, kKeep},
    {7, 34, "PRESS ANY KEY", Colours{colour::kYellow}},
};

// The arrows point at the world time row.
constexpr ScreenText kWorldTimeWindow[] = {
    {4, 2, "Along the top of this screen the WORLD TIME window appears. Here you will see ", kLine,
     kKeep},
    {5, 2, "the active Gray-line time zones indicated with WHITE for daytime GRAY for     ", kLine,
     kKeep},
    {6, 2, "SUNRISE/SUNSET and BLACK for night.  Also the windows that say SUNRISE/SUNSET ", kLine,
     kKeep},
    {2, 4, glyph_text<glyph::kRightPointer>, Colours{blinking(colour::kYellow)}},
    {2, 77, glyph_text<glyph::kLeftPointer>, kKeep},
};

// The arrows point at the SUNRISE/SUNSET row.
constexpr ScreenText kSunriseSunset[] = {
    {4, 2, "will show your times upon entering the screen for the first time and then will", kLine,
     kKeep},
    {5, 2, "report the SUNRISE/SUNSET when a DX spot is reported or a bearing request is  ", kLine,
     kKeep},
    {6, 2, "made. There is also a help screen here to aid you with the commands.          ", kLine,
     kKeep},
    {1, 4, glyph_text<glyph::kRightPointer>, Colours{blinking(colour::kYellow)}},
    {1, 77, glyph_text<glyph::kLeftPointer>, kKeep},
};

// Overwritten by the cluster screen tour before any key is read.
constexpr ScreenText kReadOverTheCommands = {
    5, 2, "Read over the command descriptions then we will tour a few of these features.", kLine,
    kKeep};

}  // namespace

void run_cluster_arrival(Console& console, ProgramVariables& vars) {
    show_quick_help(console, HelpScreenOf::kDatabase, waits::kDatabaseHelp);

    console.copy_page(kDatabaseScreenPage, kShownPage);
    open_window(console, vars,
                {.foreground = colour::kWhite, .background = colour::kLightCyan, .last_row = 18});
    draw_texts(console, kImportLog);
    wait_key(console, vars, waits::kImportLog);

    // Cluster operating screen
    show_cluster_screen(console);
    console.copy_page(kShownPage, kCleanClusterScreenPage);

    draw_texts(console, kMainOperatingScreen);
    wait_key(console, vars, waits::kClusterScreen);
    set_colours(console, kClusterExplanation);
    blank_rows(console, vars, 4, 6, 2, 78);
    console.copy_page(kShownPage, kClusterScreenPage);

    draw_texts(console, kWorldTimeWindow);
    set_colours(console, kClusterExplanation);
    wait_key(console, vars, waits::kClusterWorldTime);

    console.copy_page(kClusterScreenPage, kShownPage);
    draw_texts(console, kSunriseSunset);
    set_colours(console, kClusterExplanation);
    wait_key(console, vars, waits::kClusterExplained);

    console.copy_page(kClusterScreenPage, kShownPage);
    show_quick_help(console, HelpScreenOf::kClusterSpots, waits::kClusterHelp);
    draw_text(console, kReadOverTheCommands);
    set_colours(console, kClusterExplanation);
}

void show_cluster_screen(Console& console) {
    // Shown in the SUNRISE/SUNSET boxes of the top row.
    static constexpr ScreenText kSunTimes[] = {
        {1, 14, "0634", Colours{colour::kYellow}},
        {1, 70, "1823", kLine, kKeep},
    };
    console.load_screen_image("CLUSTER.BSV");
    show_world_time(console);
    draw_texts(console, kSunTimes);
}

}  // namespace orva
