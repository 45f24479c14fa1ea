/*
 * Blocks a set of signals and reads them from a non-blocking descriptor instead, restoring the
 * thread's earlier mask at the end.
 */
#include "platform/terminal/signal_channel.hpp"

#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "console/errors.hpp"

namespace orva {

SignalChannel::SignalChannel() {
    sigemptyset(&signals_);
    for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGCONT, SIGTSTP})
        sigaddset(&signals_, number);
    pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
    fd_ = signalfd(-1, &signals_, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd_ < 0) {
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        throw FatalError(std::string("cannot watch signals: ") + std::strerror(errno));
    }
}

// Pending signals are drained before the mask is restored; otherwise they would be delivered at
// that moment, and the default action of SIGTERM, for one, ends the program.
SignalChannel::~SignalChannel() {
    while (take()) {
    }
    close(fd_);
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

std::optional<int> SignalChannel::take() {
    signalfd_siginfo info{};
    if (read(fd_, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) return std::nullopt;
    return static_cast<int>(info.ssi_signo);
}

}  // namespace orva
