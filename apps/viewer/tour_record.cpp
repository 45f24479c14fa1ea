/*
 * Counts the keys in a record and cuts it off before its last key.
 */
#include "viewer/tour_record.hpp"

#include <algorithm>

namespace orva {

std::size_t keys_taken(const TourRecord& record) {
    return static_cast<std::size_t>(std::count_if(
        record.begin(), record.end(), [](const TourEvent& e) { return e.takes_key(); }));
}

TourRecord record_before_last_key(const TourRecord& record) {
    const auto last = std::find_if(record.rbegin(), record.rend(),
                                   [](const TourEvent& e) { return e.takes_key(); });
    if (last == record.rend()) return {};
    // base() is one past the key found, so prev makes the key itself the excluded end: clock, key,
    // clock, key gives clock, key, clock.
    return TourRecord(record.begin(), std::prev(last.base()));
}

}  // namespace orva
