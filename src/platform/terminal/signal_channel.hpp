#pragma once

#include <signal.h>

#include <optional>

namespace orva {

// The terminal's own signals (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGCONT, SIGTSTP),
// blocked on the calling thread and taken in through a descriptor while the object lives, so that
// a key wait can sleep on the terminal and the signals together.
class SignalChannel {
  public:
    SignalChannel();
    ~SignalChannel();
    SignalChannel(const SignalChannel&) = delete;
    SignalChannel& operator=(const SignalChannel&) = delete;

    int fd() const { return fd_; }
    // The next signal that arrived, if any.
    std::optional<int> take();

  private:
    sigset_t signals_{};
    sigset_t previous_{};
    int fd_ = -1;
};

}  // namespace orva
