// The demonstration on the terminal it is started from, with the speaker on the sound device.
#include <clocale>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "console/console.hpp"
#include "console/errors.hpp"
#include "platform/terminal_platform.hpp"
#include "tour/program_variables.hpp"
#include "tour/tour.hpp"

#ifndef ORVA_VERSION
#define ORVA_VERSION "unknown"
#endif

namespace {

constexpr const char* kUsage =
    "usage: orvademo [--help | --version]\n"
    "\n"
    "Runs the guided demonstration of ORVANE, the DX database and packet-cluster program, in\n"
    "this terminal (at least 80 x 25). Start it in the directory that holds its screen images.\n"
    "Any key steps on, ESC ends the demonstration.\n";

constexpr int kEnded = 0;
constexpr int kFatal = 1;
constexpr int kUsageError = 2;

struct Outcome {
    int status = kEnded;
    std::string message;  // printed once the terminal is given back
};

// Everything that holds the terminal lives in here, so it is given back before main goes on.
Outcome run_demonstration() {
    try {
        orva::TerminalPlatform platform;
        orva::Console console(platform, ".");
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
    if (argc > 1) {
        const std::string option = argv[1];
        if (argc == 2 && option == "--help") {
            std::cout << kUsage;
            return kEnded;
        }
        if (argc == 2 && option == "--version") {
            std::cout << "orvademo " << ORVA_VERSION << "\n";
            return kEnded;
        }
        std::cerr << "orvademo: takes no arguments but --help or --version\n" << kUsage;
        return kUsageError;
    }
    std::setlocale(LC_ALL, "");
    const Outcome outcome = run_demonstration();
    if (!outcome.message.empty()) std::cerr << outcome.message << "\n";
    return outcome.status;
}
