#include "viewer/viewer.hpp"

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

#include "console/console.hpp"
#include "console/errors.hpp"
#include "console/keys.hpp"
#include "tour/guided_path.hpp"
#include "tour/program_variables.hpp"
#include "tour/tour.hpp"
#include "viewer/chapter_menu.hpp"
#include "viewer/status_line.hpp"

namespace orva {
namespace {

// The running tour is unwound to start again: one pause back, or at a chapter.
struct Restart {
    bool back = true;
    int chapter = 0;
};

// In auto mode the closing has stood its time.
struct AutoFinished {};

// How a run of the tour begins before it is live: a record played back, or keys of the guided
// path typed on a clock that moves only as the path's waits move it.
struct Plan {
    TourRecord replay;
    std::size_t path_keys = 0;
    bool fast_forward = false;
    Micros monotonic_start = 0;
    Micros utc_start = 0;
};

// As long as the headless replay waits for each scripted key.
constexpr Micros kPathKeyDelay = 500'000;

const std::vector<std::string>& path_keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> out;
        for (const GuidedStep& step : kGuidedPath) out.push_back(key_from_name(step.key).value());
        return out;
    }();
    return keys;
}

const std::string kBackspace(1, '\b');
const std::string kF9 = function_key(9).value();
const std::string kF12 = function_key(12).value();

// The guided path from the title to the first pause of `chapter`, on the clock the record
// started with (or the front end's, when it has no reading yet).
Plan chapter_plan(const TourRecord& record, int chapter, Micros monotonic_now, Micros utc_now) {
    Plan plan;
    plan.fast_forward = true;
    plan.path_keys = first_step_of_chapter(chapter) - 1;
    plan.monotonic_start = monotonic_now;
    plan.utc_start = utc_now;
    bool have_monotonic = false;
    Micros last_monotonic = 0;
    for (const TourEvent& event : record) {
        if (event.kind == TourEvent::Kind::kMonotonic) {
            if (!have_monotonic) plan.monotonic_start = event.value;
            have_monotonic = true;
            last_monotonic = event.value;
        } else if (event.kind == TourEvent::Kind::kUtc) {
            // The UTC clock as it read when the monotonic one started.
            plan.utc_start =
                event.value - (have_monotonic ? last_monotonic - plan.monotonic_start : 0);
            break;
        }
    }
    return plan;
}

}  // namespace

// The machine one run of the tour sees: it plays back the plan without a screen or a sound, then
// hands over to the front end, with the clocks going on from the last reading played back. Every
// clock reading and key poll is recorded, so that the run can be played back again.
class Viewer::Session final : public Platform {
  public:
    Session(Viewer& viewer, Plan plan)
        : viewer_(viewer), live_(viewer.live_), plan_(std::move(plan)) {
        mode_ = plan_.fast_forward ? Mode::kFastForward : Mode::kReplay;
        fast_now_ = plan_.monotonic_start;
    }

    TourRecord take_record() { return std::move(record_); }

    // The record up to the key that moved the tour on to the pause it is at (or on from), that
    // key left out: played back, it stops at the pause before.
    TourRecord record_before_last_pause() const {
        if (pause_keys_.empty()) return {};
        return TourRecord(record_.begin(), record_.begin() + static_cast<long>(pause_keys_.back()));
    }

    Micros monotonic_now() override {
        Micros value = 0;
        if (const TourEvent* event = replayed(TourEvent::Kind::kMonotonic)) {
            value = event->value;
        } else if (mode_ == Mode::kFastForward) {
            value = fast_now_;
        } else {
            value = live_.monotonic_now() + monotonic_offset_;
        }
        note(TourEvent::Kind::kMonotonic, value);
        last_monotonic_ = value;
        have_monotonic_ = true;
        return value;
    }

    Micros utc_now() override {
        Micros value = 0;
        if (const TourEvent* event = replayed(TourEvent::Kind::kUtc)) {
            value = event->value;
        } else if (mode_ == Mode::kFastForward) {
            value = plan_.utc_start + (fast_now_ - plan_.monotonic_start);
        } else {
            value = live_.utc_now() + utc_offset_;
        }
        note(TourEvent::Kind::kUtc, value);
        last_utc_ = value;
        monotonic_at_utc_ = last_monotonic_;
        have_utc_ = true;
        return value;
    }

    void present(std::span<const std::uint8_t, kPageShownBytes> page0,
                 const CursorState& cursor) override {
        std::copy(page0.begin(), page0.end(), page_.begin());
        if (key_unproven_ && page_ != page_at_key_) moved_on_ = true;
        cursor_ = cursor;
        have_page_ = true;
        if (mode_ == Mode::kLive) live_.present(page0, cursor);
    }

