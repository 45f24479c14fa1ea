/*
 * Renders the samples up to the time of each tone or stop before passing it to the synthesiser, so
 * that it cannot alter sound from before that time.
 */
#include "recording/soundtrack.hpp"

#include <algorithm>

namespace orva {

namespace {
constexpr std::size_t kPiece = 4096;
}

Soundtrack::Soundtrack(Sink sink) : synth_(kSampleRate), sink_(std::move(sink)), buffer_(kPiece) {
    synth_.set_anchor(0, 0);
}

void Soundtrack::render_until(Micros time) {
    const std::int64_t until = synth_.sample_at(time);
    while (synth_.position() < until) {
        // A gap of 10,000 samples goes out as pieces of 4096, 4096 and 1808.
        const auto count =
            static_cast<std::size_t>(std::min<std::int64_t>(until - synth_.position(), kPiece));
        const std::span<float> piece(buffer_.data(), count);
        synth_.render(piece);
        sink_(piece);
    }
}

void Soundtrack::tone_queued(Micros at, const Tone& tone) {
    render_until(at);
    synth_.add(tone);
}

void Soundtrack::tones_stopped(Micros at) {
    render_until(at);
    synth_.stop();
}

}  // namespace orva
