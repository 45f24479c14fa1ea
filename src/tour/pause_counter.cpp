/*
 * Counts a key as soon as key_taken gets it; presented() or acted() then proves it, and waiting()
 * takes the count back if neither did.
 */
#include "tour/pause_counter.hpp"

#include <algorithm>

namespace orva {

void PauseCounter::key_taken(std::size_t at, Page page) {
    // A second key during an unproven one adds no entry, so waiting() has at most one to pop.
    if (last_key_ != LastKey::kUnproven) pause_keys_.push_back(at);
    last_key_ = LastKey::kUnproven;
    std::copy(page.begin(), page.end(), page_at_key_.begin());
}

bool PauseCounter::presented(Page page) {
    if (last_key_ != LastKey::kUnproven ||
        std::equal(page.begin(), page.end(), page_at_key_.begin()))
        return false;
    last_key_ = LastKey::kMovedOn;
    return true;
}

bool PauseCounter::acted() {
    if (last_key_ != LastKey::kUnproven) return false;
    last_key_ = LastKey::kMovedOn;
    return true;
}

bool PauseCounter::waiting() {
    const bool swallowed = last_key_ == LastKey::kUnproven;
    if (swallowed) pause_keys_.pop_back();
    last_key_ = LastKey::kSettled;
    return swallowed;
}

}  // namespace orva
