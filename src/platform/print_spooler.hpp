#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/file_lookup.hpp"

namespace orva {

// The file name of a command line "PRINT file" (the word PRINT in any case, one file name), or
// nullopt for any other command line.
std::optional<std::string> print_command_file(std::string_view command_line);

enum class SpoolResult { kQueued, kNoSpooler, kRefused };

struct SpoolOutcome {
    SpoolResult result = SpoolResult::kQueued;
    int exit_status = 0;  // the spooler's, when it refused the job
};

// Hands `file` to the host's print spooler (lp), without a shell, and waits for it. The spooler
// reads nothing from the terminal and runs with no signal blocked.
SpoolOutcome spool_file(const std::filesystem::path& file);

using Spooler = std::function<SpoolOutcome(const std::filesystem::path&)>;

// Carries out a command line of the program's own. Only "PRINT file" is known: the file, found
// in `folders` regardless of letter case, goes to `spool`. Returns the one-line notice for the
// viewer when nothing went to the printer, or the empty text.
std::string run_print_command(std::string_view command_line, const FileFolders& folders,
                              const Spooler& spool);

}  // namespace orva
