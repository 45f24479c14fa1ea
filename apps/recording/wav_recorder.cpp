/*
 * Writes a run's sound as a 16-bit mono WAV file. The soundtrack hands its samples to
 * write_samples, which appends and counts them. The header goes out first with a length of 0 and
 * is overwritten in finish, when the count is known.
 */
#include "wav_recorder.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace orva {
namespace {

constexpr int kHeaderBytes = 44;
constexpr int kBytesPerSample = 2;

// Low byte first, as RIFF wants: 0x1234 goes out as 34 12.
void put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

std::string wav_header(std::uint32_t data_bytes) {
    std::string header = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: without data it is 44 - 8 = 36.
    put32(header, data_bytes + kHeaderBytes - 8);
    header += "WAVEfmt ";
    put32(header, 16);
    put16(header, 1);  // PCM
    put16(header, 1);  // mono
    put32(header, Soundtrack::kSampleRate);
    put32(header, Soundtrack::kSampleRate * kBytesPerSample);
    put16(header, kBytesPerSample);
    put16(header, 8 * kBytesPerSample);
    header += "data";
    put32(header, data_bytes);
    return header;
}

}  // namespace

double longest_wav_seconds() {
    return static_cast<double>(std::numeric_limits<std::uint32_t>::max() - kHeaderBytes) /
           (Soundtrack::kSampleRate * kBytesPerSample);
}

std::int16_t pcm16(float sample) {
    // Clamping keeps loud samples from overflowing; 0.5 gives 16383.5, rounded to 16384, and -1
    // gives -32767.
    return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

WavRecorder::WavRecorder(const std::filesystem::path& path)
    : file_(path), soundtrack_([this](std::span<const float> samples) { write_samples(samples); }) {
    file_.write(wav_header(0));
}

void WavRecorder::write_samples(std::span<const float> samples) {
    std::string bytes;
    bytes.reserve(samples.size() * kBytesPerSample);
    for (const float sample : samples) put16(bytes, static_cast<std::uint16_t>(pcm16(sample)));
    data_bytes_ += static_cast<std::int64_t>(bytes.size());
    if (data_bytes_ > std::numeric_limits<std::uint32_t>::max() - kHeaderBytes)
        file_.fail("the sound is too long for a WAV file");
    file_.write(bytes);
}

void WavRecorder::finish(Micros end) {
    // Rendering comes first because it can still add samples to the count that the header takes.
    soundtrack_.render_until(end);
    file_.write_at(0, wav_header(static_cast<std::uint32_t>(data_bytes_)));
    file_.commit();
}

}  // namespace orva
