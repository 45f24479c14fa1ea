// The demonstration on the terminal it is started from, with the speaker on the sound device.
#include <clocale>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "command_line.hpp"
#include "console/console.hpp"
#include "console/errors.hpp"
#include "console/printable_text.hpp"
#include "data_folders.hpp"
#include "platform/terminal_platform.hpp"
#include "tour/program_variables.hpp"
#include "tour/tour.hpp"

namespace {

constexpr const char* kSynopsis = "orvademo [--dir DIR]";
constexpr const char* kDescription =
    "Runs the guided demonstration of ORVANE, the DX database and packet-cluster program, in\n"
    "this terminal (at least 80 x 25), with its sound. Any key steps on, ESC ends the\n"
    "demonstration.";

struct Options {
    std::optional<std::filesystem::path> data_directory;
};

void add_options(CLI::App& app, Options& options) {
    orva::set_up_command_line(app, kSynopsis);
    app.description(kDescription);
    app.add_option("--dir", options.data_directory,
                   "Directory of the screen images, the log book and the order form (default: "
                   "the current one when it holds the images, else the installed ones)")
        ->check(CLI::ExistingDirectory.description(""))
        ->type_name("DIR");
}

constexpr int kEnded = 0;
constexpr int kFatal = 1;

struct Outcome {
    int status = kEnded;
    std::string message;  // printed once the terminal is given back
};

// Everything that holds the terminal lives in here, so it is given back before main goes on.
Outcome run_demonstration(const Options& options) {
    try {
        const orva::FileFolders folders = orva::find_file_folders(options.data_directory);
        orva::TerminalPlatform platform(orva::TerminalOptions{.files = folders});
        orva::Console console(platform, folders);
        orva::ProgramVariables vars;
        try {
            orva::run_tour(console, vars);
        } catch (const orva::ProgramEnd&) {
        }
        console.present();
        return {};
    } catch (const orva::Interrupted& interrupted) {
        return {128 + interrupted.signal_number, {}};
    } catch (const orva::FatalError& fatal) {
        return {kFatal, fatal.what()};
    } catch (const std::exception& failure) {
        return {kFatal, failure.what()};
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"", "orvademo"};
    Options options;
    add_options(app, options);
    if (const auto stop = orva::parse_command_line(app, argc, argv)) return *stop;
    std::setlocale(LC_ALL, "");
    const Outcome outcome = run_demonstration(options);
    if (!outcome.message.empty()) std::cerr << orva::printable_text(outcome.message) << "\n";
    return outcome.status;
}
