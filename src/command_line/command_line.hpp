#pragma once

// Every program's command line, read the same way: -h/--help, --version, and a bad argument
// named on one line of stderr with exit status 2; and the frame of every program's main().

#include <CLI/CLI.hpp>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/message_catalogue.hpp"
#include "console/pixel_shape.hpp"

namespace orva {

inline constexpr int kUsageErrorStatus = 2;
inline constexpr int kFailureStatus = 1;

// A mistake in the arguments found once they are read (a value the options' checks cannot judge).
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The frame of a program's main(): an `app` named `name`, its options added by `add_options` and
// read from the arguments (help, version and bad arguments answered as parse_command_line does),
// then `run`, whose result is the exit status. A UsageError out of `run` is said as usage_error
// says it; any other exception (std::exception) as "NAME: MESSAGE" on stderr, control characters
// escaped, with the failure status.
int run_program(int argc, const char* const* argv, const std::string& name,
                const std::function<void(CLI::App&)>& add_options,
                const std::function<int(CLI::App&)>& run);

// The catalogue of the language the program was started in (--lang, else the environment), which
// run_program gives `app` before its options are added; English for an app it did not start.
const MessageCatalogue& words_of(const CLI::App& app);

// A paragraph of the help (a description, a footer) in the program's language: the English as it
// is written, a translation wrapped to 80 columns (blank lines between paragraphs kept).
std::string help_paragraph(const CLI::App& app, std::string_view english);

// Gives `app` -h/--help, --version, --lang and a help text that opens with `synopsis` (one usage a
// line, without the word "Usage").
void set_up_command_line(CLI::App& app, const std::string& synopsis);

// A help text opening with `synopsis`, for a subcommand.
void set_synopsis(CLI::App& app, const std::string& synopsis);

// Parses the arguments. When the program is to stop at once (help or version asked for, or a bad
// argument) it has printed what it had to say and the exit status is returned.
std::optional<int> parse_command_line(CLI::App& app, int argc, const char* const* argv);

// A check of an option's value: a finite number of seconds from `least` to `most`, written in
// plain decimals ("nan", "inf" and an empty value are refused).
CLI::Validator seconds_between(double least, double most,
                               const MessageCatalogue& words = english_catalogue());

// Prints "PROGRAM: MESSAGE (see --help)" on stderr, control characters of the message escaped,
// and returns the usage error status.
int usage_error(const CLI::App& app, const std::string& message);

// --aspect SHAPE: "exact" (the PC's pixels square, the default) or "4:3" (the monitor's shape),
// with `what` saying where it applies.
CLI::Option* add_aspect_option(CLI::App& app, PixelShape& shape, const std::string& what);

}  // namespace orva
