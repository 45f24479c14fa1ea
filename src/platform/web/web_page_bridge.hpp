#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/platform.hpp"

namespace orva::web_page {

// The calls between the program and the page's script (src/platform/web/page/main.js). The page
// keeps the keys, the canvas, the sound and the replay's record; these only pass values across.

// The page draws no cursor (a blinking one would keep a timer running at every pause). `now`: the
// program's monotonic clock as its platform reads it, which the page's blink follows.
void present(const std::uint8_t* page0, Micros now);

// The oldest key the page holds (one or two characters, see keys.hpp), or the empty text.
std::string take_key();

// Gives control back to the browser until a key is held (when `on_key`) or the page's clock
// (performance.now) reaches `deadline_ms` (never when negative).
void wait(double deadline_ms, bool on_key);

void sound_tone(const Tone& tone);
void stop_tones();
// A caption for the sound sounding (see alerts/sound_captions.hpp): `text` from `from` on,
// `text_when_over` from `until` if nothing follows, gone at `linger_until`; the sound began at
// `sound_start` (monotonic microseconds). The empty text: the caption goes at once.
struct Caption {
    std::string text;
    std::string text_when_over;
    Micros sound_start = 0;
    Micros from = 0;
    Micros until = 0;
    Micros linger_until = 0;
};
void show_caption(const Caption& caption);
// Shows a text in the browser's print dialog.
void print_text(const std::string& text);

// Replay mode: the screen at a key taken, a tone, a command line.
void record_snapshot(const std::uint8_t* page0);
void record_tone(double start_ms, int frequency_hz, double ticks);
void record_command(const std::string& command_line);
// Gives control back to the browser until the page is given more keys; returns them in the
// replay's key syntax.
std::string wait_for_more_keys();

// The program is about to wait: the page can note the call stack (see
// scripts/make-asyncify-list.sh).
void note_wait();

// The player's controls: the oldest request of the page's own controls in their text form
// ("back", "chapter 3", ...), or the empty text; whether a key or request is held; the viewer's
// status as JSON for the bar; the sound off or on.
std::string take_request();
bool input_held();
void show_status(const std::string& json);
void set_muted(bool muted);

// The tour stopped: "ended" or "fatal" with the fatal error's message.
void tour_stopped(const char* status, const std::string& message);

}  // namespace orva::web_page
