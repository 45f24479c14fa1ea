#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orva {

// What a terminal said about itself when asked at start.
struct TerminalAnswers {
    // The first number of each primary device attributes answer (ESC [ ? 64 ; ... c): 1 or 6 for
    // a VT100 or VT102, 62 and up for a VT220 or later, which is what xterm-like terminals claim.
    int device_answers = 0;
    std::optional<int> device_class;
    // The DECSCUSR cursor shape in use (DECRQSS), to give back at exit.
    std::optional<int> cursor_shape;
    // Whether the terminal told the colour of palette entry 255: it has the 256 colours.
    bool palette_256 = false;
};

// Takes the terminal's answers out of `bytes` into `answers`. Returns the bytes that were not an
// answer (keys typed meanwhile), in order; an answer still arriving at the end of `bytes` stays
// there for the next call.
std::string take_answers(std::string& bytes, TerminalAnswers& answers);

// The requests whose answers take_answers reads.
inline constexpr std::string_view kAskDeviceAttributes = "\x1b[c";
inline constexpr std::string_view kAskCursorShape = "\x1bP$q q\x1b\\";
inline constexpr std::string_view kAskPaletteEntry255 = "\x1b]4;255;?\x1b\\";

// Whether TERM names a family of terminals that all have the sixteen colours of SGR 90..97 (and
// 100..107), whatever terminfo says of the type.
bool names_sixteen_colour_family(std::string_view term);

}  // namespace orva
