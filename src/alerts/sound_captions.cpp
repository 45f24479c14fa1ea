#include "alerts/sound_captions.hpp"

#include <algorithm>

#include "alerts/klaxon.hpp"
#include "alerts/morse.hpp"
#include "alerts/siren.hpp"
#include "console/console.hpp"

namespace orva {

namespace {

constexpr std::string_view kKlaxonCaption = "[Klaxon: new country alert]";
constexpr std::string_view kSirenCaption = "[Siren: DX alert, a call or prefix spotted]";
constexpr std::string_view kBeepCaption = "[Beep]";
constexpr std::string_view kMorseCaption = "[Morse] ";

Micros end_of(const Tone& tone) {
    return tone.start + tone.duration;
}

bool sounds(const Tone& tone) {
    return tone.frequency_hz != 0;
}

bool is_klaxon(std::span<const Tone> sound) {
    if (sound.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < sound.size(); i += 2)
        if (sound[i].frequency_hz != kKlaxonHighHz || sound[i].duration_ticks != kKlaxonHighTicks ||
            sound[i + 1].frequency_hz != kKlaxonLowHz ||
            sound[i + 1].duration_ticks != kKlaxonLowTicks)
            return false;
    return true;
}

bool is_siren(std::span<const Tone> sound) {
    if (sound.size() < static_cast<std::size_t>(kSirenTonesPerSweep)) return false;
    for (std::size_t i = 0; i < sound.size(); ++i)
        if (sound[i].frequency_hz != siren_sweep_hz(static_cast<int>(i) % kSirenTonesPerSweep) ||
            sound[i].duration_ticks != kSirenToneTicks)
            return false;
    return true;
}

// Morse: tones of one pitch, each pair apart by a timed silence.
bool is_morse(std::span<const Tone> sound) {
    if (sound.size() < 2) return false;
    for (std::size_t i = 0; i < sound.size(); ++i) {
        const bool silence_expected = i % 2 == 1;
        if (sounds(sound[i]) == silence_expected) return false;
        if (!silence_expected && sound[i].frequency_hz != sound[0].frequency_hz) return false;
    }
    return true;
}

// Spells Morse out by its own timing: the shortest element or silence is the unit (a dot, and
// the silence inside a letter); a tone longer than 1.5 units is a dash, a silence of 1.5 units or
// more ends a letter and one of 4 units or more a word.
void caption_morse(std::span<const Tone> sound, std::vector<SoundCaption>& captions) {
    // Silences come as runs of timed silences; each run counts as one.
    double unit = sound[0].duration_ticks;
    for (const Tone& tone : sound) unit = std::min(unit, tone.duration_ticks);
    std::string text(kMorseCaption);
    std::string letter;
    Micros letter_start = sound[0].start;
    const auto end_letter = [&](Micros next_start) {
        text += morse_character(letter);
        letter.clear();
        if (!captions.empty() && captions.back().end > letter_start)
            captions.back().end = letter_start;
        captions.push_back({letter_start, next_start, text});
    };
    for (std::size_t i = 0; i < sound.size(); ++i) {
        const Tone& tone = sound[i];
        if (sounds(tone)) {
            if (letter.empty()) letter_start = tone.start;
            letter += tone.duration_ticks > 1.5 * unit ? '-' : '.';
            continue;
        }
        if (tone.duration_ticks >= 1.5 * unit) {
            end_letter(end_of(sound.back()));
            if (tone.duration_ticks >= 4 * unit) text += ' ';
        }
    }
    end_letter(end_of(sound.back()));
}

// Joins runs of silences into one silence each, so that a gap sent as several timed silences is
// one gap; tones keep their start.
std::vector<Tone> joined_silences(std::span<const Tone> sound) {
    std::vector<Tone> joined;
    for (const Tone& tone : sound) {
        if (!sounds(tone) && !joined.empty() && !sounds(joined.back())) {
            joined.back().duration += tone.duration;
            joined.back().duration_ticks += tone.duration_ticks;
        } else {
            joined.push_back(tone);
        }
    }
    return joined;
}

void caption_sound(std::span<const Tone> tones, std::vector<SoundCaption>& captions) {
    // Silences before the first tone and after the last are not part of the sound.
    while (!tones.empty() && !sounds(tones.front())) tones = tones.subspan(1);
    while (!tones.empty() && !sounds(tones.back())) tones = tones.first(tones.size() - 1);
    if (tones.empty()) return;
    const Micros start = tones.front().start;
    const Micros end = end_of(tones.back());
    const std::vector<Tone> sound = joined_silences(tones);
    if (is_morse(sound)) return caption_morse(sound, captions);
    std::string text;
    if (is_klaxon(sound)) {
        text = kKlaxonCaption;
    } else if (is_siren(sound)) {
        text = kSirenCaption;
    } else if (sound.size() == 1 && sound[0].frequency_hz == kBeepHz &&
               sound[0].duration_ticks == kBeepTicks) {
        text = kBeepCaption;
    } else if (sound.size() == 1) {
        text = "[Tone, " + std::to_string(sound[0].frequency_hz) + " Hz]";
    } else {
        text = "[Tones]";
    }
    captions.push_back({start, end, std::move(text)});
}

}  // namespace

std::vector<SoundCaption> sound_captions(std::span<const Tone> tones) {
    std::vector<SoundCaption> captions;
    std::size_t first = 0;
    for (std::size_t i = 1; i <= tones.size(); ++i) {
        if (i < tones.size() && tones[i].start <= end_of(tones[i - 1])) continue;
        caption_sound(tones.subspan(first, i - first), captions);
        first = i;
    }
    return captions;
}

}  // namespace orva
