// The captions of the sounds, told from the tones that the alerts themselves play on a console.
#include "alerts/sound_captions.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "alerts/klaxon.hpp"
#include "alerts/morse.hpp"
#include "alerts/siren.hpp"
#include "console/console.hpp"
#include "platform/headless/headless_platform.hpp"

namespace orva {
namespace {

// The platform's tones as the speaker got them.
std::vector<Tone> tones_of(const HeadlessPlatform& platform) {
    std::vector<Tone> tones;
    for (const RecordedTone& tone : platform.tones())
        tones.push_back(
            {tone.frequency_hz, tone.start, tone_micros(tone.duration_ticks), tone.duration_ticks});
    return tones;
}

struct CaptionCase {
    const char* name;
    std::function<void(Console&)> play;
    std::vector<std::string> texts;
};

void PrintTo(const CaptionCase& test, std::ostream* out) {
    *out << test.name;
}

class SoundCaptions : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(SoundCaptions, NameEachSoundAndSpellMorseLetterByLetterAtItsTime) {
    HeadlessPlatform platform(0, {});
    Console console(platform);
    GetParam().play(console);
    const std::vector<Tone> tones = tones_of(platform);
    const auto captions = sound_captions(tones);
    std::vector<std::string> texts;
    for (const SoundCaption& caption : captions) texts.push_back(caption.text);
    EXPECT_EQ(texts, GetParam().texts);
    // One after another, each on a sounding tone's start, the last ending with the last tone.
    Micros previous_end = 0;
    for (const SoundCaption& caption : captions) {
        EXPECT_GE(caption.start, previous_end);
        EXPECT_LT(caption.start, caption.end);
        EXPECT_TRUE(std::any_of(tones.begin(), tones.end(), [&](const Tone& tone) {
            return tone.frequency_hz != 0 && tone.start == caption.start;
        })) << caption.text;
        previous_end = caption.end;
    }
    ASSERT_FALSE(captions.empty());
    const auto last_sound = std::find_if(tones.rbegin(), tones.rend(),
                                         [](const Tone& tone) { return tone.frequency_hz != 0; });
    EXPECT_EQ(captions.back().end, last_sound->start + last_sound->duration);
}

// The CW demonstration's slower Morse: one blank inside a letter, two between letters, five
// between words, each blank a silence as long as a dot.
void play_slow_morse(Console& console, std::string_view rendering) {
    for (const char element : rendering) {
        if (element == '.') console.play_tone(800, 1.5);
        if (element == '-') console.play_tone(800, 3.5);
        if (element == ' ') console.play_tone(0, 1.5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Alerts, SoundCaptions,
    ::testing::Values(
        CaptionCase{"SpotAlertMorse",
                    [](Console& c) { play_morse(c, "- . .   - . . -"); },
                    {"[Morse] D", "[Morse] DX"}},
        CaptionCase{"Klaxon", sound_klaxon, {"[Klaxon: new country alert]"}},
        CaptionCase{"Siren", sound_siren, {"[Siren: DX alert, a call or prefix spotted]"}},
        CaptionCase{"Beep", [](Console& c) { c.beep(); }, {"[Beep]"}},
        CaptionCase{"SlowMorseWithWords",
                    [](Console& c) { play_slow_morse(c, ". .     - . - .  . -  - ."); },
                    {"[Morse] I", "[Morse] I C", "[Morse] I CA", "[Morse] I CAN"}},
        CaptionCase{"TwoSoundsApart",
                    [](Console& c) {
                        play_morse(c, ". . .   . . .   - . . .");
                        // A second of nothing at all, then a tone of its own.
                        while (c.seconds_since_midnight() < 2) c.pause_briefly();
                        c.play_tone(440, 3);
                    },
                    {"[Morse] S", "[Morse] SS", "[Morse] SSB", "[Tone, 440 Hz]"}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace orva
