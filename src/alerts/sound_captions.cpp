#include "alerts/sound_captions.hpp"

#include <algorithm>

#include "alerts/klaxon.hpp"
#include "alerts/morse.hpp"
#include "alerts/siren.hpp"
#include "console/console.hpp"

namespace orva {

namespace {

constexpr std::string_view kKlaxonCaption = to_translate("[Klaxon: new country alert]");
constexpr std::string_view kSirenCaption =
    to_translate("[Siren: DX alert, a call or prefix spotted]");
constexpr std::string_view kBeepCaption = to_translate("[Beep]");
// The letters that follow are the Morse's own, in every language.
constexpr std::string_view kMorseCaption = to_translate("[Morse] ");

Micros end_of(const Tone& tone) {
    return tone.start + tone.duration;
}

bool sounds(const Tone& tone) {
    return tone.frequency_hz != 0;
}

// Whether the sound is all there (`complete`) or only the tones so far of one still sounding,
// which may be the start of a klaxon or a siren, or end inside a Morse letter.
enum class Sound { kComplete, kSoFar };

bool is_klaxon(std::span<const Tone> sound, Sound whole) {
    if (whole == Sound::kComplete && sound.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < sound.size(); ++i) {
        const bool high = i % 2 == 0;
        if (sound[i].frequency_hz != (high ? kKlaxonHighHz : kKlaxonLowHz) ||
            sound[i].duration_ticks != (high ? kKlaxonHighTicks : kKlaxonLowTicks))
            return false;
    }
    return true;
}

bool is_siren(std::span<const Tone> sound, Sound whole) {
    if (whole == Sound::kComplete && sound.size() < static_cast<std::size_t>(kSirenTonesPerSweep))
        return false;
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
// more ends a letter and one of 4 units or more a word. Of a sound still sounding, a letter is
// spelt once the silence after it shows that it is over.
void caption_morse(std::span<const Tone> sound, Sound whole, std::vector<SoundCaption>& captions,
                   const MessageCatalogue& words) {
    const std::size_t captions_before = captions.size();
    // Silences come as runs of timed silences; each run counts as one.
    double unit = sound[0].duration_ticks;
    for (const Tone& tone : sound) unit = std::min(unit, tone.duration_ticks);
    std::string text(words.tr(kMorseCaption));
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
    if (whole == Sound::kComplete) {
        end_letter(end_of(sound.back()));
    } else if (captions.size() == captions_before) {
        // No letter is over yet: the sound is named.
        captions.push_back({sound[0].start, end_of(sound.back()), text});
    }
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

void caption_sound(std::span<const Tone> tones, Sound whole, std::vector<SoundCaption>& captions,
                   const MessageCatalogue& words) {
    // Silences before the first tone and after the last are not part of the sound; of one still
    // sounding, the silence so far may end a Morse letter.
    while (!tones.empty() && !sounds(tones.front())) tones = tones.subspan(1);
    if (whole == Sound::kComplete)
        while (!tones.empty() && !sounds(tones.back())) tones = tones.first(tones.size() - 1);
    if (tones.empty()) return;
    const Micros start = tones.front().start;
    const Micros end = end_of(tones.back());
    const std::vector<Tone> sound = joined_silences(tones);
    if (is_morse(sound)) return caption_morse(sound, whole, captions, words);
    std::string text;
    if (is_klaxon(sound, whole)) {
        text = words.tr(kKlaxonCaption);
    } else if (is_siren(sound, whole)) {
        text = words.tr(kSirenCaption);
    } else if (sound.size() == 1 && sound[0].frequency_hz == kBeepHz &&
               sound[0].duration_ticks == kBeepTicks) {
        text = words.tr(kBeepCaption);
    } else if (sound.size() == 1) {
        text = words.format("[Tone, %s Hz]", {std::to_string(sound[0].frequency_hz)});
    } else {
        text = words.tr("[Tones]");
    }
    captions.push_back({start, end, std::move(text)});
}

}  // namespace

std::vector<SoundCaption> sound_captions(std::span<const Tone> tones,
                                         const MessageCatalogue& words) {
    std::vector<SoundCaption> captions;
    std::size_t first = 0;
    for (std::size_t i = 1; i <= tones.size(); ++i) {
        if (i < tones.size() && tones[i].start <= end_of(tones[i - 1])) continue;
        caption_sound(tones.subspan(first, i - first), Sound::kComplete, captions, words);
        first = i;
    }
    return captions;
}

std::string sound_caption_so_far(std::span<const Tone> tones, const MessageCatalogue& words) {
    std::vector<SoundCaption> captions;
    caption_sound(tones, Sound::kSoFar, captions, words);
    return captions.empty() ? std::string() : captions.back().text;
}

std::optional<LiveSoundCaptions::Shown> LiveSoundCaptions::tone_handed(const Tone& tone) {
    if (!sound_.empty() && tone.start > end_of(sound_.back())) sound_.clear();
    // Handed over as the tone before it starts to sound, or as it starts itself.
    const Micros from = sound_.empty() ? tone.start : sound_.back().start;
    sound_.push_back(tone);
    std::string text = sound_caption_so_far(sound_, words_);
    if (text.empty()) return std::nullopt;
    const auto first = std::find_if(sound_.begin(), sound_.end(), sounds);
    const std::vector<SoundCaption> whole = sound_captions(sound_, words_);
    last_ = Shown{std::move(text),
                  first->start,
                  from,
                  end_of(tone),
                  whole.empty() ? std::string() : whole.back().text,
                  end_of(tone) + kCaptionLinger};
    return last_;
}

void LiveSoundCaptions::stopped() {
    sound_.clear();
    last_.reset();
}

std::string LiveSoundCaptions::standing(Micros now) const {
    if (!last_ || now >= last_->linger_until) return {};
    return now < last_->until ? last_->text : last_->text_when_over;
}

std::optional<Micros> LiveSoundCaptions::next_change(Micros now) const {
    if (!last_ || now >= last_->linger_until) return std::nullopt;
    return now < last_->until ? last_->until : last_->linger_until;
}

}  // namespace orva
