#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recording/run_timeline.hpp"
#include "tour/pause_descriptions.hpp"

namespace orva {

// The spoken descriptions of a run's pauses, placed on its soundtrack where the speaker is
// silent: each starts as its pause begins (or, where a tone still sounds then, as the speaker
// falls silent), may run on past the key while the speaker stays silent, and is cut short, with
// a short fade, before the next tone or the next pause's description, whichever comes first. So
// no word is ever said over a tone; a --pause too short for a description cuts it.
class DescribedSound {
  public:
    // Speech for one text as samples at the soundtrack's rate.
    using Synthesiser = std::function<std::vector<float>(std::string_view)>;

    // Silence kept between speech and any tone, each side: more than the synthesiser's fades.
    static constexpr Micros kToneClearance = 50'000;
    static constexpr int kFadeSamples = 960;  // 20 ms at 48 kHz

    DescribedSound(const RunTimeline& timeline, const PauseDescriptions& descriptions,
                   const Synthesiser& synthesise);

    // Adds the speech that falls on `samples`, whose first is the run's sample `first`.
    void mix_into(std::int64_t first, std::span<float> samples) const;

    struct Placed {
        std::string label;
        std::int64_t first_sample = 0;
        std::vector<float> samples;
        bool cut = false;
    };
    const std::vector<Placed>& placed() const { return placed_; }
    // How many descriptions had to be cut short.
    std::size_t cut_short() const;

  private:
    std::vector<Placed> placed_;  // in order, none overlapping
};

// The sample of the soundtrack's rate that `time` falls on.
std::int64_t soundtrack_sample(Micros time);

}  // namespace orva
