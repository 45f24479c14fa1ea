#pragma once

#include <cstddef>

#include "viewer/silent_stage.hpp"
#include "viewer/tour_record.hpp"

namespace orva {

// Plays back a record of an earlier run: each clock reading and key poll as it was, so that the
// tour goes the same way to the same pause. Ends where the record ends or the tour asks for
// something else than the record holds next.
class RecordPlayback final : public SilentStage {
  public:
    explicit RecordPlayback(TourRecord record) : record_(std::move(record)) {}

    std::optional<Micros> monotonic_now() override;
    std::optional<Micros> utc_now() override;
    std::optional<std::string> read_key() override;
    bool wait_for_key() override { return !ended(); }
    void sleep_until(Micros) override {}
    TourClocks clocks_at_end(const TourClocks& last) override { return last; }

  private:
    const TourEvent* next(TourEvent::Kind kind);
    bool ended() const { return diverged_ || next_ >= record_.size(); }

    TourRecord record_;
    std::size_t next_ = 0;
    bool diverged_ = false;
};

}  // namespace orva
