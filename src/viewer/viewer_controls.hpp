#pragma once

#include <cstddef>
#include <optional>

#include "console/file_lookup.hpp"
#include "console/message_catalogue.hpp"
#include "tour/guided_path.hpp"
#include "tour/key_wait.hpp"
#include "viewer/front_end.hpp"
#include "viewer/viewer_status.hpp"

namespace orva {

// Auto mode's delay where none is given, and a stand's idle time before auto mode resumes: each
// front end's options and the page's controls take them from here.
inline constexpr Micros kDefaultAutoDelay = 6'000'000;
inline constexpr Micros kDefaultKioskIdle = 30'000'000;

// The delays and idle times a front end takes for those, from none to an hour: the programs'
// options are checked against them and the page brings its address's values into them.
struct MicrosRange {
    Micros least;
    Micros most;
};
inline constexpr MicrosRange kAutoDelayRange{0, 3'600'000'000};
inline constexpr MicrosRange kKioskIdleRange{0, 3'600'000'000};

struct ViewerOptions {
    // At a pause where no key comes for this long, the guided path's key is typed.
    std::optional<Micros> auto_delay;
    // With auto_delay: after the closing, start again from the title instead of ending.
    bool loop = false;
    bool muted = false;
    // A key of the viewer's (or a tap) pauses auto mode until it is asked to play again.
    bool keys_pause_auto = false;
    // For a stand: ESC never ends the tour, nothing is printed, it loops for ever, and auto mode
    // (with auto_delay, or the default) resumes after this long without input.
    std::optional<Micros> kiosk_idle;
    // The first run goes silently along the guided path to this pause (1-based) before it goes
    // live, as for an address that names a pause.
    std::size_t start_pause = 1;
    FileFolders files;  // where the tour finds its files
    // The viewer's own words (the chapter list's); it must outlive the viewer.
    const MessageCatalogue* words = &english_catalogue();
};

// What the viewer's keys and its front end's requests set, across the runs of the tour, and the
// status they make with the wait the tour is at.
class ViewerControls {
  public:
    ViewerControls(FrontEnd& front_end, const ViewerOptions& options);

    FrontEnd& front_end() { return front_end_; }
    const ViewerOptions& options() const { return options_; }

    // The wait the tour is at, or last left while it is busy after a key.
    const KeyWait& wait() const { return *wait_; }
    // Its pause along the guided path, 0 off the path.
    std::size_t pause() const { return pause_of(*wait_); }
    std::size_t waits_before() const { return waits_before_; }
    bool waiting() const { return waiting_; }
    // The tour waits at `wait`, with `waits_before` waits of this run before it; or it took a key
    // and is busy. Both are shown once the front end is next asked to wait (show_pending), so that
    // a wait passed at once leaves no trace on the front end.
    void set_wait(const KeyWait& wait, std::size_t waits_before);
    void leave_wait();
    void show_pending();
    void toggle_sound();
    bool auto_running() const { return options_.auto_delay && !auto_paused_; }
    void pause_auto();
    void play_auto();
    void set_auto_delay(Micros delay);
    Micros auto_delay() const { return options_.auto_delay.value_or(0); }
    bool kiosk() const { return options_.kiosk_idle.has_value(); }
    // Nothing is printed in auto mode or at a stand.
    bool prints() const { return !options_.auto_delay && !kiosk(); }

    void set_chapter_list_open(bool open);
    void set_nothing_before(bool shown);
    void set_resumes_in(std::optional<Micros> left);
    // Whether the status goes to the front end: not while a run goes silently forward.
    void set_shown(bool shown);

    ViewerStatus status() const;
    void show();

  private:
    FrontEnd& front_end_;
    ViewerOptions options_;
    const KeyWait* wait_ = kGuidedPath.front();
    std::size_t waits_before_ = 0;
    bool waiting_ = true;
    bool pending_ = false;
    bool muted_ = false;
    bool auto_paused_ = false;
    bool chapter_list_open_ = false;
    bool nothing_before_ = false;
    std::optional<Micros> resumes_in_;
    bool shown_ = false;
};

}  // namespace orva
