/*
 * Recognises a PRINT command line, looks up its file and words the spooler's outcome for the
 * viewer. Parsing and lookup can each end the job with a notice, so `spool` is called only for a
 * file that was found.
 */
#include "platform/printing/print_spooler.hpp"

#include <cstring>
#include <sstream>

#include "console/file_lookup.hpp"
#include "console/letter_case.hpp"

namespace orva {

std::optional<std::string> print_command_file(std::string_view command_line) {
    std::istringstream words{std::string(command_line)};
    std::string verb, name, extra;
    // Words split at white space, so "PRINT a b" has one too many and "PRINT" alone one too few:
    // both give nullopt.
    if (!(words >> verb >> name) || (words >> extra)) return std::nullopt;
    if (!same_ignoring_case(verb, "PRINT")) return std::nullopt;
    return name;
}

std::string run_print_command(std::string_view command_line, const FileFolders& folders,
                              const Spooler& spool) {
    const auto name = print_command_file(command_line);
    if (!name) return "The command \"" + std::string(command_line) + "\" is not available here.";
    const auto file = find_file_in(folders, *name);
    if (!file) return "Nothing printed: there is no file " + *name + ".";
    const SpoolOutcome outcome = spool(*file);
    switch (outcome.result) {
        case SpoolResult::kQueued:
            return {};
        case SpoolResult::kNoSpooler:
            return "Nothing printed: this system has no print spooler (lp).";
        // Silent as well, so an empty return alone does not prove that the file was queued.
        case SpoolResult::kInterrupted:
            return {};
        case SpoolResult::kNoPrinting:
            return "Nothing printed: printing is not available in the Windows programs.";
        case SpoolResult::kNotStarted:
            return "Nothing printed: could not start the print spooler (lp): " +
                   std::string(std::strerror(outcome.start_error)) + ".";
        // On POSIX, spool_file reports a spooler ended by a signal as 128 plus its number: SIGKILL
        // (9) shows as 137.
        case SpoolResult::kRefused:
            return "Nothing printed: the print spooler (lp) ended with status " +
                   std::to_string(outcome.exit_status) + ".";
    }
    return {};
}

}  // namespace orva
