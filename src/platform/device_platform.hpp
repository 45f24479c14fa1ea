#pragma once

#include <string>
#include <string_view>

#include "console/platform.hpp"

namespace orva {

// A platform on a real machine's screen, keyboard and speaker (the terminal, the desktop window):
// the tour's services, and what the viewer's front end and the program need of the device besides.
class DevicePlatform : public Platform {
  public:
    // As wait_for_key, returning at `deadline` at the latest.
    virtual void wait_for_key_until(Micros deadline) = 0;
    // A line of UTF-8 text (up to 80 columns, a wide character taking two) under the screen, where
    // the device has room for it; nothing is drawn outside the screen otherwise. A device that
    // draws in the PC's glyphs shows a character they lack as "?".
    virtual void set_status(std::string text) = 0;
    virtual void set_muted(bool muted) = 0;
    // Says `text` in the synthesiser's `voice` where one is installed, cutting off whatever was
    // being said; stop_speaking() ends it. A device that can be stopped from its terminal says
    // nothing while it is stopped.
    virtual void speak(std::string_view text, std::string_view voice) = 0;
    virtual void stop_speaking() = 0;
    // Why no tone can sound (in the sound device's words, or that none was asked for), or empty
    // while a sound device is there.
    virtual std::string sound_problem() const = 0;
    // The last notice the print command showed (nothing could be printed), if any.
    virtual const std::string& print_notice() const = 0;
    // The last file problem noted, if any.
    virtual const std::string& file_problem() const = 0;
};

}  // namespace orva
