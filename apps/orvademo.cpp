// The demonstration on the terminal it is started from, with the speaker on the sound device.
#include <clocale>
#include <cmath>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "command_line.hpp"
#include "console/errors.hpp"
#include "console/printable_text.hpp"
#include "data_folders.hpp"
#include "platform/terminal_platform.hpp"
#include "viewer/terminal_front_end.hpp"
#include "viewer/viewer.hpp"

namespace {

constexpr const char* kSynopsis = "orvademo [--dir DIR] [--auto [SECONDS] [--loop]] [--mute]";
constexpr const char* kDescription =
    "Runs the guided demonstration of ORVANE, the DX database and packet-cluster\n"
    "program, in this terminal (at least 80 x 25), with its sound. Any key steps on,\n"
    "ESC ends the demonstration, BKSP steps back one pause, F12 lists the chapters to\n"
    "jump to, F9 turns the sound off and on.";
constexpr double kDefaultAutoSeconds = 6;
constexpr double kLongestAutoSeconds = 3600;

struct Options {
    std::optional<std::filesystem::path> data_directory;
    std::vector<double> auto_seconds;  // none given: the default
    bool loop = false;
    bool muted = false;
};

void add_options(CLI::App& app, Options& options) {
    orva::set_up_command_line(app, kSynopsis);
    app.description(kDescription);
    app.add_option("--dir", options.data_directory,
                   "Directory of the screen images, the log book and the order form (default: "
                   "the current one when it holds the images, else the installed ones)")
        ->check(CLI::ExistingDirectory.description(""))
        ->type_name("DIR");
    auto* automatic =
        app.add_option("--auto", options.auto_seconds,
                       "Moves on by itself where no key comes within SECONDS (default 6)")
            ->expected(0, 1)
            ->type_name("[SECONDS]")
            ->check(orva::seconds_between(0, kLongestAutoSeconds));
    app.add_flag("--loop", options.loop,
                 "With --auto: starts again from the title after the closing")
        ->needs(automatic);
    app.add_flag("--mute", options.muted, "Starts with the sound off");
}

orva::ViewerOptions viewer_options(const Options& options, bool automatic) {
    orva::ViewerOptions viewer;
    if (automatic) {
        const double seconds =
            options.auto_seconds.empty() ? kDefaultAutoSeconds : options.auto_seconds.front();
        viewer.auto_delay = std::llround(seconds * 1e6);
    }
    viewer.loop = options.loop;
    viewer.muted = options.muted;
    return viewer;
}

constexpr int kEnded = 0;
constexpr int kFatal = 1;

struct Outcome {
    int status = kEnded;
    // Printed once the terminal is given back.
    std::string message;
    std::string sound_problem;
    std::string print_notice;
    std::string file_problem;
};

// Everything that holds the terminal lives in here, so it is given back before main goes on.
Outcome run_demonstration(const std::optional<std::filesystem::path>& data_directory,
                          orva::ViewerOptions options) {
    Outcome outcome;
    try {
        options.files = orva::find_file_folders(data_directory);
        orva::TerminalOptions terminal;
        terminal.files = options.files;
        terminal.muted = options.muted;
        orva::TerminalPlatform platform(terminal);
        outcome.sound_problem = platform.sound_problem();
        orva::TerminalFrontEnd front_end(platform);
        orva::Viewer viewer(front_end, options);
        try {
            viewer.run();
        } catch (...) {
            outcome.print_notice = platform.print_notice();
            outcome.file_problem = platform.file_problem();
            throw;
        }
        outcome.print_notice = platform.print_notice();
        outcome.file_problem = platform.file_problem();
    } catch (const orva::Interrupted& interrupted) {
        outcome.status = 128 + interrupted.signal_number;
    } catch (const orva::FatalError& fatal) {
        outcome.status = kFatal;
        outcome.message = fatal.what();
    } catch (const std::exception& failure) {
        outcome.status = kFatal;
        outcome.message = failure.what();
    }
    return outcome;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"", "orvademo"};
    Options options;
    add_options(app, options);
    if (const auto stop = orva::parse_command_line(app, argc, argv)) return *stop;
    // CLI11 takes an empty value as none given, which would be the default.
    for (const std::string& given : app["--auto"]->results())
        if (given.empty())
            return orva::usage_error(app, "--auto: takes 0 to 3600 seconds, not \"\"");
    std::setlocale(LC_ALL, "");
    const Outcome outcome =
        run_demonstration(options.data_directory, viewer_options(options, app.count("--auto") > 0));
    // After the terminal is back, so that these stay readable.
    // No sound was asked for with --mute, so its absence is no news.
    if (!outcome.sound_problem.empty() && !options.muted)
        std::cerr << "orvademo: no sound device (" << orva::printable_text(outcome.sound_problem)
                  << ")\n";
    if (!outcome.file_problem.empty())
        std::cerr << "orvademo: " << orva::printable_text(outcome.file_problem) << "\n";
    if (!outcome.print_notice.empty())
        std::cerr << "orvademo: " << orva::printable_text(outcome.print_notice) << "\n";
    if (!outcome.message.empty())
        std::cerr << "orvademo: " << orva::printable_text(outcome.message) << "\n";
    return outcome.status;
}
