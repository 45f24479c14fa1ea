#pragma once

// Words spoken by the host's speech synthesiser (Debian's espeak-ng): aloud through its own sound
// output while the program goes on, or rendered to samples for a recording. The synthesiser runs
// as a child process without a shell; the text goes to it on its standard input, so no text can
// be taken for an option or a command.

#include <sys/types.h>

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace orva {

inline constexpr std::string_view kSpeechProgram = "espeak-ng";
// The voice and rate every description is said in, so that the same text always sounds the same:
// the English voice, or the voice of the viewer's language (its code, as espeak-ng names it).
inline constexpr std::string_view kSpeechVoice = "en-us";
inline constexpr std::string_view kSpeechWordsPerMinute = "165";

// Where the speech program is on PATH, if it is installed.
std::optional<std::string> find_speech_program();

// The one-line message for a synthesiser that is not installed.
std::string speech_program_missing_text();

// `text` rendered as mono samples (full scale +-1) at `sample_rate`. The same text gives the same
// samples. Throws std::runtime_error with a one-line message when the synthesiser is missing or
// fails.
std::vector<float> synthesize_speech(std::string_view text, int sample_rate,
                                     std::string_view voice = kSpeechVoice);

// The synthesiser's voice for a language code of the viewer's ("de"): English's own voice for
// "en", else the language's.
std::string speech_voice_for(std::string_view language);

// The samples of a WAV file as the synthesiser writes it (16-bit PCM, mono; a data chunk whose
// length may stand for "to the end"), and its sample rate. Throws std::runtime_error.
struct SpeechSamples {
    int sample_rate = 0;
    std::vector<float> samples;
};
SpeechSamples read_speech_wav(std::string_view bytes);

// `samples` at `from_rate` resampled to `to_rate` (linear interpolation: speech has little above
// a few kHz, and the result is the same on every machine).
std::vector<float> resample(const std::vector<float>& samples, int from_rate, int to_rate);

// Says a text aloud through the synthesiser's own sound output, at once and without waiting for
// it. The speech stops when this is destroyed; a synthesiser that ends by itself is collected at
// once, so no ended child waits to be collected. When the synthesiser cannot be started, nothing
// is said and started() is false.
class SpokenText {
  public:
    explicit SpokenText(std::string_view text, std::string_view voice = kSpeechVoice);
    ~SpokenText();
    SpokenText(const SpokenText&) = delete;
    SpokenText& operator=(const SpokenText&) = delete;

    bool started() const { return child_ > 0; }
    // Whether the synthesiser has ended (said it all, or failed).
    bool ended();

  private:
    void collect();

    pid_t child_ = -1;
    std::mutex mutex_;
    bool collected_ = false;
    std::thread collector_;
};

// What the program says aloud, one text at a time: a new text cuts off the one before. A program
// stopped by its user (Ctrl-Z) must not go on talking over the shell, and a sentence cut in half
// tells nothing: hold() silences it, and go_on() says what it cut off again from its start.
class Voice {
  public:
    void say(std::string_view text, std::string_view voice = kSpeechVoice);
    void hush();
    void hold();
    void go_on();

  private:
    std::string text_;
    std::string voice_;
    std::optional<SpokenText> spoken_;
    bool held_ = false;
};

}  // namespace orva
