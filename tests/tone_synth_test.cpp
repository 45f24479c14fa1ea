// The speaker's sound: alert tones rendered by the synthesiser (and through SDL's disk audio
// driver), checked for their frequencies, their boundaries in samples, aliasing, clicks and pops.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "console/platform.hpp"
#include "platform/host_clock.hpp"
#include "platform/sound/sdl_audio.hpp"
#include "platform/sound/tone_synth.hpp"
#include "tests/scratch_folder.hpp"

namespace orva {
namespace {

constexpr int kRate = 48000;

// A run of play_tone calls as the console queues them: each tone starts where the last ended.
struct Step {
    int frequency_hz;
    double ticks;
};

std::vector<Tone> back_to_back(const std::vector<Step>& steps, Micros start) {
    std::vector<Tone> tones;
    for (const Step& step : steps) {
        Tone tone;
        tone.frequency_hz = step.frequency_hz;
        tone.start = start;
        tone.duration = std::llround(step.ticks / kTicksPerSecond * 1e6);
        tone.duration_ticks = step.ticks;
        tones.push_back(tone);
        start += tone.duration;
    }
    return tones;
}

std::vector<Step> morse_steps(const std::string& rendering) {
    std::vector<Step> steps;
    for (char c : rendering) {
        if (c == '.') steps.push_back({800, 0.5});
        if (c == '-') steps.push_back({800, 2.5});
        if (c == ' ') steps.push_back({0, 0.5});
    }
    return steps;
}

std::vector<Step> klaxon_steps(int cycles) {
    std::vector<Step> steps;
    for (int i = 0; i < cycles; ++i) {
        steps.push_back({987, 2});
        steps.push_back({329, 7});
    }
    return steps;
}

struct Span {
    int frequency_hz;
    std::int64_t start;
    std::int64_t end;
};

// Sounding stretches of tones as the synthesiser must place them, adjacent tones merged.
std::vector<Span> expected_spans(const ToneSynth& synth, const std::vector<Tone>& tones) {
    std::vector<Span> spans;
    for (const Tone& tone : tones) {
        if (tone.frequency_hz == 0) continue;
        spans.push_back({tone.frequency_hz, synth.sample_at(tone.start),
                         synth.sample_at(tone.start + tone.duration)});
    }
    return spans;
}

std::vector<float> render(ToneSynth& synth, const std::vector<Tone>& tones, std::int64_t count) {
    for (const Tone& tone : tones) synth.add(tone);
    std::vector<float> samples(static_cast<std::size_t>(count));
    // In device-sized pieces, as the sound card asks for them.
    for (std::size_t at = 0; at < samples.size(); at += 512)
        synth.render(
            std::span(samples).subspan(at, std::min<std::size_t>(512, samples.size() - at)));
    return samples;
}

// Zero crossings as fractional sample positions, by linear interpolation, within [from, to).
std::vector<double> zero_crossings(const std::vector<float>& x, std::int64_t from,
                                   std::int64_t to) {
    std::vector<double> crossings;
    for (std::int64_t n = std::max<std::int64_t>(from, 1); n < to; ++n) {
        const double a = x[static_cast<std::size_t>(n - 1)], b = x[static_cast<std::size_t>(n)];
        if ((a < 0 && b >= 0) || (a > 0 && b <= 0)) crossings.push_back(n - 1 + a / (a - b));
    }
    return crossings;
}

// The frequency over the steady middle of [from, to), from its zero crossings (two a cycle).
double measured_frequency(const std::vector<float>& x, std::int64_t from, std::int64_t to,
                          int rate = kRate) {
    const std::int64_t margin = (to - from) / 10;
    const auto crossings = zero_crossings(x, from + margin, to - margin);
    if (crossings.size() < 3) return 0;
    const double half_cycles = static_cast<double>(crossings.size() - 1);
    return half_cycles / 2 / ((crossings.back() - crossings.front()) / rate);
}

double largest_step(const std::vector<float>& x, std::int64_t from, std::int64_t to) {
    double largest = 0;
    for (std::int64_t n = std::max<std::int64_t>(from, 1); n < to; ++n)
        largest = std::max(largest, std::abs(static_cast<double>(x[static_cast<std::size_t>(n)]) -
                                             x[static_cast<std::size_t>(n - 1)]));
    return largest;
}

double peak(const std::vector<float>& x, std::int64_t from, std::int64_t to) {
    double largest = 0;
    for (std::int64_t n = from; n < to; ++n)
        largest = std::max(largest, std::abs(static_cast<double>(x[static_cast<std::size_t>(n)])));
    return largest;
}

// Every stretch sounds exactly on its samples: nothing before its first or after its last
// sample (outside every stretch the output is exactly 0), and something on both of those.
void expect_exact_boundaries(const std::vector<float>& x, const std::vector<Span>& spans) {
    std::vector<bool> inside(x.size(), false);
    for (const Span& span : spans) {
        for (std::int64_t n = span.start; n < span.end; ++n)
            inside[static_cast<std::size_t>(n)] = true;
    }
    std::int64_t stray = -1;
    for (std::size_t n = 0; n < x.size() && stray < 0; ++n)
        if (!inside[n] && x[n] != 0.0f) stray = static_cast<std::int64_t>(n);
    EXPECT_EQ(stray, -1) << "sound outside the tones at sample " << stray;
    for (const Span& span : spans) {
        const bool starts_after_silence =
            span.start == 0 || !inside[static_cast<std::size_t>(span.start - 1)];
        const bool ends_in_silence = !inside[static_cast<std::size_t>(span.end)];
        if (starts_after_silence) {
            EXPECT_NE(x[static_cast<std::size_t>(span.start)], 0.0f) << "tone at " << span.start;
        }
        if (ends_in_silence) {
            EXPECT_NE(x[static_cast<std::size_t>(span.end - 1)], 0.0f)
                << "tone ending " << span.end;
        }
    }
}

TEST(ToneSynth, MorseDxHasItsDotsDashesAndGapsOnTheExactSamples) {
    ToneSynth synth(kRate);
    synth.set_anchor(0, 0);
    const auto tones = back_to_back(morse_steps("- . .   - . . -"), 10'000);
    const auto spans = expected_spans(synth, tones);
    ASSERT_EQ(spans.size(), 7u);
    const auto x = render(synth, tones, spans.back().end + kRate / 10);

    expect_exact_boundaries(x, spans);
    // A dash is 2.5 ticks, a dot 0.5 tick, at 48 kHz and 18.2 ticks a second.
    EXPECT_EQ(spans[0].end - spans[0].start, 6593);
    EXPECT_EQ(spans[1].end - spans[1].start, 1319);
    EXPECT_EQ(spans[3].start - spans[2].end, 3956);  // the letter space, 1.5 ticks
    for (const Span& span : spans)
        EXPECT_NEAR(measured_frequency(x, span.start, span.end), 800.0, 1.0) << span.start;
    EXPECT_TRUE(synth.idle());
}

TEST(ToneSynth, KlaxonTonesJoinOnTheirBoundarySampleWithoutAClick) {
    ToneSynth synth(kRate);
    synth.set_anchor(0, 0);
    const auto tones = back_to_back(klaxon_steps(2), 0);
    const auto spans = expected_spans(synth, tones);
    const auto x = render(synth, tones, spans.back().end + 1000);

    expect_exact_boundaries(x, spans);
    for (const Span& span : spans)
        EXPECT_NEAR(measured_frequency(x, span.start, span.end), span.frequency_hz, 1.0);

    // Steadiest part of the high tone: the largest step the wave itself takes.
    const double normal_step = largest_step(x, spans[0].start + 500, spans[0].end - 500);
    const double normal_peak = peak(x, spans[1].start + 500, spans[1].end - 500);
    for (std::size_t i = 1; i < spans.size(); ++i) {
        const std::int64_t b = spans[i].start;
        ASSERT_EQ(b, spans[i - 1].end);
        SCOPED_TRACE("boundary at sample " + std::to_string(b));
        // No dip in level and no click across the join.
        EXPECT_GT(peak(x, b, b + 200), 0.9 * normal_peak);
        EXPECT_GT(peak(x, b - 200, b), 0.9 * normal_peak);
        EXPECT_LE(largest_step(x, b - 100, b + 100), normal_step * 1.02);

        // With the phase carried on, the half cycle across the join takes f1 up to b and f2
        // after it: from the crossings either side the frequency change lies on sample b.
        const double f1 = spans[i - 1].frequency_hz, f2 = spans[i].frequency_hz;
        const auto before = zero_crossings(x, b - 2000, b);
        const auto after = zero_crossings(x, b, b + 2000);
        ASSERT_FALSE(before.empty());
        ASSERT_FALSE(after.empty());
        const double ta = before.back(), tc = after.front();
        const double change = (0.5 * kRate - f2 * tc + f1 * ta) / (f1 - f2);
        EXPECT_NEAR(change, static_cast<double>(b), 0.5);
    }
}

TEST(ToneSynth, SoundFadesInAndOutAfterSilenceWithoutAPop) {
    ToneSynth synth(kRate);
    synth.set_anchor(0, 0);
    const auto tones = back_to_back({{987, 2}}, 0);
    const auto spans = expected_spans(synth, tones);
    const auto x = render(synth, tones, spans[0].end + 100);
    const double full = peak(x, spans[0].start + 500, spans[0].end - 500);
    const std::int64_t ramp = synth.ramp_samples();
    EXPECT_GE(ramp, kRate / 1000);  // at least a millisecond
    EXPECT_LT(std::abs(x[0]), 0.01 * full);
    EXPECT_LT(std::abs(x[static_cast<std::size_t>(spans[0].end - 1)]), 0.01 * full);
    // The first and last steps are far smaller than the wave's own.
    const double step = largest_step(x, spans[0].start + ramp, spans[0].end - ramp);
    EXPECT_LT(largest_step(x, 0, 4), 0.05 * step);
    EXPECT_LT(largest_step(x, spans[0].end - 4, spans[0].end + 2), 0.05 * step);
}

TEST(ToneSynth, StopFadesOutAtOnceAndDropsWhatIsQueued) {
    ToneSynth synth(kRate);
    synth.set_anchor(0, 0);
    const auto tones = back_to_back(klaxon_steps(1), 0);
    for (const Tone& tone : tones) synth.add(tone);
    std::vector<float> x(4000);
    synth.render(std::span(x).first(2000));
    synth.stop();
    synth.render(std::span(x).subspan(2000));
    const double step = largest_step(x, 500, 2000);
    EXPECT_LE(largest_step(x, 1990, 2000 + synth.ramp_samples()), step * 1.02);
    EXPECT_TRUE(std::all_of(x.begin() + 2000 + synth.ramp_samples(), x.end(),
                            [](float v) { return v == 0.0f; }));
    EXPECT_TRUE(synth.idle());
    std::vector<float> later(kRate);
    synth.render(later);
    EXPECT_TRUE(std::all_of(later.begin(), later.end(), [](float v) { return v == 0.0f; }));
}

// Share of a signal's power that lies away from the odd harmonics of f0 (Blackman-Harris
// windowed DFT): what aliasing folds back into the audio band.
double off_harmonic_power_share(const std::vector<float>& x, double f0) {
    const std::size_t n = x.size();
    std::vector<double> windowed(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n - 1);
        const double w =
            0.35875 - 0.48829 * std::cos(t) + 0.14128 * std::cos(2 * t) - 0.01168 * std::cos(3 * t);
        windowed[i] = w * x[i];
    }
    const double bin_hz = static_cast<double>(kRate) / static_cast<double>(n);
    double total = 0, away = 0;
    for (std::size_t k = 1; k < n / 2; ++k) {
        double re = 0, im = 0;
        const double step = 2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
        for (std::size_t i = 0; i < n; ++i) {
            re += windowed[i] * std::cos(step * static_cast<double>(i));
            im -= windowed[i] * std::sin(step * static_cast<double>(i));
        }
        const double power = re * re + im * im;
        const double f = static_cast<double>(k) * bin_hz;
        const double harmonic = std::round((f / f0 - 1) / 2) * 2 + 1;
        total += power;
        if (std::abs(f - harmonic * f0) > 6 * bin_hz) away += power;
    }
    return away / total;
}

TEST(ToneSynth, HighToneHasNoAliasesUnlikeANaiveSquareWave) {
    constexpr int kFrequency = 2950;
    ToneSynth synth(kRate);
    synth.set_anchor(0, 0);
    const auto tones = back_to_back({{kFrequency, 5}}, 0);
    const auto x = render(synth, tones, 8000);
    const std::vector<float> steady(x.begin() + 2000, x.begin() + 6800);

    std::vector<float> naive(steady.size());
    for (std::size_t i = 0; i < naive.size(); ++i)
        naive[i] = std::fmod(static_cast<double>(i) * kFrequency / kRate, 1.0) < 0.5 ? 0.3f : -0.3f;

    EXPECT_GT(off_harmonic_power_share(naive, kFrequency), 1e-3);  // the measure sees aliasing
    EXPECT_LT(off_harmonic_power_share(steady, kFrequency), 1e-6);
}

TEST(ToneSynth, ToneAboveTheAudioBandIsSilentRatherThanFoldedBack) {
    ToneSynth synth(kRate);
    synth.set_anchor(0, 0);
    const auto x = render(synth, back_to_back({{32767, 1}}, 0), 4000);
    EXPECT_TRUE(std::all_of(x.begin(), x.end(), [](float v) { return v == 0.0f; }));
}

TEST(ToneSynth, ToneThatArrivesLateStartsAtOnceAndStillEndsOnTime) {
    ToneSynth synth(kRate);
    synth.set_anchor(0, 0);
    std::vector<float> x(2000);
    synth.render(std::span(x).first(1000));
    Tone late{800, 0, 40'000, 0};  // began at sample 0, ends at 1920
    synth.add(late);
    synth.render(std::span(x).subspan(1000));
    expect_exact_boundaries(x, {{800, 1000, 1920}});
}

// An owner that follows a device's clock moves the anchor between tones: a tone that follows on
// still starts on the last one's end sample and keeps its length at the sample rate; a tone after
// silence is placed by the new anchor.
TEST(ToneSynth, SequenceKeepsItsRhythmInSamplesWhenTheAnchorMoves) {
    ToneSynth synth(kRate);
    synth.set_anchor(0, 0);
    synth.add({800, 0, 10'000, 0});
    synth.set_anchor(0, 240, 1.05 * kRate);
    synth.add({1000, 10'000, 20'000, 0});
    synth.add({0, 30'000, 5'000, 0});  // a timed silence follows on too
    synth.add({900, 35'000, 5'000, 0});
    synth.add({800, 100'000, 10'000, 0});
    std::vector<float> x(6000);
    synth.render(x);
    // 240 + 100 ms at 50.4 kHz: 5280.
    expect_exact_boundaries(
        x, {{800, 0, 480}, {1000, 480, 1440}, {900, 1680, 1920}, {800, 5280, 5760}});
}

// A tone handed over a few milliseconds after the last one ended, while that one still sounds,
// joins it; one that comes much later starts where its own time falls.
TEST(ToneSynth, ToneHandedOverALittleLateStillJoinsTheSequence) {
    ToneSynth synth(kRate);
    synth.set_anchor(0, 0);
    synth.add({800, 0, 10'000, 0});
    synth.add({1000, 15'000, 10'000, 0});  // 5 ms late: 480..960
    synth.add({800, 100'000, 10'000, 0});  // 75 ms after: by its own time
    std::vector<float> x(6000);
    synth.render(x);
    expect_exact_boundaries(x, {{800, 0, 480}, {1000, 480, 960}, {800, 4800, 5280}});
}

// The whole path through SDL: the disk audio driver writes what the device would play.
TEST(SdlAudio, DiskDriverPlaysMorseAtItsFrequencyAndLength) {
    const testing::ScratchFolder folder("disk-audio");
    const auto file = folder / "audio.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.string().c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    int rate = 0;
    std::vector<Tone> tones;
    {
        SdlAudio audio;
        if (!audio.active()) GTEST_SKIP() << "SDL has no disk audio driver here";
        rate = audio.sample_rate();
        tones = back_to_back(morse_steps("- ."), monotonic_micros());
        for (const Tone& tone : tones) audio.play(tone);
        const Micros end = tones.back().start + tones.back().duration;
        while (monotonic_micros() < end + 300'000) usleep(10'000);
    }
    unsetenv("SDL_AUDIODRIVER");
    std::ifstream in(file, std::ios::binary);
    std::vector<float> x;
    float sample = 0;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) x.push_back(sample);
    std::filesystem::remove(file);

    // Sounding stretches: the dash, then after a gap the dot.
    std::vector<Span> found;
    for (std::size_t n = 0; n < x.size(); ++n) {
        if (x[n] == 0.0f) continue;
        if (found.empty() || static_cast<std::int64_t>(n) > found.back().end + 10)
            found.push_back({0, static_cast<std::int64_t>(n), 0});
        found.back().end = static_cast<std::int64_t>(n) + 1;
    }
    ASSERT_EQ(found.size(), 2u);
    const auto samples_of = [&](const Tone& tone) { return tone.duration * rate / 1e6; };
    EXPECT_NEAR(static_cast<double>(found[0].end - found[0].start), samples_of(tones[0]), 1.0);
    EXPECT_NEAR(static_cast<double>(found[1].start - found[0].end), samples_of(tones[1]), 1.0);
    EXPECT_NEAR(static_cast<double>(found[1].end - found[1].start), samples_of(tones[2]), 1.0);
    for (const Span& span : found)
        EXPECT_NEAR(measured_frequency(x, span.start, span.end, rate), 800.0, 1.0);
}

}  // namespace
}  // namespace orva
