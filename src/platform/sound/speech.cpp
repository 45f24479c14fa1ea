/*
 * Turns the synthesiser's WAV output into float samples and keeps at most one text being spoken
 * aloud. synthesize_speech() passes the bytes it collected through read_speech_wav() and then
 * resample(), so a bad file surfaces as an exception before any resampling. Voice owns the running
 * SpokenText and a copy of its words, because resuming means starting a new synthesiser with the
 * same text.
 */
#include "platform/sound/speech.hpp"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace orva {

namespace {

// The caller checks the bounds, and `size` is at most 4. Going through unsigned char keeps bytes
// from 0x80 up from sign-extending over the higher ones: 0x44 0xAC gives 0xAC44, 44100.
std::uint32_t little_endian(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

}  // namespace

std::string speech_program_missing_text() {
    return std::string(kSpeechProgram) +
           " is not installed: it speaks the descriptions (Debian's package espeak-ng)";
}

SpeechSamples read_speech_wav(std::string_view bytes) {
    const auto fail = [](const char* what) {
        throw std::runtime_error(std::string(kSpeechProgram) + " gave " + what);
    };
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        fail("no WAV file");
    SpeechSamples speech;
    bool format_seen = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t size = little_endian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > bytes.size()) fail("a short WAV format");
            const auto encoding = little_endian(bytes, body, 2);
            const auto channels = little_endian(bytes, body + 2, 2);
            const auto bits = little_endian(bytes, body + 14, 2);
            speech.sample_rate = static_cast<int>(little_endian(bytes, body + 4, 4));
            if (encoding != 1 || channels != 1 || bits != 16 || speech.sample_rate <= 0)
                fail("a WAV format other than 16-bit mono PCM");
            format_seen = true;
        } else if (id == "data") {
            if (!format_seen) fail("WAV data before its format");
            // Written as it is made, the data's length stands for "to the end of the file".
            const std::size_t end =
                std::min<std::size_t>(bytes.size(), body + static_cast<std::size_t>(size));
            // An odd byte left at the end is dropped. Dividing by 32768 maps -32768 to exactly -1,
            // while 32767 stays just below 1.
            for (std::size_t i = body; i + 2 <= end; i += 2) {
                const auto value = static_cast<std::int16_t>(little_endian(bytes, i, 2));
                speech.samples.push_back(static_cast<float>(value) / 32768.0f);
            }
            return speech;
        }
        // Chunks are padded to an even length that their size leaves out: a size of 5 advances 6
        // bytes.
        at = body + size + (size & 1);
    }
    fail("a WAV file without data");
    return speech;
}

void Voice::say(std::string_view text, std::string_view voice) {
    // Destroying the old speech first kills its synthesiser, so two texts never overlap.
    spoken_.reset();
    text_ = text;
    voice_ = voice;
    held_ = false;
    spoken_.emplace(text_, voice_);
}

void Voice::hush() {
    spoken_.reset();
    text_.clear();
    held_ = false;
}

void Voice::hold() {
    // Asked before the reset destroys the object; a text already finished is not said again.
    held_ = spoken_ && !spoken_->ended();
    spoken_.reset();
}

void Voice::go_on() {
    if (held_) spoken_.emplace(text_, voice_);
    held_ = false;
}

std::vector<float> resample(const std::vector<float>& samples, int from_rate, int to_rate) {
    if (samples.empty() || from_rate == to_rate) return samples;
    const auto count =
        static_cast<std::size_t>(static_cast<std::int64_t>(samples.size()) * to_rate / from_rate);
    std::vector<float> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Exact integer positions, so that no rounding of doubles differs between machines.
        const std::int64_t scaled = static_cast<std::int64_t>(i) * from_rate;
        // From 22050 to 44100, output 3 gives scaled 66150: index 1, remainder 22050, so halfway
        // between samples 1 and 2. Past the last sample its value is held.
        const auto index = static_cast<std::size_t>(scaled / to_rate);
        const float fraction = static_cast<float>(scaled % to_rate) / static_cast<float>(to_rate);
        const float a = samples[index];
        const float b = index + 1 < samples.size() ? samples[index + 1] : a;
        out[i] = a + (b - a) * fraction;
    }
    return out;
}

std::string speech_voice_for(std::string_view language) {
    // An empty code counts as English.
    if (language.empty() || language == "en") return std::string(kSpeechVoice);
    return std::string(language);
}

}  // namespace orva
