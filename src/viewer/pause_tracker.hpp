#pragma once

#include <cstddef>
#include <vector>

#include "viewer/chapter_list.hpp"

namespace orva {

// Counts the pauses of one run of the tour from what it does: a key taken moves it on to the next
// pause once the tour does anything after it (a new screen, a tone, a wait). A key the tour
// swallows (the MUF chart until ESC, the port selection's prompts) leaves the count where it was.
class PauseTracker {
  public:
    // The tour took a key, at this position of the run's record.
    void key_taken(std::size_t record_position, const ShownPage& page);
    // The tour showed a page.
    void presented(const ShownPage& page);
    // The tour slept, sounded a tone or ran a command.
    void acted() { moved_on_ = true; }
    // The tour waits for a key again; true when the last key turned out to be swallowed.
    bool waiting();

    // 1-based, along the guided path.
    std::size_t pause() const { return keys_.size() + 1; }
    // Where in the record the key that moved the tour on to the pause `steps` before this one was
    // taken: played back up to there, the run stops at that pause. None for the first pause.
    std::size_t record_end_for(std::size_t steps_back) const;

  private:
    std::vector<std::size_t> keys_;  // record positions of the keys that moved on
    bool key_unproven_ = false;      // the last key has not yet been seen to do anything
    bool moved_on_ = false;
    ShownPage page_at_key_{};
};

}  // namespace orva
