#include "platform/printing/print_spooler.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "console/file_lookup.hpp"
#include "console/regular_file.hpp"
#include "platform/host_clock.hpp"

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
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

// The spooler's process, watched through a process descriptor where the kernel has them (else
// looked at every few milliseconds).
class ChildWait {
  public:
    explicit ChildWait(pid_t child)
        : child_(child), pidfd_(static_cast<int>(syscall(SYS_pidfd_open, child, 0))) {}
    ~ChildWait() {
        if (!reaped_) {
            kill_group();
            reap();
        }
    }
    ChildWait(const ChildWait&) = delete;
    ChildWait& operator=(const ChildWait&) = delete;

    // Whether the child has ended; it stays uncollected, so its process group stays its own.
    bool ended() {
        siginfo_t info{};
        return waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == child_;
    }

    // Sleeps until the child may have ended, `fd` has input or `timeout` (negative: none) has
    // passed; true when `fd` has input.
    bool sleep(int fd, Micros timeout) {
        constexpr int kLookAgainMs = 20;
        std::array<pollfd, 2> watched = {{{pidfd_.get(), POLLIN, 0}, {fd, POLLIN, 0}}};
        int limit_ms = timeout < 0 ? -1 : static_cast<int>((timeout + 999) / 1000);
        if (!pidfd_) limit_ms = limit_ms < 0 ? kLookAgainMs : std::min(limit_ms, kLookAgainMs);
        const int ready = poll(watched.data(), watched.size(), limit_ms);
        return ready > 0 && fd >= 0 && watched[1].revents != 0;
    }

    void kill_group() { kill(-child_, SIGKILL); }

    // Collects the child; its wait status.
    int reap() {
        int status = 0;
        while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
        reaped_ = true;
        return status;
    }

  private:
    pid_t child_;
    FileDescriptor pidfd_;
    bool reaped_ = false;
};

}  // namespace

SpoolOutcome spool_file(const std::filesystem::path& file, const SpoolWatch& watch) {
    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&setup.attributes_, &none);
    posix_spawnattr_setpgroup(&setup.attributes_, 0);
    posix_spawnattr_setflags(&setup.attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

    std::string program = kSpooler, separator = "--", path = file.string();
    std::vector<char*> arguments = {program.data(), separator.data(), path.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, kSpooler, &setup.actions_, &setup.attributes_,
                                   arguments.data(), environ);
    if (error == ENOENT) return {SpoolResult::kNoSpooler, 0};
    if (error != 0) return {SpoolResult::kNotStarted, 0, 0, error};
    ChildWait wait(child);
    while (!wait.ended()) {
        if (!wait.sleep(watch.fd, -1) || !watch.take_signal) continue;
        const std::optional<int> signal_number = watch.take_signal();
        if (!signal_number) continue;
        // Passed on first; a spooler that outlives its grace, or ignores the signal, is killed
        // with whatever it started.
        kill(-child, *signal_number);
        const Micros deadline = monotonic_micros() + watch.grace;
        for (Micros left = watch.grace; !wait.ended() && left > 0;
             left = deadline - monotonic_micros())
            wait.sleep(-1, left);
        wait.kill_group();
        wait.reap();
        return {SpoolResult::kInterrupted, 0, *signal_number};
    }
    const int status = wait.reap();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {SpoolResult::kQueued, 0};
    return {SpoolResult::kRefused,
            WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
}

}  // namespace orva
