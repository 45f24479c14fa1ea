// The demonstration on the terminal it is started from, with the speaker on the sound device.
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "console/errors.hpp"
#include "platform/terminal_platform.hpp"
#include "viewer/terminal_front_end.hpp"
#include "viewer/viewer.hpp"

#ifndef ORVA_VERSION
#define ORVA_VERSION "unknown"
#endif

namespace {

constexpr const char* kUsage =
    "usage: orvademo [--auto [SECONDS] [--loop]] [--mute] [--help | --version]\n"
    "\n"
    "Runs the guided demonstration of ORVANE, the DX database and packet-cluster program, in\n"
    "this terminal (at least 80 x 25). Start it in the directory that holds its screen images.\n"
    "Any key steps on, ESC ends the demonstration, BKSP steps back one pause, F12 lists the\n"
    "chapters, F9 turns the sound off and on.\n"
    "\n"
    "  --auto [SECONDS]  moves on by itself after SECONDS (default 6) without a key\n"
    "  --loop            with --auto: starts again from the title after the closing\n"
    "  --mute            starts with the sound off\n";

constexpr int kEnded = 0;
constexpr int kFatal = 1;
constexpr int kUsageError = 2;
constexpr double kDefaultAutoSeconds = 6;

struct Outcome {
    int status = kEnded;
    std::string message;  // printed once the terminal is given back
    std::string sound_problem;
    std::string print_notice;
};

// Everything that holds the terminal lives in here, so it is given back before main goes on.
Outcome run_demonstration(const orva::ViewerOptions& options) {
    Outcome outcome;
    try {
        orva::TerminalPlatform platform(
            orva::TerminalOptions{STDIN_FILENO, STDOUT_FILENO, true, options.muted});
        outcome.sound_problem = platform.sound_problem();
        orva::TerminalFrontEnd front_end(platform);
        orva::Viewer viewer(front_end, options);
        try {
            viewer.run();
        } catch (...) {
            outcome.print_notice = platform.print_notice();
            throw;
        }
        outcome.print_notice = platform.print_notice();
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

// Parses the command line; nullopt after a message on stderr, or after --help or --version
// (with `exit_status` set).
std::optional<orva::ViewerOptions> parse_options(int argc, char** argv, int& exit_status) {
    orva::ViewerOptions options;
    bool loop = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "--version") {
            if (option == "--help") std::cout << kUsage;
            if (option == "--version") std::cout << "orvademo " << ORVA_VERSION << "\n";
            exit_status = kEnded;
            return std::nullopt;
        }
        if (option == "--mute") {
            options.muted = true;
        } else if (option == "--loop") {
            loop = true;
        } else if (option == "--auto") {
            double seconds = kDefaultAutoSeconds;
            if (i + 1 < argc && argv[i + 1][0] != '-') {
                char* end = nullptr;
                seconds = std::strtod(argv[i + 1], &end);
                if (end == argv[i + 1] || *end != '\0' || !std::isfinite(seconds) || seconds < 0 ||
                    seconds > 3600) {
                    std::cerr << "orvademo: --auto takes a number of seconds from 0 to 3600, not \""
                              << argv[i + 1] << "\"\n";
                    exit_status = kUsageError;
                    return std::nullopt;
                }
                ++i;
            }
            options.auto_delay = std::llround(seconds * 1e6);
        } else {
            std::cerr << "orvademo: unknown option " << option << "\n" << kUsage;
            exit_status = kUsageError;
            return std::nullopt;
        }
    }
    if (loop && !options.auto_delay) {
        std::cerr << "orvademo: --loop needs --auto\n";
        exit_status = kUsageError;
        return std::nullopt;
    }
    options.loop = loop;
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    int exit_status = kEnded;
    const auto options = parse_options(argc, argv, exit_status);
    if (!options) return exit_status;
    std::setlocale(LC_ALL, "");
    const Outcome outcome = run_demonstration(*options);
    if (!outcome.sound_problem.empty())
        std::cerr << "orvademo: no sound device (" << outcome.sound_problem << ")\n";
    if (!outcome.print_notice.empty()) std::cerr << "orvademo: " << outcome.print_notice << "\n";
    if (!outcome.message.empty()) std::cerr << outcome.message << "\n";
    return outcome.status;
}
