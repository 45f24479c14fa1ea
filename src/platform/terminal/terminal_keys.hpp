#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/platform.hpp"

namespace orva {

// Turns the bytes a terminal sends into the program's keys (keys.hpp): UTF-8 characters into
// their code-page-437 codes, escape sequences of function, cursor and editing keys (with their
// Shift, Ctrl and Alt forms) and ESC followed by a letter (Alt-letter) into extended keys. A lone
// ESC is told from the start of a sequence by the pause after it.
class TerminalKeyDecoder {
  public:
    // How long the bytes after an ESC may take to arrive and still belong to it.
    static constexpr Micros kEscapeWait = 25'000;

    void feed(std::string_view bytes, Micros now);
    // The next complete key, if any; an unfinished sequence waits until kEscapeWait after its
    // last byte and then counts as the keys it began with.
    std::optional<std::string> next(Micros now);
    // When next() may have a key that it lacks now, while an unfinished sequence waits.
    std::optional<Micros> wake_time() const;

  private:
    std::optional<std::string> next_pending(Micros now);

    std::deque<std::string> settled_;  // keys complete before the latest bytes came
    std::string pending_;
    Micros last_byte_time_ = 0;
};

}  // namespace orva
