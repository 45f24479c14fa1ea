#pragma once

#include <cstddef>

#include "viewer/front_end.hpp"
#include "viewer/viewer_controls.hpp"

namespace orva {

// Runs the tour on a front end with the viewer's controls around it: BKSP steps back a pause,
// F12 opens the chapter list, F9 turns the sound off and on, and the front end's own controls ask
// for the same and more (a pause along the path, auto mode). Stepping back and going to a pause
// run the tour again from its start, without a screen or a sound, to the pause wanted (playing
// back the run so far, or fast-forwarding along the guided path), and then hand it over to the
// front end.
class Viewer {
  public:
    Viewer(FrontEnd& front_end, const ViewerOptions& options);

    // Until the tour ends (ProgramEnd, or auto mode at its end without a loop); FatalError and
    // the front end's own exceptions pass.
    void run();

    // The pause the tour is at or moving on from (1-based, along the guided path).
    std::size_t pause() const { return controls_.pause(); }
    // How many times the tour started from its title (loops and fresh starts, not steps back).
    int starts() const { return starts_; }
    ViewerStatus status() const { return controls_.status(); }

  private:
    class Session;

    ViewerControls controls_;
    int starts_ = 0;
};

}  // namespace orva
