#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/platform.hpp"

namespace orva {

// One wait of a run as a viewer saw it: from the moment the tour stood waiting there to the key
// that took it on (the last key taken before the next wait, as a wait may swallow some), or the
// run's end.
struct PauseSpan {
    std::string label;
    Micros start = 0;
    Micros end = 0;
};

// Collects a run's pause spans from what a recorder is told.
class PauseSpanCollector {
  public:
    void pause_reached(Micros at, std::string_view label) {
        close(at);
        spans_.push_back({std::string(label), at, at});
        open_ = true;
        key_since_ = false;
    }
    void key_taken(Micros at) {
        if (!open_) return;
        spans_.back().end = at;
        key_since_ = true;
    }
    void finish(Micros end) { close(end); }

    const std::vector<PauseSpan>& spans() const { return spans_; }

  private:
    void close(Micros at) {
        if (open_ && !key_since_) spans_.back().end = at;
        open_ = false;
    }

    std::vector<PauseSpan> spans_;
    bool open_ = false;
    bool key_since_ = false;
};

}  // namespace orva
