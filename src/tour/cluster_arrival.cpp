// From the database help to the cluster operating screen: the import log window, the world time
// strip with the sunrise and sunset times, three scenes explaining the screen and its help.
#include "console/screen_text.hpp"
#include "propagation/world_time.hpp"
#include "tour/framed_window.hpp"
#include "tour/scenes.hpp"
#include "windows/quick_help.hpp"

namespace orva {
namespace {

constexpr auto L = How::kLine;
constexpr auto I = How::kInline;
constexpr int K = kKeepColour;

constexpr double kDatabaseHelp = 1;
constexpr double kClusterSpotHelp = 2;

constexpr ScreenText kImportLog[] = {
    {11, 20, K, K, L, " The Import log feature will update the "},
    {12, 20, K, K, L, "database by importing almost ANY OTHER"},
    {13, 20, K, K, L, "log format that you may be using includ-"},
    {14, 20, K, K, L, "ing contest logs as long as they can"},
    {15, 20, K, K, L, "produce an ASCII text file to disk."},
    {17, 20, 14, K, L, "  Pressing `R' will now place us in the"},
    {18, 20, K, K, L, "  DX Cluster operating mode-Press `R' !"},
};

// Shown in the SUNRISE/SUNSET boxes of the top row.
constexpr ScreenText kMainOperatingScreen[] = {
    {4, 2, 11, K, L,
     "This screen is where you will spend most of your time. It is the main operat-"},
    {5, 2, K, K, L,
     "ing screen. We will go through some of its operating features and explain some"},
    {6, 2, K, K, L, "of its commands."},
    {7, 34, 14, K, I, "PRESS ANY KEY"},
};

// The arrows point at the world time row.
constexpr ScreenText kWorldTimeWindow[] = {
    {4, 2, K, K, L,
     "Along the top of this screen the WORLD TIME window appears. Here you will see "},
    {5, 2, K, K, L,
     "the active Gray-line time zones indicated with WHITE for daytime GRAY for     "},
    {6, 2, K, K, L,
     "SUNRISE/SUNSET and BLACK for night.  Also the windows that say SUNRISE/SUNSET "},
    {2, 4, 30, K, I, "\x10"},
    {2, 77, K, K, I, "\x11"},
};

// The arrows point at the SUNRISE/SUNSET row.
constexpr ScreenText kSunriseSunset[] = {
    {4, 2, K, K, L,
     "will show your times upon entering the screen for the first time and then will"},
    {5, 2, K, K, L,
     "report the SUNRISE/SUNSET when a DX spot is reported or a bearing request is  "},
    {6, 2, K, K, L,
     "made. There is also a help screen here to aid you with the commands.          "},
    {1, 4, 30, K, I, "\x10"},
    {1, 77, K, K, I, "\x11"},
};

}  // namespace

void run_cluster_arrival(Console& console, ProgramVariables& vars) {
    vars.call_result = show_quick_help(console, kDatabaseHelp);

    console.copy_page(2, 0);
    open_window(console, vars, 15, 11, 18);
    draw_texts(console, kImportLog);
    wait_key(console, vars);

    // Cluster operating screen
    show_cluster_screen(console, vars);
    console.copy_page(0, 1);

    draw_texts(console, kMainOperatingScreen);
    wait_key(console, vars);
    console.set_color(11);
    blank_rows(console, vars, 4, 6, 2, 78);
    console.copy_page(0, 2);

    draw_texts(console, kWorldTimeWindow);
    console.set_color(11);
    wait_key(console, vars);

    console.copy_page(2, 0);
    draw_texts(console, kSunriseSunset);
    console.set_color(11);
    wait_key(console, vars);

    console.copy_page(2, 0);
    vars.call_result = show_quick_help(console, kClusterSpotHelp);
    // Overwritten by the cluster screen tour before any key is read.
    console.locate(5, 2);
    console.print_line(
        "Read over the command descriptions then we will tour a few of these features.");
    console.set_color(11, 0);
}

void show_cluster_screen(Console& console, ProgramVariables& vars) {
    static constexpr ScreenText kSunTimes[] = {
        {1, 14, 14, kKeepColour, How::kInline, "0634"},
        {1, 70, kKeepColour, kKeepColour, How::kLine, "1823"},
    };
    console.load_screen_image("CLUSTER.BSV");
    vars.call_result = show_world_time(console);
    draw_texts(console, kSunTimes);
}

}  // namespace orva
