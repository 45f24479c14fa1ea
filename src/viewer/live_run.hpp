#pragma once

#include <deque>
#include <optional>
#include <string>

#include "viewer/chapter_list.hpp"
#include "viewer/silent_stage.hpp"
#include "viewer/tour_restart.hpp"
#include "viewer/viewer_controls.hpp"

namespace orva {

// The tour live on the front end: its clocks go on from where the run stood as it went live, its
// screens and tones reach the front end, and the viewer's own keys and requests are taken out of
// the input before the tour sees any of it. A call that meets a viewer command returns it, or
// throws it as a TourRestart where the tour must be unwound. The tour's keys go only to its
// waits: of the keys typed while it is busy (a sound, a delay) one is kept for the next wait and
// the rest are dropped, so that no wait passes unseen.
class LiveRun {
  public:
    LiveRun(ViewerControls& controls, const TourClocks& tour_clocks);

    Micros monotonic_now();
    Micros utc_now();
    void present(const ShownPage& page, const CursorState& cursor);
    // The tour's next key at a wait; none for a look at the keyboard outside one (the key stays
    // for the wait).
    std::string read_key();
    void wait_for_key();
    void sleep_until(Micros deadline);
    void sound_tone(const Tone& tone);
    void stop_tones();
    void run_command(const std::string& command_line);

    // The tour waits for a key: at a wait of its own (`new_wait`), or at the same one again after
    // it swallowed a key. Of the keys held since the last wait, the first is kept for a new one.
    void wait_began(bool new_wait);
    // The tour took a key at its wait: it is busy until the next, and auto mode's delay begins
    // afresh there.
    void key_taken();

  private:
    // Reads everything the front end has: the viewer's keys and requests are acted on, the
    // tour's keys are queued for it.
    std::optional<TourRestart> take_input();
    std::optional<TourRestart> act_on(const ViewerRequest& request);
    std::optional<TourRestart> back(std::size_t pauses);
    std::optional<TourRestart> run_chapter_list();
    // Whether a key of the tour reaches it: at a stand nothing may end the tour.
    bool reaches_tour(const std::string& key) const;
    // A key for the tour: queued at a wait, kept while the tour is busy only if none is yet.
    void hold(const std::string& key);
    void viewer_active(bool pauses_auto);
    void throw_if(std::optional<TourRestart> restart);
    void wait_with_auto();

    ViewerControls& controls_;
    FrontEnd& front_end_;
    Micros monotonic_offset_;  // tour clock minus front-end clock
    Micros utc_offset_;
    std::deque<std::string> tour_keys_;
    bool at_wait_ = false;
    ShownPage page_{};
    CursorState cursor_;
    std::optional<Micros> wait_began_;  // front-end clock, for auto mode
    Micros last_input_;                 // front-end clock, for a stand's idle time
};

}  // namespace orva
