/*
 * Places spoken pause descriptions in the silent stretches of a run's soundtrack and mixes them
 * into blocks of samples. The constructor does all the planning: it merges the tones into busy
 * spans, looks for a gap for each described pause, and synthesises the text, cutting it where the
 * gap is too short. mix_into only reads the result, so blocks can be asked for in any order. It
 * relies on placed_ being sorted without overlaps, which holds because each speech starts after
 * the end of the one before.
 */
#include "recording/described_sound.hpp"

#include <algorithm>
#include <limits>
#include <map>

#include "recording/soundtrack.hpp"

namespace orva {

std::int64_t soundtrack_sample(Micros time) {
    // Rounds down for times from zero on: at 48 kHz, 1,000 us is sample 48 and 20 us is sample 0.
    return time * Soundtrack::kSampleRate / 1'000'000;
}

namespace {

struct Busy {
    Micros from = 0, to = 0;
};

// When the speaker sounds, widened by the clearance, in order and merged. A tone that was stopped
// early is taken at its whole length: the speech keeps clear of more, never of less.
std::vector<Busy> speaker_busy(const std::vector<Tone>& tones) {
    std::vector<Busy> busy;
    for (const Tone& tone : tones)
        if (tone.frequency_hz > 0 && tone.duration > 0)
            busy.push_back({tone.start - DescribedSound::kToneClearance,
                            tone.start + tone.duration + DescribedSound::kToneClearance});
    std::sort(busy.begin(), busy.end(),
              [](const Busy& a, const Busy& b) { return a.from < b.from; });
    std::vector<Busy> merged;
    for (const Busy& span : busy) {
        // Tones at 0-100 ms and 180-250 ms widen to -50-150 and 130-300 and merge into -50-300.
        // The max matters when a later span ends inside an earlier one.
        if (!merged.empty() && span.from <= merged.back().to)
            merged.back().to = std::max(merged.back().to, span.to);
        else
            merged.push_back(span);
    }
    return merged;
}

}  // namespace

DescribedSound::DescribedSound(const RunTimeline& timeline, const PauseDescriptions& descriptions,
                               const Synthesiser& synthesise) {
    const std::vector<Busy> busy = speaker_busy(timeline.tones);
    std::map<std::string, std::vector<float>, std::less<>> spoken;  // each text said once
    const auto& pauses = timeline.pauses;
    for (std::size_t i = 0; i < pauses.size(); ++i) {
        const auto text = descriptions.find(pauses[i].label);
        if (!text) continue;
        Micros start = pauses[i].start;
        if (!placed_.empty())
            start = std::max(start, static_cast<Micros>(
                                        (placed_.back().first_sample +
                                         static_cast<std::int64_t>(placed_.back().samples.size())) *
                                        1'000'000 / Soundtrack::kSampleRate) +
                                        1);
        // The first silent moment from the pause on, and how long the silence lasts.
        Micros limit = timeline.end;
        // The spans are sorted and apart, so one pass is enough: from 200 ms, with spans -50-300
        // and 340-600, start moves to 300 and limit becomes 340.
        for (const Busy& span : busy) {
            if (span.to <= start) continue;
            if (span.from <= start) {
                start = span.to;
                continue;
            }
            limit = std::min(limit, span.from);
            break;
        }
        // A tone or an earlier speech can push start past the next pause; limit then equals start,
        // and this description is left out altogether, without counting as cut.
        if (i + 1 < pauses.size()) limit = std::min(limit, std::max(start, pauses[i + 1].start));
        // One sample is given up at each end, as the conversion rounds down: 300 to 340 ms is
        // 14400 to 16320, so speech may take 14401 to 16319, a room of 1919 samples.
        const std::int64_t first = soundtrack_sample(start) + 1;
        const std::int64_t last = soundtrack_sample(limit) - 1;  // the last sample it may take
        if (last <= first) continue;
        auto found = spoken.find(*text);
        if (found == spoken.end())
            found = spoken.emplace(std::string(*text), synthesise(*text)).first;
        // The samples are copied, so cutting them here leaves the stored speech whole for another
        // pause with the same text.
        Placed speech{pauses[i].label, first, found->second, false};
        const auto room = static_cast<std::size_t>(last - first + 1);
        if (speech.samples.size() > room) {
            speech.samples.resize(room);
            speech.cut = true;
            const std::size_t fade = std::min<std::size_t>(kFadeSamples, room);
            // Counts back from the end: the last sample is multiplied by 0, the one 480 before it
            // by a half when the fade is 960 long.
            for (std::size_t k = 0; k < fade; ++k)
                speech.samples[room - 1 - k] *= static_cast<float>(k) / static_cast<float>(fade);
        }
        if (!speech.samples.empty()) placed_.push_back(std::move(speech));
    }
}

void DescribedSound::mix_into(std::int64_t first, std::span<float> samples) const {
    const std::int64_t end = first + static_cast<std::int64_t>(samples.size());
    // The first speech that may reach this stretch: the last one starting before its end.
    auto speech = std::upper_bound(
        placed_.begin(), placed_.end(), end,
        [](std::int64_t at, const Placed& placed) { return at < placed.first_sample; });
    while (speech != placed_.begin()) {
        --speech;
        const std::int64_t speech_end =
            speech->first_sample + static_cast<std::int64_t>(speech->samples.size());
        // Speeches do not overlap, so those further back end earlier still and cannot reach this
        // stretch either.
        if (speech_end <= first) break;
        const std::int64_t from = std::max(first, speech->first_sample);
        const std::int64_t to = std::min(end, speech_end);
        for (std::int64_t s = from; s < to; ++s) {
            float& sample = samples[static_cast<std::size_t>(s - first)];
            sample = std::clamp(
                sample + speech->samples[static_cast<std::size_t>(s - speech->first_sample)], -1.0f,
                1.0f);
        }
    }
}

std::size_t DescribedSound::cut_short() const {
    return static_cast<std::size_t>(
        std::count_if(placed_.begin(), placed_.end(), [](const Placed& p) { return p.cut; }));
}

}  // namespace orva
