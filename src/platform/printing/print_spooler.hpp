#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/file_lookup.hpp"
#include "console/platform.hpp"

namespace orva {

// The file name of a command line "PRINT file" (the word PRINT in any case, one file name), or
// nullopt for any other command line.
std::optional<std::string> print_command_file(std::string_view command_line);

// kNoPrinting: the system has no way for the program to print (Windows, for now).
enum class SpoolResult { kQueued, kNoSpooler, kNotStarted, kRefused, kInterrupted, kNoPrinting };

struct SpoolOutcome {
    SpoolResult result = SpoolResult::kQueued;
    int exit_status = 0;    // the spooler's, when it refused the job
    int signal_number = 0;  // the signal that ended the wait, when interrupted
    int start_error = 0;    // errno of the spawn, when the spooler could not be started
};

// What the wait for the spooler keeps an eye on besides it, so that it needs no front end's own
// signal handling: when `fd` turns readable, `take_signal` says whether a signal has come that
// ends the program (the terminal's signal descriptor; a front end without one watches nothing).
struct SpoolWatch {
    int fd = -1;
    std::function<std::optional<int>()> take_signal;
    // How long the spooler has to end after the signal is passed on, before it is killed.
    Micros grace = 2'000'000;
};

// Hands `file` to the host's print spooler (lp), without a shell, and waits for it (on Windows:
// kNoPrinting). The spooler
// runs in a process group of its own, reads nothing from the terminal and runs with no signal
// blocked. A signal taken meanwhile is passed on to the spooler's group, which is killed when it
// has not ended within the grace time; the outcome is then kInterrupted with that signal.
SpoolOutcome spool_file(const std::filesystem::path& file, const SpoolWatch& watch = {});

// How a front end hands a file to the spooler: spool_file itself, or wrapped in what the front
// end must do around the job (the terminal gives itself back to the shell while lp runs, watches
// its signals meanwhile and draws its screen again after).
using Spooler = std::function<SpoolOutcome(const std::filesystem::path&)>;

// Carries out a command line of the program's own. Only "PRINT file" is known: the file, found
// in `folders` regardless of letter case, goes to `spool`. Returns the one-line notice for the
// viewer when nothing went to the printer, or the empty text.
std::string run_print_command(std::string_view command_line, const FileFolders& folders,
                              const Spooler& spool);

}  // namespace orva
