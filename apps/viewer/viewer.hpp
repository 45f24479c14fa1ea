#pragma once

#include <cstddef>
#include <optional>

#include "console/file_lookup.hpp"
#include "viewer/front_end.hpp"
#include "viewer/tour_record.hpp"

namespace orva {

struct ViewerOptions {
    // At a pause where no key comes for this long, the guided path's key is typed.
    std::optional<Micros> auto_delay;
    // With auto_delay: after the closing, start again from the title instead of ending.
    bool loop = false;
    bool muted = false;
    FileFolders files;  // where the tour finds its files
};

// Runs the tour on a front end with the viewer's own keys around it: BKSP steps back one pause,
// F12 opens the chapter menu, F9 turns the sound off and on. Stepping back and jumping to a
// chapter run the tour again from its start, without a screen or a sound, to the pause wanted
// (with the keys and clock readings taken so far, or with the guided path's), and then hand it
// over to the front end.
class Viewer {
  public:
    Viewer(FrontEnd& live, ViewerOptions options);
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    // Until the tour ends (ProgramEnd); FatalError and the front end's own exceptions pass.
    void run();

    // The pause the tour is at or moving on from (1-based, along the guided path), for the tests.
    std::size_t pause() const { return pause_; }
    // How many times the tour started from its title (loops and fresh starts, not steps back).
    int starts() const { return starts_; }

  private:
    class Session;
    friend class Session;

    enum class Command { kNone, kBack, kMenu };
    bool on_key(const std::string& key);
    void show_status();

    FrontEnd& live_;
    ViewerOptions options_;
    Command pending_ = Command::kNone;
    bool menu_open_ = false;
    bool muted_ = false;
    std::size_t pause_ = 1;
    int starts_ = 0;
};

}  // namespace orva
