#include "platform/sound/speech.hpp"

#include <stdexcept>

// The Windows programs have no speech synthesiser of the host's to run: nothing is said, and a
// recording that asks for spoken descriptions is refused with the same message as where the
// synthesiser is not installed.
namespace orva {

std::optional<std::string> find_speech_program() {
    return std::nullopt;
}

std::vector<float> synthesize_speech(std::string_view, int, std::string_view) {
    throw std::runtime_error(speech_program_missing_text());
}

SpokenText::SpokenText(std::string_view, std::string_view) {}

void SpokenText::collect() {}

bool SpokenText::ended() {
    return true;
}

SpokenText::~SpokenText() = default;

}  // namespace orva
