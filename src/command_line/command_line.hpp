#pragma once

// Every program's command line, read the same way: -h/--help, --version, and a bad argument
// named on one line of stderr with exit status 2.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "console/pixel_shape.hpp"

namespace orva {

inline constexpr int kUsageErrorStatus = 2;

// Gives `app` -h/--help, --version and a help text that opens with `synopsis` (one usage a line,
// without the word "Usage").
void set_up_command_line(CLI::App& app, const std::string& synopsis);

// A help text opening with `synopsis`, for a subcommand.
void set_synopsis(CLI::App& app, const std::string& synopsis);

// Parses the arguments. When the program is to stop at once (help or version asked for, or a bad
// argument) it has printed what it had to say and the exit status is returned.
std::optional<int> parse_command_line(CLI::App& app, int argc, const char* const* argv);

// A check of an option's value: a finite number of seconds from `least` to `most`, written in
// plain decimals ("nan", "inf" and an empty value are refused).
CLI::Validator seconds_between(double least, double most);

// Prints "PROGRAM: MESSAGE (see --help)" on stderr, control characters of the message escaped,
// and returns the usage error status.
int usage_error(const CLI::App& app, const std::string& message);

// --aspect SHAPE: "exact" (the PC's pixels square, the default) or "4:3" (the monitor's shape),
// with `what` saying where it applies.
CLI::Option* add_aspect_option(CLI::App& app, PixelShape& shape, const std::string& what);

}  // namespace orva
