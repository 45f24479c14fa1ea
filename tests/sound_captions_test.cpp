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

// The tones of the case's sound as a console hands them to the speaker.
std::vector<Tone> tones_played(const CaptionCase& test) {
    HeadlessPlatform platform(0, {});
    Console console(platform);
    test.play(console);
    return tones_of(platform);
}

TEST_P(SoundCaptions, NameEachSoundAndSpellMorseLetterByLetterAtItsTime) {
    const std::vector<Tone> tones = tones_played(GetParam());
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

// Fed a tone at a time, as the speaker gets them, the live captions come to the same texts, each
// told while the sound it names is sounding: within its caption's time, or (Morse) after the
// letter's last element has started, once the silence after it shows the letter is over; the
// last letter once the sound is over. Before its first letter is over, Morse is named alone. A
// caption told at the same moment as the next one never stands and is left out.
TEST_P(SoundCaptions, LiveCaptionsTellTheSameTextsWhileTheSoundsSound) {
    const std::vector<Tone> tones = tones_played(GetParam());
    const auto captions = sound_captions(tones);
    struct Told {
        std::string text;
        Micros from;
    };
    std::vector<Told> told;
    const auto tell = [&](const std::string& text, Micros from) {
        if (!told.empty() && told.back().from == from) told.pop_back();
        if (told.empty() || told.back().text != text) told.push_back({text, from});
    };
    LiveSoundCaptions live;
    std::optional<LiveSoundCaptions::Shown> last;
    for (const Tone& tone : tones) {
        if (last && tone.start > last->until) tell(last->text_when_over, last->until);
        if (auto caption = live.tone_handed(tone)) {
            tell(caption->text, caption->from);
            last = caption;
        }
    }
    ASSERT_TRUE(last);
    tell(last->text_when_over, last->until);
    if (told.front().text == "[Morse] ") {
        EXPECT_EQ(told.front().from, captions.front().start);
        told.erase(told.begin());
    }
    std::vector<std::string> texts;
    for (const Told& caption : told) texts.push_back(caption.text);
    EXPECT_EQ(texts, GetParam().texts);
    for (std::size_t i = 0; i < std::min(told.size(), captions.size()); ++i) {
        EXPECT_GE(told[i].from, captions[i].start) << told[i].text;
        EXPECT_LE(told[i].from, captions[i].end) << told[i].text;
    }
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
