/*
 * Stands between the running tour and the front end, passing on screens, tones and waits while
 * picking the viewer's own commands out of the input. Waits, sleeps and the tour's looks at the
 * keyboard can lead to take_input, which queues the tour's keys and returns a TourRestart when the
 * run must be left; the calling method throws it. The chapter list runs an input loop of its own
 * inside take_input. Calls from the tour use tour time, idle and auto timing use front-end time,
 * and two offsets join them, shifting each time the list has been open.
 */
#include "viewer/live_run.hpp"

#include <algorithm>

#include "console/keys.hpp"
#include "tour/guided_path.hpp"

namespace orva {
namespace {

const std::string kBackspace(1, '\b');
const std::string kF9 = function_key(9).value();
constexpr Micros kSecond = 1'000'000;

// The path's key at a wait, as the program reads it.
std::string path_key_of(const KeyWait& wait) {
    return key_from_name(wait.path_key).value();
}

}  // namespace

LiveRun::LiveRun(ViewerControls& controls, const TourClocks& tour_clocks)
    : controls_(controls), front_end_(controls.front_end()) {
    const Micros monotonic = front_end_.monotonic_now();
    const Micros utc = front_end_.utc_now();
    // An offset is tour time minus front-end time: a tour at 90 s on a front end at 1000 s gets
    // -910 s. A clock without a value starts at offset 0.
    monotonic_offset_ = tour_clocks.monotonic.value_or(monotonic) - monotonic;
    utc_offset_ = tour_clocks.utc.value_or(utc) - utc;
    last_input_ = monotonic;
}

Micros LiveRun::monotonic_now() {
    return front_end_.monotonic_now() + monotonic_offset_;
}

Micros LiveRun::utc_now() {
    return front_end_.utc_now() + utc_offset_;
}

void LiveRun::present(const ShownPage& page, const CursorState& cursor) {
    page_ = page;
    cursor_ = cursor;
    front_end_.present(page, cursor);
}

std::string LiveRun::read_key() {
    // Outside a wait the input is still read, for the viewer's commands, but a tour key stays
    // queued and the answer is empty.
    if (tour_keys_.empty() || !at_wait_) throw_if(take_input());
    if (tour_keys_.empty() || !at_wait_) return {};
    std::string key = std::move(tour_keys_.front());
    tour_keys_.pop_front();
    return key;
}

void LiveRun::wait_began(bool new_wait) {
    at_wait_ = true;
    if (!new_wait) return;
    // Of keys A, B and C typed together at one wait, the tour takes A there, B is kept for this
    // wait and C is dropped.
    if (tour_keys_.size() > 1) tour_keys_.resize(1);
    // Kept while the tour was busy elsewhere: at a stand it may not reach this wait.
    if (!tour_keys_.empty() && !reaches_tour(tour_keys_.front())) tour_keys_.clear();
}

void LiveRun::key_taken() {
    at_wait_ = false;
    wait_began_.reset();
}

// May return without a tour key, for example after a viewer command or a step of the countdown, so
// the caller has to ask again.
void LiveRun::wait_for_key() {
    if (!tour_keys_.empty()) return;
    controls_.show_pending();
    if (controls_.auto_running()) return wait_with_auto();
    if (controls_.kiosk() && controls_.options().auto_delay) {
        // Paused at a stand: auto mode comes back once nobody has touched anything for a while.
        const Micros resume_at = last_input_ + *controls_.options().kiosk_idle;
        const Micros now = front_end_.monotonic_now();
        if (now >= resume_at) {
            controls_.play_auto();
            return;
        }
        const Micros left = resume_at - now;
        // The countdown shows whole seconds rounded up, and the wait ends when the number is due
        // to change: with 2.3 s left it shows 3 and waits 0.3 s, then shows 2 and waits a full
        // second.
        controls_.set_resumes_in((left + kSecond - 1) / kSecond * kSecond);
        // Once a second, for the countdown.
        front_end_.wait_for_key_until(now + std::min(left, (left - 1) % kSecond + 1));
        throw_if(take_input());
        return;
    }
    front_end_.wait_for_key();
    throw_if(take_input());
}

void LiveRun::wait_with_auto() {
    const Micros delay = controls_.auto_delay();
    const Micros now = front_end_.monotonic_now();
    // Kept when the wait ends early, so the next call waits only for the rest of the delay; a
    // reset gives the full delay again.
    if (!wait_began_) wait_began_ = now;
    if (now < *wait_began_ + delay) {
        front_end_.wait_for_key_until(*wait_began_ + delay);
        throw_if(take_input());
        return;
    }
    // Nobody pressed a key for the whole delay: the guided path's key for this pause.
    wait_began_.reset();
    // Here the automatic run is over, so the tour is unwound instead of being given a key.
    if (controls_.wait().ends_auto) throw TourRestart{TourRestart::Kind::kAutoFinished};
    tour_keys_.push_back(path_key_of(controls_.wait()));
}

void LiveRun::sleep_until(Micros deadline) {
    wait_began_.reset();  // the tour is busy, not at a pause
    controls_.show_pending();
    // Input ends the front end's sleep early, so that a key of the viewer's acts at once.
    do {
        // The deadline is in tour time and is converted anew each round, because the chapter list
        // may have changed the offset: open for 5 s, it moves the front end's deadline 5 s later.
        front_end_.sleep_until(deadline - monotonic_offset_);
        throw_if(take_input());
    } while (monotonic_now() < deadline);
}

void LiveRun::sound_tone(const Tone& tone) {
    Tone on_front_end = tone;
    on_front_end.start -= monotonic_offset_;
    front_end_.sound_tone(on_front_end);
}

void LiveRun::stop_tones() {
    front_end_.stop_tones();
}

void LiveRun::run_command(const std::string& command_line) {
    if (!controls_.prints()) return;
    controls_.show_pending();
    front_end_.run_command(command_line);
    throw_if(take_input());
}

void LiveRun::throw_if(std::optional<TourRestart> restart) {
    if (restart) throw *restart;
}

std::optional<TourRestart> LiveRun::take_input() {
    std::size_t backs = 0;
    for (;;) {
        if (const std::optional<ViewerRequest> request = front_end_.read_request()) {
            viewer_active(request->kind != ViewerRequest::Kind::kAutoPlay);
            if (request->kind == ViewerRequest::Kind::kBack) {
                // Summed until the input is drained, so BKSP twice and a request for 3 make one
                // step of 5 pauses.
                backs += request->count;
            } else if (auto restart = act_on(*request)) {
                return restart;
            }
            continue;
        }
        const std::string key = front_end_.read_key();
        if (key.empty()) break;
        viewer_active(true);
        if (key == kF9) {
            controls_.toggle_sound();
        } else if (key == kBackspace) {
            ++backs;
        } else if (backs != 0) {
            // Typed together with BKSP: it belonged to the pause being left.
        } else if (opens_chapter_list(key)) {
            if (auto restart = run_chapter_list()) return restart;
        } else if (reaches_tour(key)) {
            hold(key);
        }
    }
    if (backs != 0) return back(backs);
    return std::nullopt;
}

std::optional<TourRestart> LiveRun::act_on(const ViewerRequest& request) {
    using Kind = ViewerRequest::Kind;
    switch (request.kind) {
        case Kind::kBack:
            return back(request.count);
        case Kind::kNext:
            // Put to the same test as a typed key, so at a stand a button cannot end the tour
            // either.
            if (const std::string key = path_key_of(controls_.wait()); reaches_tour(key)) hold(key);
            return std::nullopt;
        case Kind::kChapterList:
            return run_chapter_list();
        case Kind::kChapter:
            // A chapter out of range is ignored, whereas a pause out of range, below, is moved to
            // the nearest one: 0 becomes 1.
            if (request.count < 1 || request.count > kChapters.size()) return std::nullopt;
            return TourRestart{TourRestart::Kind::kToPause,
                               first_step_of_chapter(static_cast<int>(request.count))};
        case Kind::kPause:
            return TourRestart{TourRestart::Kind::kToPause,
                               std::clamp<std::size_t>(request.count, 1, kGuidedPath.size())};
        case Kind::kToggleSound:
            controls_.toggle_sound();
            return std::nullopt;
        case Kind::kAutoPlay:
            controls_.play_auto();
            wait_began_.reset();
            return std::nullopt;
        case Kind::kAutoPause:
            controls_.pause_auto();
            return std::nullopt;
        case Kind::kAutoDelay:
            controls_.set_auto_delay(request.delay);
            wait_began_.reset();
            return std::nullopt;
        case Kind::kStartAgain:
            return TourRestart{TourRestart::Kind::kFromTitle};
    }
    return std::nullopt;
}

std::optional<TourRestart> LiveRun::back(std::size_t pauses) {
    // At the first pause there is nothing to go back to: the controls are told so and the tour
    // stays where it is.
    if (controls_.waiting() && controls_.waits_before() == 0) {
        controls_.set_nothing_before(true);
        return std::nullopt;
    }
    return TourRestart{TourRestart::Kind::kBack, pauses};
}

std::optional<TourRestart> LiveRun::run_chapter_list() {
    front_end_.stop_tones();
    const Micros opened = front_end_.monotonic_now();
    ChapterList list(controls_.wait().chapter, *controls_.options().words);
    controls_.set_chapter_list_open(true);
    CursorState hidden = cursor_;
    hidden.visible = false;
    std::optional<TourRestart> outcome;
    // Every key typed while the list is open ends here: none reaches the tour afterwards.
    for (bool open = true; open;) {
        front_end_.present(list.drawn_over(page_), hidden);
        const std::string key = front_end_.read_key();
        // Keys come first here; a request is read only when there is no key, and the kinds not
        // handled below are dropped.
        const std::optional<ViewerRequest> request =
            key.empty() ? front_end_.read_request() : std::nullopt;
        if (key.empty() && !request) {
            front_end_.wait_for_key();
            continue;
        }
        if (key == kF9 || (request && request->kind == ViewerRequest::Kind::kToggleSound)) {
            controls_.toggle_sound();
        } else if (request) {
            if (request->kind == ViewerRequest::Kind::kChapterList) open = false;
            if (request->kind == ViewerRequest::Kind::kChapter ||
                request->kind == ViewerRequest::Kind::kPause) {
                // A chapter out of range gives no outcome, and the list stays open.
                outcome = act_on(*request);
                open = !outcome;
            }
        } else {
            const ChapterList::Outcome taken = list.take_key(key);
            open = taken == ChapterList::Outcome::kOpen;
            if (taken == ChapterList::Outcome::kChosen)
                outcome =
                    TourRestart{TourRestart::Kind::kToPause, first_step_of_chapter(list.chosen())};
        }
    }
    controls_.set_chapter_list_open(false);
    // The tour's clocks stand still while the list is up.
    const Micros open_for = front_end_.monotonic_now() - opened;
    // A list open for 4 s lowers both offsets by 4 s, so tour time resumes at the value it had on
    // opening.
    monotonic_offset_ -= open_for;
    utc_offset_ -= open_for;
    // Auto mode's delay and a stand's idle time both count afresh from the closing of the list.
    wait_began_.reset();
    last_input_ = front_end_.monotonic_now();
    if (!outcome) front_end_.present(page_, cursor_);
    return outcome;
}

bool LiveRun::reaches_tour(const std::string& key) const {
    if (!controls_.kiosk()) return true;
    const KeyWait& wait = controls_.wait();
    // At a stand no key gets through such a wait; at the others only keys marked as ending the
    // tour are held back.
    if (wait.ends_auto) return false;
    const WaitKey* entry = key_entry(wait, key);
    return !(entry && entry->ends_tour);
}

void LiveRun::hold(const std::string& key) {
    if (at_wait_ || tour_keys_.empty()) tour_keys_.push_back(key);
}

void LiveRun::viewer_active(bool pauses_auto) {
    last_input_ = front_end_.monotonic_now();
    controls_.set_resumes_in(std::nullopt);
    // At a stand this pauses auto mode even when keys_pause_auto is off.
    if (pauses_auto && (controls_.options().keys_pause_auto || controls_.kiosk()))
        controls_.pause_auto();
}

}  // namespace orva
