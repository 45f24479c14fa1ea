#pragma once

#include <cstddef>
#include <memory>

#include "viewer/front_end.hpp"
#include "viewer/silent_stage.hpp"
#include "viewer/viewer_controls.hpp"

namespace orva {

// Runs the tour on a front end with the viewer's controls around it: BKSP steps back to the wait
// seen before, F2 or F12 opens the chapter list, F9 turns the sound off and on, and the front
// end's own controls ask for the same and more (a pause along the path, auto mode). The viewer is
// where the tour waits, known by the wait's own identity whatever keys led there. Stepping back
// and going to a pause run the tour again from its start, without a screen or a sound, to the
// wait wanted (playing back the run so far, or fast-forwarding along the guided path), and then
// hand it over to the front end.
class Viewer {
  public:
    Viewer(FrontEnd& front_end, const ViewerOptions& options);

    // Until the tour ends (ProgramEnd, or auto mode at its end without a loop); FatalError and
    // the front end's own exceptions pass.
    void run();
    // One run of the tour, until it ends or the viewer restarts it (a step back, a chapter, a
    // loop); false once the viewer is done. run() is these one after another; the page calls it
    // once a call, and each return gives back the stack that the session's caught exception
    // may have left behind (see apps/orvademo_web.cpp).
    bool run_session();

    // The wait the tour is at or moving on from, and its pause along the guided path (1-based;
    // 0 for a wait off the path).
    const KeyWait& wait() const { return controls_.wait(); }
    std::size_t pause() const { return controls_.pause(); }
    // How many times the tour started from its title (loops and fresh starts, not steps back).
    int starts() const { return starts_; }
    ViewerStatus status() const { return controls_.status(); }

  private:
    class Session;

    ViewerControls controls_;
    // How the next session starts: silently to a pause, or live from the title (none).
    std::unique_ptr<SilentStage> next_stage_;
    bool started_ = false;
    int starts_ = 0;
};

}  // namespace orva
