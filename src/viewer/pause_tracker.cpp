/*
 * A key is counted provisionally when taken, and uncounted at the next key wait if neither a
 * changed page nor another action followed it.
 */
#include "viewer/pause_tracker.hpp"

namespace orva {

void PauseTracker::key_taken(std::size_t record_position, const ShownPage& page) {
    // A key that comes before the last one did anything counts with it.
    if (!key_unproven_ || moved_on_) keys_.push_back(record_position);
    key_unproven_ = true;
    moved_on_ = false;
    page_at_key_ = page;
}

void PauseTracker::presented(const ShownPage& page) {
    if (key_unproven_ && page != page_at_key_) moved_on_ = true;
}

bool PauseTracker::waiting() {
    const bool swallowed = key_unproven_ && !moved_on_;
    if (swallowed) keys_.pop_back();
    key_unproven_ = false;
    return swallowed;
}

std::size_t PauseTracker::record_end_for(std::size_t steps_back) const {
    if (steps_back == 0 || steps_back > keys_.size()) return 0;
    // With keys at positions 4, 9 and 15, one step back gives 15: playback then holds events 0 to
    // 14.
    return keys_[keys_.size() - steps_back];
}

}  // namespace orva
