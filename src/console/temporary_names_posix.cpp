#include "console/temporary_names.hpp"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

namespace orva {
namespace {

// The signals whose default action ends the process (some with a core dump). KILL and STOP cannot
// be caught; CHLD, URG, WINCH and CONT are ignored by default, TSTP, TTIN and TTOU only stop it.
constexpr int kEndingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// The listed names, for the handler of the ending signals. A signal handler can reach only static
// storage, so this one table is process-wide. A slot's name is complete before the slot is marked
// in use, and the signals are blocked on the thread that changes the table; another thread (an
// encoder's) that takes a signal meanwhile sees each slot either unused or whole.
class TemporaryTable {
  public:
    static TemporaryTable& table() {
        static TemporaryTable temporaries;
        return temporaries;
    }

    int claim(const std::filesystem::path& path) {
        const std::string& name = path.native();
        if (name.size() >= PATH_MAX) return -1;
        const BlockedSignals blocked;
        install_handlers();
        for (std::size_t slot = 0; slot < names_.size(); ++slot) {
            if (in_use_[slot].load(std::memory_order_relaxed)) continue;
            std::memcpy(names_[slot].data(), name.c_str(), name.size() + 1);
            in_use_[slot].store(true, std::memory_order_release);
            return static_cast<int>(slot);
        }
        return -1;
    }

    void give_back(int slot) {
        if (slot < 0) return;
        const BlockedSignals blocked;
        in_use_[static_cast<std::size_t>(slot)].store(false, std::memory_order_release);
    }

  private:
    struct BlockedSignals {
        BlockedSignals() {
            sigset_t all;
            sigfillset(&all);
            pthread_sigmask(SIG_BLOCK, &all, &previous);
        }
        ~BlockedSignals() { pthread_sigmask(SIG_SETMASK, &previous, nullptr); }
        BlockedSignals(const BlockedSignals&) = delete;
        BlockedSignals& operator=(const BlockedSignals&) = delete;
        sigset_t previous{};
    };

    // Removes the listed files, then ends the process by the signal as it would have ended.
    static void remove_and_end(int signal) {
        const int saved_errno = errno;
        TemporaryTable& temporaries = table();
        for (std::size_t slot = 0; slot < temporaries.names_.size(); ++slot)
            if (temporaries.in_use_[slot].load(std::memory_order_acquire))
                ::unlink(temporaries.names_[slot].data());
        errno = saved_errno;
        // The disposition is the default again, and the signal not deferred: this ends the
        // process (a fault's signal, if it returned, comes again at the faulting instruction).
        ::raise(signal);
    }

    static void install_handler(int signal) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
        struct sigaction action {};
        action.sa_handler = remove_and_end;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigaction(signal, &action, nullptr);
    }

    // Only where the signal would end the process anyway: one ignored (nohup) or handled by the
    // program (or a sanitizer's fault handler) stays as it is.
    void install_handlers() {
        if (handlers_installed_) return;
        handlers_installed_ = true;
        for (const int signal : kEndingSignals) install_handler(signal);
        // The real-time signals all end the process by default.
        for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) install_handler(signal);
    }

    std::array<std::array<char, PATH_MAX>, 16> names_{};
    std::array<std::atomic<bool>, 16> in_use_{};
    bool handlers_installed_ = false;
};

static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler reads the table");

}  // namespace

int ListedTemporary::list(const std::filesystem::path& path) {
    return TemporaryTable::table().claim(path);
}

void ListedTemporary::unlist(int slot) {
    TemporaryTable::table().give_back(slot);
}

}  // namespace orva