    std::string read_key() override {
        std::string key;
        if (const TourEvent* event = replayed(TourEvent::Kind::kKey)) {
            key = event->key;
        } else if (mode_ == Mode::kFastForward) {
            if (!typed_.empty()) {
                key = std::move(typed_.front());
                typed_.pop_front();
            }
        } else if (!injected_.empty()) {
            key = std::exchange(injected_, {});
        } else {
            key = live_.read_key();
            act_on_commands();
        }
        record_.push_back({TourEvent::Kind::kKey, 0, key});
        if (!key.empty()) took_key(record_.size() - 1);
        return key;
    }

    void wait_for_key() override {
        // Back at a key wait with nothing done since the last key: the tour swallowed that key
        // (a window that takes only some keys), and is still at the same pause.
        if (key_unproven_ && !moved_on_) {
            pause_keys_.pop_back();
            viewer_.pause_ = pause_keys_.size() + 1;
            if (mode_ == Mode::kLive) viewer_.show_status();
        }
        key_unproven_ = false;
        if (mode_ == Mode::kReplay && next_ >= plan_.replay.size()) go_live();
        if (mode_ == Mode::kReplay) return;
        if (mode_ == Mode::kFastForward) {
            if (!typed_.empty()) return;
            if (given_ < plan_.path_keys) {
                fast_now_ += kPathKeyDelay;
                typed_.push_back(path_keys()[given_++]);
                return;
            }
            go_live();
        }
        if (!injected_.empty()) return;
        const auto delay = viewer_.options_.auto_delay;
        if (!delay) {
            live_.wait_for_key();
            act_on_commands();
            return;
        }
        const Micros now = live_.monotonic_now();
        if (!wait_began_) wait_began_ = now;
        if (now < *wait_began_ + *delay) {
            live_.wait_for_key_until(*wait_began_ + *delay);
            act_on_commands();
            return;
        }
        // Nobody pressed a key for the whole delay: the guided path's key for this pause.
        wait_began_.reset();
        const std::size_t pause = pause_keys_.size() + 1;
        if (pause > kGuidedPath.size()) throw AutoFinished{};
        if (kGuidedPath[pause - 1].ends_auto) throw AutoFinished{};
        injected_ = path_keys()[pause - 1];
    }

    void sleep_until(Micros deadline) override {
        moved_on_ = true;
        if (mode_ == Mode::kFastForward) fast_now_ = std::max(fast_now_, deadline);
        if (mode_ != Mode::kLive) return;
        wait_began_.reset();  // the tour is busy, not at a pause
        // A key of the viewer's own may end the front end's sleep early; the tour's does not.
        do {
            live_.sleep_until(deadline - monotonic_offset_);
            act_on_commands();
        } while (live_.monotonic_now() + monotonic_offset_ < deadline);
    }

    void sound_tone(const Tone& tone) override {
        moved_on_ = true;
        if (mode_ != Mode::kLive) return;
        Tone on_front_end = tone;
        on_front_end.start -= monotonic_offset_;
        live_.sound_tone(on_front_end);
    }

    void stop_tones() override {
        if (mode_ == Mode::kLive) live_.stop_tones();
    }

    void run_command(const std::string& command_line) override {
        moved_on_ = true;
        // Nothing is printed while playing back, nor ever in auto mode.
        if (mode_ != Mode::kLive || viewer_.options_.auto_delay) return;
        live_.run_command(command_line);
        act_on_commands();
    }

    void note_file_problem(const std::string& notice) override { live_.note_file_problem(notice); }

  private:
    enum class Mode { kReplay, kFastForward, kLive };

    // The next recorded event while playing back, when it is of this kind; otherwise the
    // record is used up (or the tour went another way) and the run goes live.
    const TourEvent* replayed(TourEvent::Kind kind) {
        if (mode_ != Mode::kReplay) return nullptr;
        if (next_ < plan_.replay.size() && plan_.replay[next_].kind == kind)
            return &plan_.replay[next_++];
        go_live();
        return nullptr;
    }

    void note(TourEvent::Kind kind, Micros value) { record_.push_back({kind, value, {}}); }

    // A key moves the tour on to the next pause unless it turns out to be swallowed; one that
    // comes before the last one did anything counts with it.
    void took_key(std::size_t at) {
        if (!key_unproven_ || moved_on_) pause_keys_.push_back(at);
        key_unproven_ = true;
        moved_on_ = false;
        page_at_key_ = page_;
        viewer_.pause_ = pause_keys_.size() + 1;
        wait_began_.reset();
        if (mode_ == Mode::kLive) viewer_.show_status();
    }

    void go_live() {
        const Mode was = mode_;
        mode_ = Mode::kLive;
        const Micros live_monotonic = live_.monotonic_now();
        const Micros live_utc = live_.utc_now();
        Micros tour_monotonic = live_monotonic;
        Micros tour_utc = live_utc;
        if (was == Mode::kFastForward) {
            tour_monotonic = fast_now_;
            tour_utc = plan_.utc_start + (fast_now_ - plan_.monotonic_start);
        } else {
            if (have_monotonic_) tour_monotonic = last_monotonic_;
            if (have_utc_) tour_utc = last_utc_ + (last_monotonic_ - monotonic_at_utc_);
        }
        monotonic_offset_ = tour_monotonic - live_monotonic;
        utc_offset_ = tour_utc - live_utc;
        viewer_.show_status();
        if (have_page_) live_.present(page_, cursor_);
    }

