// Runs the demonstration on the headless platform: scripted keys, a virtual clock, and every
// screen, tone and command written to a directory.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/clock_text.hpp"
#include "console/console.hpp"
#include "console/errors.hpp"
#include "platform/headless_output.hpp"
#include "platform/headless_platform.hpp"
#include "tour/program_variables.hpp"
#include "tour/tour.hpp"

namespace {

constexpr const char* kUsage =
    "usage: orvademo-replay --keys KEYS --out DIR [--clock \"YYYY-MM-DD HH:MM:SS\"] [--dir "
    "RUNDIR]\n";
constexpr int kEndedByItself = 0;
constexpr int kFatal = 1;
constexpr int kUsageError = 2;
constexpr int kKeysRanOut = 3;

struct Options {
    std::string keys;
    std::filesystem::path out;
    std::string clock = "1991-10-01 14:30:00";
    std::filesystem::path run_directory = ".";
};

// Parses the command line; returns nullopt after printing a one-line message.
std::optional<Options> parse_options(int argc, char** argv) {
    Options options;
    bool have_keys = false, have_out = false, have_clock = false, have_dir = false;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--help") {
            std::cout << kUsage;
            std::exit(0);
        }
        bool* seen = name == "--keys"    ? &have_keys
                     : name == "--out"   ? &have_out
                     : name == "--clock" ? &have_clock
                     : name == "--dir"   ? &have_dir
                                         : nullptr;
        if (!seen) {
            std::cerr << "orvademo-replay: unknown option " << name << "\n";
            return std::nullopt;
        }
        if (*seen || i + 1 >= argc) {
            std::cerr << "orvademo-replay: " << name << (*seen ? " given twice" : " needs a value")
                      << "\n";
            return std::nullopt;
        }
        *seen = true;
        const std::string value = argv[++i];
        if (name == "--keys") options.keys = value;
        if (name == "--out") options.out = value;
        if (name == "--clock") options.clock = value;
        if (name == "--dir") options.run_directory = value;
    }
    if (!have_keys || !have_out) {
        std::cerr << "orvademo-replay: --keys and --out are required\n";
        return std::nullopt;
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = parse_options(argc, argv);
    if (!options) {
        std::cerr << kUsage;
        return kUsageError;
    }
    orva::Micros clock_start = 0;
    if (!orva::parse_utc_text(options->clock, clock_start)) {
        std::cerr << "orvademo-replay: --clock wants \"YYYY-MM-DD HH:MM:SS\", not \""
                  << options->clock << "\"\n";
        return kUsageError;
    }
    std::vector<orva::ScriptedKey> keys;
    try {
        keys = orva::parse_key_script(options->keys);
    } catch (const std::invalid_argument& error) {
        std::cerr << "orvademo-replay: --keys: " << error.what() << "\n";
        return kUsageError;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(options->run_directory, error)) {
        std::cerr << "orvademo-replay: --dir " << options->run_directory.string()
                  << " is not a directory\n";
        return kUsageError;
    }
    std::filesystem::create_directories(options->out, error);
    if (!std::filesystem::is_directory(options->out, error)) {
        std::cerr << "orvademo-replay: cannot create " << options->out.string() << "\n";
        return kUsageError;
    }

    orva::HeadlessPlatform platform(clock_start, std::move(keys));
    orva::Console console(platform, options->run_directory);
    orva::ProgramVariables vars;
    int status = kEndedByItself;
    std::string fatal_message;
    try {
        orva::run_tour(console, vars);
    } catch (const orva::ProgramEnd&) {
        status = kEndedByItself;
    } catch (const orva::KeysExhausted&) {
        status = kKeysRanOut;
    } catch (const orva::FatalError& fatal) {
        status = kFatal;
        fatal_message = fatal.what();
    }
    try {
        orva::write_headless_output(options->out, platform, console.page(0));
    } catch (const std::exception& failure) {
        std::cerr << "orvademo-replay: " << failure.what() << "\n";
        return kFatal;
    }
    if (status == kFatal) std::cerr << fatal_message << "\n";
    return status;
}
