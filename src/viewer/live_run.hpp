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
// throws it as a TourRestart where the tour must be unwound.
class LiveRun {
  public:
    LiveRun(ViewerControls& controls, const TourClocks& tour_clocks);

    Micros monotonic_now();
    Micros utc_now();
    void present(const ShownPage& page, const CursorState& cursor);
    std::string read_key();
    void wait_for_key();
    void sleep_until(Micros deadline);
    void sound_tone(const Tone& tone);
    void stop_tones();
    void run_command(const std::string& command_line);

    // The tour took a key: a new wait for auto mode begins.
    void key_taken() { wait_began_.reset(); }

  private:
    // Reads everything the front end has: the viewer's keys and requests are acted on, the
    // tour's keys are queued for it.
    std::optional<TourRestart> take_input();
    std::optional<TourRestart> act_on(const ViewerRequest& request);
    std::optional<TourRestart> back(std::size_t pauses);
    std::optional<TourRestart> run_chapter_list();
    // Whether a key of the tour reaches it: at a stand nothing may end the tour.
    bool reaches_tour(const std::string& key) const;
    void viewer_active(bool pauses_auto);
    void throw_if(std::optional<TourRestart> restart);
    void wait_with_auto();

    ViewerControls& controls_;
    FrontEnd& front_end_;
    Micros monotonic_offset_;  // tour clock minus front-end clock
    Micros utc_offset_;
    std::deque<std::string> tour_keys_;
    ShownPage page_{};
    CursorState cursor_;
    std::optional<Micros> wait_began_;  // front-end clock, for auto mode
    Micros last_input_;                 // front-end clock, for a stand's idle time
};

}  // namespace orva
