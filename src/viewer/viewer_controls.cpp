/*
 * Keeps sound, auto mode and the current wait from one run of the tour to the next, and hands them
 * to the front end as one whole status. Most setters send it at once through show(), while
 * set_wait and leave_wait only mark it pending for show_pending. Nothing is sent while hidden.
 */
#include "viewer/viewer_controls.hpp"

namespace orva {

ViewerControls::ViewerControls(FrontEnd& front_end, const ViewerOptions& options)
    : front_end_(front_end), options_(options), muted_(options.muted) {
    // A stand plays by itself: with the default delay where none is given.
    if (options_.kiosk_idle && !options_.auto_delay) options_.auto_delay = kDefaultAutoDelay;
    front_end_.set_muted(muted_);
}

void ViewerControls::set_wait(const KeyWait& wait, std::size_t waits_before) {
    // Waits are compared by address, so the same wait begun again keeps its notice.
    if (&wait != wait_) nothing_before_ = false;
    wait_ = &wait;
    waits_before_ = waits_before;
    waiting_ = true;
    pending_ = true;
}

void ViewerControls::leave_wait() {
    waiting_ = false;
    pending_ = true;
}

void ViewerControls::show_pending() {
    if (pending_) show();
}

void ViewerControls::toggle_sound() {
    muted_ = !muted_;
    front_end_.set_muted(muted_);
    show();
}

void ViewerControls::pause_auto() {
    if (!options_.auto_delay || auto_paused_) return;
    auto_paused_ = true;
    show();
}

void ViewerControls::play_auto() {
    if (!options_.auto_delay) options_.auto_delay = kDefaultAutoDelay;
    auto_paused_ = false;
    // A countdown left over from the pause would otherwise stay in the status.
    resumes_in_.reset();
    show();
}

void ViewerControls::set_auto_delay(Micros delay) {
    // A delay of 0 still turns auto mode on, as only an empty optional means off; a pause stays in
    // force.
    options_.auto_delay = delay;
    show();
}

void ViewerControls::set_chapter_list_open(bool open) {
    chapter_list_open_ = open;
    show();
}

void ViewerControls::set_nothing_before(bool shown) {
    nothing_before_ = shown;
    show();
}

void ViewerControls::set_resumes_in(std::optional<Micros> left) {
    // An unchanged time left causes no redraw.
    if (left == resumes_in_) return;
    resumes_in_ = left;
    show();
}

void ViewerControls::set_shown(bool shown) {
    shown_ = shown;
    show();
}

ViewerStatus ViewerControls::status() const {
    ViewerStatus status = status_at_wait(*wait_);
    status.waiting = waiting_;
    status.waits_before = waits_before_;
    status.kiosk = kiosk();
    status.muted = muted_;
    status.sound_device = front_end_.sound_problem().empty();
    status.auto_mode = auto_running();
    status.auto_paused = options_.auto_delay && auto_paused_;
    status.auto_delay = auto_delay();
    status.resumes_in = resumes_in_;
    status.chapter_list_open = chapter_list_open_;
    status.nothing_before = nothing_before_;
    return status;
}

void ViewerControls::show() {
    // Cleared even while hidden, since set_shown(true) sends the full status anyway.
    pending_ = false;
    if (shown_) front_end_.show_status(status());
}

}  // namespace orva
