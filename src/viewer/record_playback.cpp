/*
 * Hands out the recorded events in order through one shared cursor, where an empty answer means
 * that playback is over.
 */
#include "viewer/record_playback.hpp"

namespace orva {

const TourEvent* RecordPlayback::next(TourEvent::Kind kind) {
    if (ended()) return nullptr;
    // A mismatch ends playback for good: the event stays unused, and later calls also get nothing,
    // even of the kind it holds.
    if (record_[next_].kind != kind) {
        diverged_ = true;
        return nullptr;
    }
    return &record_[next_++];
}

std::optional<Micros> RecordPlayback::monotonic_now() {
    if (const TourEvent* event = next(TourEvent::Kind::kMonotonic)) return event->value;
    return std::nullopt;
}

std::optional<Micros> RecordPlayback::utc_now() {
    if (const TourEvent* event = next(TourEvent::Kind::kUtc)) return event->value;
    return std::nullopt;
}

std::optional<std::string> RecordPlayback::read_key() {
    if (const TourEvent* event = next(TourEvent::Kind::kKey)) return event->key;
    return std::nullopt;
}

}  // namespace orva
