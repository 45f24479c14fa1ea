#include "viewer/viewer.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "console/console.hpp"
#include "console/errors.hpp"
#include "tour/guided_path.hpp"
#include "tour/key_wait.hpp"
#include "tour/program_variables.hpp"
#include "tour/tour.hpp"
#include "viewer/live_run.hpp"
#include "viewer/path_fast_forward.hpp"
#include "viewer/record_playback.hpp"
#include "viewer/tour_record.hpp"
#include "viewer/tour_restart.hpp"

namespace orva {

// The machine one run of the tour sees: a silent stage first (if any), then the front end live.
// Every clock reading and key poll is recorded, so that the run can be played back again, and
// every wait the tour reaches is noted where the record stood as it began: the history that a
// step back goes back along.
class Viewer::Session final : public Platform {
  public:
    Session(ViewerControls& controls, std::unique_ptr<SilentStage> stage)
        : controls_(controls), stage_(std::move(stage)) {
        controls_.set_shown(false);
        controls_.set_wait(*kGuidedPath.front(), 0);
    }

    const TourRecord& record() const { return record_; }
    // Where the record stood as the tour began the wait `steps_back` before the one it is at:
    // played back up to there, the run stops at that wait (the first for more than there are).
    // Busy after a key, the tour is on its way to the next wait, so one back is the one it left.
    std::size_t record_end_for(std::size_t steps_back) const {
        if (waits_began_at_.empty()) return 0;
        const std::size_t at = waits_began_at_.size() - (at_wait_ ? 1 : 0);
        return waits_began_at_[at - std::min(steps_back, at)];
    }

    // The UTC clock as the tour started (the front end's now, before any reading).
    Micros utc_at_start() {
        std::optional<Micros> first_monotonic;
        Micros monotonic = 0;
        for (const TourEvent& event : record_) {
            if (event.kind == TourEvent::Kind::kMonotonic) {
                if (!first_monotonic) first_monotonic = event.value;
                monotonic = event.value;
            } else if (event.kind == TourEvent::Kind::kUtc) {
                return event.value - (first_monotonic ? monotonic - *first_monotonic : 0);
            }
        }
        return controls_.front_end().utc_now();
    }

    Micros monotonic_now() override {
        std::optional<Micros> value = stage_ ? stage_->monotonic_now() : std::nullopt;
        if (!value) value = live().monotonic_now();
        record_.push_back({TourEvent::Kind::kMonotonic, *value, {}});
        last_monotonic_ = *value;
        return *value;
    }

    Micros utc_now() override {
        std::optional<Micros> value = stage_ ? stage_->utc_now() : std::nullopt;
        if (!value) value = live().utc_now();
        record_.push_back({TourEvent::Kind::kUtc, *value, {}});
        last_utc_ = *value;
        monotonic_at_utc_ = last_monotonic_;
        return *value;
    }

    void present(std::span<const std::uint8_t, kPageShownBytes> page0,
                 const CursorState& cursor) override {
        std::copy(page0.begin(), page0.end(), page_.begin());
        cursor_ = cursor;
        have_page_ = true;
        if (is_live()) live_->present(page_, cursor_);
    }

    void key_wait_begins(const KeyWait& wait) override {
        // The same wait again: the tour swallowed the key it took there.
        const bool new_wait = &wait != wait_;
        if (new_wait) {
            wait_ = &wait;
            waits_began_at_.push_back(record_.size());
        }
        controls_.set_wait(wait, waits_began_at_.size() - 1);
        at_wait_ = true;
        if (is_live()) live_->wait_began(new_wait);
    }

    std::string read_key() override {
        std::optional<std::string> key = stage_ ? stage_->read_key() : std::nullopt;
        if (!key) key = live().read_key();
        record_.push_back({TourEvent::Kind::kKey, 0, *key});
        if (!key->empty() && at_wait_) {
            at_wait_ = false;
            controls_.leave_wait();
            if (is_live()) live_->key_taken();
        }
        return *key;
    }

    void wait_for_key() override {
        if (stage_ && stage_->wait_for_key()) return;
        live().wait_for_key();
    }

    void sleep_until(Micros deadline) override {
        if (stage_) return stage_->sleep_until(deadline);
        live().sleep_until(deadline);
    }

    void sound_tone(const Tone& tone) override {
        if (is_live()) live_->sound_tone(tone);
    }

    void stop_tones() override {
        if (is_live()) live_->stop_tones();
    }

    void run_command(const std::string& command_line) override {
        // Nothing is printed while going silently forward.
        if (is_live()) live_->run_command(command_line);
    }

    void note_file_problem(const std::string& notice) override {
        controls_.front_end().note_file_problem(notice);
    }

  private:
    bool is_live() const { return live_.has_value(); }

    LiveRun& live() {
        if (!live_) {
            TourClocks last;
            if (last_monotonic_) last.monotonic = *last_monotonic_;
            if (last_utc_)
                last.utc =
                    *last_utc_ + (last_monotonic_.value_or(0) - monotonic_at_utc_.value_or(0));
            const TourClocks clocks = stage_ ? stage_->clocks_at_end(last) : last;
            stage_.reset();
            live_.emplace(controls_, clocks);
            if (at_wait_) live_->wait_began(false);
            controls_.set_shown(true);
            if (have_page_) live_->present(page_, cursor_);
        }
        return *live_;
    }

    ViewerControls& controls_;
    std::unique_ptr<SilentStage> stage_;
    std::optional<LiveRun> live_;
    TourRecord record_;
    const KeyWait* wait_ = nullptr;
    std::vector<std::size_t> waits_began_at_;  // where the record stood as each wait began
    bool at_wait_ = false;
    std::optional<Micros> last_monotonic_, last_utc_, monotonic_at_utc_;
    ShownPage page_{};
    CursorState cursor_;
    bool have_page_ = false;
};

Viewer::Viewer(FrontEnd& front_end, const ViewerOptions& options) : controls_(front_end, options) {}

void Viewer::run() {
    while (run_session()) {
    }
}

bool Viewer::run_session() {
    FrontEnd& front_end = controls_.front_end();
    if (!started_) {
        started_ = true;
        if (const std::size_t start = controls_.options().start_pause; start > 1)
            next_stage_ = std::make_unique<PathFastForward>(std::min(start, kGuidedPath.size()) - 1,
                                                            front_end.utc_now());
        ++starts_;
    }
    Session session(controls_, std::move(next_stage_));
    Console console(session, controls_.options().files);
    ProgramVariables vars;
    try {
        run_tour(console, vars);
        console.present();
        return false;
    } catch (const ProgramEnd&) {
        console.present();
        // A stand never ends: the tour starts again.
        if (!controls_.kiosk()) return false;
        ++starts_;
    } catch (const TourRestart& restart) {
        switch (restart.kind) {
            case TourRestart::Kind::kBack:
                next_stage_ = std::make_unique<RecordPlayback>(
                    TourRecord(session.record().begin(),
                               session.record().begin() +
                                   static_cast<long>(session.record_end_for(restart.count))));
                break;
            case TourRestart::Kind::kToPause:
                next_stage_ =
                    std::make_unique<PathFastForward>(restart.count - 1, session.utc_at_start());
                break;
            case TourRestart::Kind::kAutoFinished:
                if (!controls_.options().loop && !controls_.kiosk()) return false;
                ++starts_;
                break;
            case TourRestart::Kind::kFromTitle:
                ++starts_;
                break;
        }
    }
    front_end.stop_tones();
    return true;
}

}  // namespace orva
