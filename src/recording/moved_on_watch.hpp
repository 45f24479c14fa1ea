#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "console/display_memory.hpp"

namespace orva {

// When the key the tour took last has moved it on: once the tour does anything after it (a new
// screen, a tone, a sleep, a command). Until then the key may yet turn out to be swallowed by a
// wait that takes only some keys and waits on.
class MovedOnWatch {
  public:
    using Page = std::span<const std::uint8_t, kPageShownBytes>;

    // A key was taken with `page` on the screen.
    void key_taken(Page page) {
        unproven_ = true;
        std::copy(page.begin(), page.end(), page_at_key_.begin());
    }
    // The tour presented page 0. True when this is the first sign that the last key moved on.
    bool presented(Page page) {
        if (!unproven_ || std::equal(page.begin(), page.end(), page_at_key_.begin())) return false;
        unproven_ = false;
        return true;
    }
    // The tour slept, sounded a tone or ran a command. True as for presented().
    bool acted() {
        const bool first = unproven_;
        unproven_ = false;
        return first;
    }
    // The tour waits for a key again: a key not proven by now did nothing.
    void waiting() { unproven_ = false; }

  private:
    bool unproven_ = false;
    std::array<std::uint8_t, kPageShownBytes> page_at_key_{};
};

}  // namespace orva
