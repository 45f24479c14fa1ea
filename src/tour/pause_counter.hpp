#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "console/platform.hpp"

namespace orva {

// Which keys move the tour on to its next pause along the guided path. A key counts once the tour
// does anything after it: a new screen, a tone, a sleep, a command. One after which the tour waits
// again with nothing done was swallowed by a window that takes only some keys (the MUF chart until
// ESC, the port selection's prompts), and the tour is still at the same pause. A key taken before
// the last one did anything counts with it.
class PauseCounter {
  public:
    using Page = std::span<const std::uint8_t, kPageShownBytes>;

    // A key was taken with `page` on the screen; `at` says where, kept for each key that moves on.
    void key_taken(std::size_t at, Page page);
    // The tour presented page 0. True when this is the first sign that the last key moved on.
    bool presented(Page page);
    // The tour slept, sounded a tone or ran a command. True as for presented().
    bool acted();
    // The tour waits for a key again. True when the last key turned out to be swallowed.
    bool waiting();

    // The pause the tour is at or moving on to, from 1.
    std::size_t pause() const { return pause_keys_.size() + 1; }
    // Where each key that moved the tour on to a pause was taken, in order.
    const std::vector<std::size_t>& pause_keys() const { return pause_keys_; }

  private:
    enum class LastKey { kSettled, kUnproven, kMovedOn };

    std::vector<std::size_t> pause_keys_;
    LastKey last_key_ = LastKey::kSettled;
    std::array<std::uint8_t, kPageShownBytes> page_at_key_{};
};

}  // namespace orva