    void act_on_commands() {
        const Command command = std::exchange(viewer_.pending_, Command::kNone);
        if (command == Command::kBack) throw Restart{};
        if (command != Command::kMenu) return;
        live_.stop_tones();
        const Micros opened = live_.monotonic_now();
        const int chapter = run_menu();
        // The tour's clocks stand still while the menu is up.
        const Micros open_for = live_.monotonic_now() - opened;
        monotonic_offset_ -= open_for;
        utc_offset_ -= open_for;
        wait_began_.reset();
        if (chapter != 0) throw Restart{false, chapter};
        live_.present(page_, cursor_);
    }

    int run_menu() {
        struct MenuOpen {
            explicit MenuOpen(bool& flag) : flag_(flag) { flag_ = true; }
            ~MenuOpen() { flag_ = false; }
            MenuOpen(const MenuOpen&) = delete;
            MenuOpen& operator=(const MenuOpen&) = delete;
            bool& flag_;
        } open(viewer_.menu_open_);
        const std::size_t at = std::min(pause_keys_.size(), kGuidedPath.size() - 1);
        const ShownPage menu = with_chapter_menu(page_, kGuidedPath[at].chapter);
        CursorState hidden = cursor_;
        hidden.visible = false;
        live_.present(menu, hidden);
        for (;;) {
            const std::string key = live_.read_key();
            if (key.empty()) {
                live_.wait_for_key();
                continue;
            }
            if (key == std::string(1, kEscKey) || key == kF12) return 0;
            if (const int chapter = chapter_of_key(key)) return chapter;
        }
    }

    Viewer& viewer_;
    FrontEnd& live_;
    Plan plan_;
    Mode mode_ = Mode::kReplay;
    std::size_t next_ = 0;   // of plan_.replay
    std::size_t given_ = 0;  // of the guided path's keys, fast-forwarding
    std::deque<std::string> typed_;
    Micros fast_now_ = 0;

    TourRecord record_;
    // Where in the record each key that moved the tour on to a pause was taken.
    std::vector<std::size_t> pause_keys_;
    // The last key has not yet been seen to do anything: no new screen, tone or wait.
    bool key_unproven_ = false;
    bool moved_on_ = false;
    ShownPage page_at_key_{};
    bool have_monotonic_ = false, have_utc_ = false;
    Micros last_monotonic_ = 0, last_utc_ = 0, monotonic_at_utc_ = 0;
    // Tour clock minus front-end clock, once live.
    Micros monotonic_offset_ = 0, utc_offset_ = 0;

    ShownPage page_{};
    CursorState cursor_;
    bool have_page_ = false;

    // Auto mode: when the tour began waiting at this pause (front-end clock), and the key the
    // viewer typed for it.
    std::optional<Micros> wait_began_;
    std::string injected_;
};

Viewer::Viewer(FrontEnd& live, ViewerOptions options)
    : live_(live), options_(std::move(options)), muted_(options_.muted) {}

bool Viewer::on_key(const std::string& key) {
    if (key == kF9) {
        muted_ = !muted_;
        live_.set_muted(muted_);
        show_status();
        return true;
    }
    if (menu_open_) return false;
    if (key == kBackspace) {
        pending_ = Command::kBack;
        return true;
    }
    if (key == kF12) {
        pending_ = Command::kMenu;
        return true;
    }
    return false;
}

void Viewer::show_status() {
    live_.set_status(status_line({pause_, muted_, !live_.sound_problem().empty()}));
}

void Viewer::run() {
    struct FilterSet {
        FilterSet(FrontEnd& live, Viewer& viewer) : live_(live) {
            live_.set_key_filter([&viewer](const std::string& key) { return viewer.on_key(key); });
        }
        ~FilterSet() { live_.set_key_filter({}); }
        FilterSet(const FilterSet&) = delete;
        FilterSet& operator=(const FilterSet&) = delete;
        FrontEnd& live_;
    } filter(live_, *this);
    live_.set_muted(muted_);

    Plan plan;
    ++starts_;
    for (;;) {
        Session session(*this, std::move(plan));
        Console console(session, options_.files);
        ProgramVariables vars;
        pause_ = 1;
        pending_ = Command::kNone;
        try {
            run_tour(console, vars);
            console.present();
            return;
        } catch (const ProgramEnd&) {
            console.present();
            return;
        } catch (const AutoFinished&) {
            if (!options_.loop) return;
            plan = Plan{};
            ++starts_;
        } catch (const Restart& restart) {
            if (restart.back) {
                plan = Plan{session.record_before_last_pause()};
            } else {
                const TourRecord record = session.take_record();
                plan =
                    chapter_plan(record, restart.chapter, live_.monotonic_now(), live_.utc_now());
            }
        }
        live_.stop_tones();
    }
}

}  // namespace orva
