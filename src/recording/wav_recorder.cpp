/*
 * Streams a run's sound into a mono 16-bit PCM WAV file as the samples are rendered. The
 * constructor writes a header with zero sizes, and the soundtrack then hands blocks of samples to
 * write_samples, which converts and appends them. The running byte count gives both the place in
 * the sound where speech is mixed in and the size for the final header. Finishing renders the
 * remaining sound, appends the chapter cues, writes the real header over the first one and
 * commits, in that order.
 */
#include "recording/wav_recorder.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace orva {
namespace {

// Must equal the length wav_header builds: 12 bytes of RIFF and WAVE, 24 of format chunk, 8 of
// data chunk heading.
constexpr int kHeaderBytes = 44;
constexpr int kBytesPerSample = 2;

// Low byte first, as RIFF wants, whatever the byte order of the machine.
void put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Room kept below the 4 GiB limit for the chunks after the samples.
constexpr std::uint32_t kTrailingChunkRoom = 1 << 16;

// `trailing_bytes`: the chunks after the samples.
std::string wav_header(std::uint32_t data_bytes, std::uint32_t trailing_bytes) {
    std::string header = "RIFF";
    // The RIFF size leaves out its own 8-byte heading: 96000 bytes of samples with nothing after
    // them give 96036.
    put32(header, data_bytes + kHeaderBytes - 8 + trailing_bytes);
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

// The cue points and their labels: a "cue " chunk, then a "LIST" chunk of "labl" entries.
std::string cue_chunks(const std::vector<std::pair<std::int64_t, std::string>>& cues) {
    if (cues.empty()) return {};
    std::string cue = "cue ";
    // A 4-byte count plus 24 bytes a point, so two cues give 52.
    put32(cue, static_cast<std::uint32_t>(4 + 24 * cues.size()));
    put32(cue, static_cast<std::uint32_t>(cues.size()));
    std::string labels = "adtl";
    for (std::size_t i = 0; i < cues.size(); ++i) {
        const auto id = static_cast<std::uint32_t>(i + 1);
        const auto sample = static_cast<std::uint32_t>(cues[i].first);
        put32(cue, id);
        put32(cue, sample);  // the position in play order
        cue += "data";
        put32(cue, 0);  // the chunk and block start: the one data chunk, uncompressed
        put32(cue, 0);
        put32(cue, sample);
        std::string text = cues[i].second + '\0';
        labels += "labl";
        put32(labels, static_cast<std::uint32_t>(4 + text.size()));
        put32(labels, id);
        labels += text;
        // Chunks start on even offsets, and the pad byte is not counted in the size: "Menu" with
        // its NUL is 5 bytes, the size says 9, and one pad byte follows.
        if (text.size() % 2 != 0) labels += '\0';
    }
    std::string list = "LIST";
    put32(list, static_cast<std::uint32_t>(labels.size()));
    return cue + list + labels;
}

}  // namespace

double longest_wav_seconds() {
    return static_cast<double>(std::numeric_limits<std::uint32_t>::max() - kHeaderBytes -
                               kTrailingChunkRoom) /
           (Soundtrack::kSampleRate * kBytesPerSample);
}

// Clamping first keeps the product within 16 bits: -1 gives -32767 and 0.5 gives 16384.
std::int16_t pcm16(float sample) {
    return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

WavRecorder::WavRecorder(const std::filesystem::path& path, const DescribedSound* spoken,
                         const MessageCatalogue& words)
    : file_(path),
      spoken_(spoken),
      words_(words),
      soundtrack_([this](std::span<const float> samples) { write_samples(samples); }) {
    file_.write(wav_header(0, 0));
}

void WavRecorder::write_samples(std::span<const float> samples) {
    if (spoken_) {
        mixed_.assign(samples.begin(), samples.end());
        // The block's first sample index comes from the bytes written before it, so this must run
        // before data_bytes_ grows.
        spoken_->mix_into(data_bytes_ / kBytesPerSample, mixed_);
        samples = mixed_;
    }
    std::string bytes;
    bytes.reserve(samples.size() * kBytesPerSample);
    for (const float sample : samples) put16(bytes, static_cast<std::uint16_t>(pcm16(sample)));
    data_bytes_ += static_cast<std::int64_t>(bytes.size());
    // Keeps the casts to 32 bits in finish from losing anything.
    if (data_bytes_ > std::numeric_limits<std::uint32_t>::max() - kHeaderBytes - kTrailingChunkRoom)
        file_.fail("the sound is too long for a WAV file");
    file_.write(bytes);
}

void WavRecorder::chapter_started(Micros at, int chapter) {
    cues_.emplace_back(soundtrack_.sample_at(at), chapter_title(chapter, words_));
}

void WavRecorder::finish(Micros end) {
    // Goes first because the samples it still delivers must precede the cue chunks and be counted
    // in data_bytes_.
    soundtrack_.render_until(end);
    std::string cues = cue_chunks(cues_);
    // Cues that outgrow the reserved room are dropped whole, which keeps the RIFF size within 32
    // bits.
    if (cues.size() > kTrailingChunkRoom) cues.clear();
    file_.write(cues);
    file_.write_at(0, wav_header(static_cast<std::uint32_t>(data_bytes_),
                                 static_cast<std::uint32_t>(cues.size())));
    file_.commit();
}

}  // namespace orva
