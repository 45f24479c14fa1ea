#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "console/display_memory.hpp"

namespace orva {

// Microseconds: on the monotonic clock for waits and tones, since 1970-01-01 00:00 UTC for dates.
using Micros = std::int64_t;

inline constexpr double kTicksPerSecond = 18.2;

// A tone's length in clock ticks as microseconds.
inline Micros tone_micros(double duration_ticks) {
    return std::llround(duration_ticks / kTicksPerSecond * 1e6);
}

struct CursorState {
    int row = 1;     // 1..25
    int column = 1;  // 1..80 (81 after a write into column 80, until the next character wraps)
    bool visible = true;
    int start_line = 6;
    int stop_line = 7;
};

// One tone for the speaker: starts at `start` on the monotonic clock and lasts `duration`;
// frequency 0 is a timed silence. Tones arrive in time order and never overlap; a tone whose
// start equals the end of the one before follows it without a gap.
struct Tone {
    int frequency_hz = 0;
    Micros start = 0;
    Micros duration = 0;
    double duration_ticks = 0;
};

// One place where the program waits for a key. The program defines it (the tour's waits carry
// what they show, their chapter and the keys they take); the console only hands it on to the
// platform, so that a front end can tell where the program waits whatever keys led there.
struct KeyWait;

// What the console needs from the machine it runs on. The console model calls nothing else, so a
// terminal, a window or a headless test harness can stand behind it.
class Platform {
  public:
    virtual ~Platform() = default;

    virtual Micros monotonic_now() = 0;
    virtual Micros utc_now() = 0;

    // Shows page 0 and the cursor. Called whenever the program polls a key, waits for a tone or
    // ends; must be cheap when nothing has changed.
    virtual void present(std::span<const std::uint8_t, kPageShownBytes> page0,
                         const CursorState& cursor) = 0;

    // The program begins to wait for a key at `wait`: the keys read from now until one is returned
    // are read there. The same wait begun again right after a key means it swallowed that key.
    // Before the first key poll of the wait, so a key typed ahead is taken there too.
    virtual void key_wait_begins(const KeyWait& /*wait*/) {}

    // The oldest pending key (one or two characters, see keys.hpp), or the empty text. Never waits.
    virtual std::string read_key() = 0;

    // The program polled, found no key, and is about to poll again: block until a key may be
    // there (or a short while has passed), without spinning.
    virtual void wait_for_key() = 0;

    // Block until the monotonic clock reads `deadline` (keys typed meanwhile stay queued).
    virtual void sleep_until(Micros deadline) = 0;

    virtual void sound_tone(const Tone& tone) = 0;
    // Silence the speaker at once and drop every tone not yet finished.
    virtual void stop_tones() = 0;

    // Carries out a command line of the program's own (the order form's print command).
    virtual void run_command(const std::string& command_line) = 0;

    // A file the program can do without could not be made (NAME: where and why); the run goes on
    // and a front end with somewhere to say it tells the user once the run is over.
    virtual void note_file_problem(const std::string& /*notice*/) {}
};

}  // namespace orva
