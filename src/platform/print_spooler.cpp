/*
 * Carries out a PRINT command line in three steps: split it into words, find the named file in the
 * folders, and pass it to a spooler callback. spool_file fits that callback and runs lp as a child
 * process. Its SpoolOutcome comes back to run_print_command, which turns every failure into a
 * notice and success into empty text.
 */
#include "platform/print_spooler.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <sstream>
#include <vector>

#include "console/file_lookup.hpp"
#include "console/letter_case.hpp"

extern char** environ;

namespace orva {

namespace {

constexpr const char* kSpooler = "lp";

// Releases what posix_spawn needs on every way out.
class SpawnSetup {
  public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions_);
        posix_spawnattr_init(&attributes_);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }
    // A copy would destroy the same spawn objects a second time.
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

}  // namespace

std::optional<std::string> print_command_file(std::string_view command_line) {
    std::istringstream words{std::string(command_line)};
    std::string verb, name, extra;
    // Reading a third word must fail, so "PRINT a.txt b.txt" is turned down. Words split at blanks
    // and quotes have no effect, so a name containing a blank cannot be given.
    if (!(words >> verb >> name) || (words >> extra)) return std::nullopt;
    if (!same_ignoring_case(verb, "PRINT")) return std::nullopt;
    return name;
}

SpoolOutcome spool_file(const std::filesystem::path& file) {
    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&setup.attributes_, &none);
    // The empty mask set above takes effect only with this flag; otherwise the child inherits the
    // caller's blocked signals.
    posix_spawnattr_setflags(&setup.attributes_, POSIX_SPAWN_SETSIGMASK);

    // The "--" ends lp's options, so a file name starting with a dash is still read as a name.
    // These strings must outlive the spawn call, since the argument array only points into them.
    std::string program = kSpooler, separator = "--", path = file.string();
    std::vector<char*> arguments = {program.data(), separator.data(), path.data(), nullptr};
    pid_t child = 0;
    // The error comes back as the return value, not through errno.
    const int error = posix_spawnp(&child, kSpooler, &setup.actions_, &setup.attributes_,
                                   arguments.data(), environ);
    if (error == ENOENT) return {SpoolResult::kNoSpooler, 0};
    if (error != 0) return {SpoolResult::kRefused, 127};
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        // A signal handler may interrupt the wait, which is then repeated so that the child is
        // still reaped.
        if (errno != EINTR) return {SpoolResult::kRefused, 127};
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {SpoolResult::kQueued, 0};
    // Follows the shell's convention: exit code 1 stays 1, while death by signal 15 gives 143.
    return {SpoolResult::kRefused,
            WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
}

std::string run_print_command(std::string_view command_line, const FileFolders& folders,
                              const Spooler& spool) {
    const auto name = print_command_file(command_line);
    if (!name) return "The command \"" + std::string(command_line) + "\" is not available here.";
    const auto file = find_file_in(folders, *name);
    if (!file) return "Nothing printed: there is no file " + *name + ".";
    // An empty std::function would throw std::bad_function_call here, but only once a file has
    // been found.
    const SpoolOutcome outcome = spool(*file);
    switch (outcome.result) {
        case SpoolResult::kQueued:
            return {};
        case SpoolResult::kNoSpooler:
            return "Nothing printed: this system has no print spooler (lp).";
        case SpoolResult::kRefused:
            return "Nothing printed: the print spooler (lp) ended with status " +
                   std::to_string(outcome.exit_status) + ".";
    }
    return {};
}

}  // namespace orva
