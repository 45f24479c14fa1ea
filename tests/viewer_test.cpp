// The viewer's controls around the tour: back, chapters, auto mode and the status line, on a
// front end with a virtual clock, against the headless replay of the guided path.
#include "viewer/viewer.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/cp437.hpp"
#include "console/keys.hpp"
#include "console/text_columns.hpp"
#include "tests/tour_fixture.hpp"
#include "tests/whole_tour.hpp"
#include "tour/guided_path.hpp"
#include "tour/key_wait.hpp"
#include "tour/tour_waits.hpp"
#include "viewer/chapter_list.hpp"
#include "viewer/status_line.hpp"

namespace orva::testing {
namespace {

// The front end ran past the end of what a test wanted to see.
struct FrontEndStopped {};

// A front end on the headless replay's virtual clock: each scripted key is typed once the
// program has waited 0.5 s for a key; what was shown last, the status line and the tones are
// kept, and the status and the screen at each wait where the viewer rested.
class ScriptedFrontEnd final : public FrontEnd {
  public:
    ScriptedFrontEnd(Micros utc_start, std::vector<std::string> keys, Micros stop_at = 0)
        : utc_start_(utc_start), keys_(std::move(keys)), stop_at_(stop_at) {}

    Micros monotonic_now() override { return now_; }
    Micros utc_now() override { return utc_start_ + now_; }
    void present(std::span<const std::uint8_t, kPageShownBytes> page0,
                 const CursorState&) override {
        std::copy(page0.begin(), page0.end(), shown_.bytes.begin());
    }
    std::string read_key() override {
        if (pending_.empty()) return {};
        std::string key = std::move(pending_.front());
        pending_.pop_front();
        return key;
    }
    void wait_for_key() override {
        if (!pending_.empty() || !requests_.empty()) return;
        note_rest();
        if (next_ >= keys_.size() || keys_[next_].starts_with(kWhileBusy)) throw KeysExhausted{};
        advance(now_ + HeadlessPlatform::kKeyDelay);
        type(keys_[next_++]);
    }
    std::optional<ViewerRequest> read_request() override {
        if (requests_.empty()) return std::nullopt;
        ViewerRequest request = requests_.front();
        requests_.pop_front();
        return request;
    }
    void wait_for_key_until(Micros deadline) override {
        note_rest();
        if (next_ < keys_.size() && !keys_[next_].starts_with(kWhileBusy) &&
            now_ + HeadlessPlatform::kKeyDelay <= deadline) {
            wait_for_key();
        } else {
            advance(std::max(now_, deadline));
        }
    }
    void sleep_until(Micros deadline) override {
        advance(std::max(now_, deadline));
        if (next_ < keys_.size() && keys_[next_].starts_with(kWhileBusy))
            type(keys_[next_++].substr(kWhileBusy.size()));
    }
    void sound_tone(const Tone& tone) override {
        if (!muted_) tones_.push_back(tone);
    }
    void stop_tones() override {}
    void run_command(const std::string& command_line) override {
        commands_.push_back(command_line);
    }
    void show_status(const ViewerStatus& status) override {
        status_ = status_line(status);
        last_status_ = status;
    }
    void set_muted(bool muted) override { muted_ = muted; }
    std::string sound_problem() const override { return {}; }

    // Where the viewer rested, waiting for input: the status and the screen.
    struct Rest {
        ViewerStatus status;
        std::string line;
        Screen screen;
    };

    const Screen& shown() const { return shown_; }
    const std::string& status() const { return status_; }
    const std::vector<Rest>& rests() const { return rests_; }
    bool muted() const { return muted_; }
    const std::vector<Tone>& tones() const { return tones_; }
    const std::vector<std::string>& commands() const { return commands_; }

    // A script entry with this in front is typed while the tour sleeps (a sound, a delay).
    static constexpr std::string_view kWhileBusy = "busy:";

  private:
    // Where the viewer rests: noted again only where the status line changed.
    void note_rest() {
        if (last_status_.chapter_list_open) return;
        if (!rests_.empty() && rests_.back().line == status_) return;
        rests_.push_back({last_status_, status_, shown_});
    }
    void advance(Micros to) {
        now_ = to;
        if (stop_at_ != 0 && now_ > stop_at_) throw FrontEndStopped{};
    }
    // An entry of the script is one key, a burst of keys typed at once ("F12+F12+F12"), or a
    // request of the front end's controls ("request:pause:NUMBER", "request:next"); typed at the
    // next key wait, or with "busy:" in front at the next sleep.
    void type(const std::string& entry) {
        if (entry.starts_with("request:")) {
            const std::string what = entry.substr(8);
            ViewerRequest request;
            if (what == "next") request.kind = ViewerRequest::Kind::kNext;
            if (what.starts_with("pause:")) {
                request.kind = ViewerRequest::Kind::kPause;
                request.count = std::stoul(what.substr(6));
            }
            requests_.push_back(request);
            return;
        }
        std::size_t start = 0;
        for (std::size_t plus; (plus = entry.find('+', start + 1)) != std::string::npos;
             start = plus + 1)
            pending_.push_back(entry.substr(start, plus - start));
        pending_.push_back(entry.substr(start));
    }

    Micros utc_start_;
    Micros now_ = 0;
    std::vector<std::string> keys_;
    std::size_t next_ = 0;
    Micros stop_at_;
    std::deque<std::string> pending_;
    std::deque<ViewerRequest> requests_;
    Screen shown_;
    std::string status_;
    ViewerStatus last_status_;
    std::vector<Rest> rests_;
    bool muted_ = false;
    std::vector<Tone> tones_;
    std::vector<std::string> commands_;
};

const std::string kBack = key_from_name("BKSP").value();
const std::string kF9 = key_from_name("F9").value();
const std::string kF12 = key_from_name("F12").value();
const std::string kEsc = key_from_name("ESC").value();

Micros clock_start() {
    Micros start = 0;
    parse_utc_text("1991-10-01 14:30:00", start);
    return start;
}

// The guided path's first n keys, as the program reads them.
std::vector<std::string> path_keys(std::size_t n) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < n; ++i)
        keys.push_back(key_from_name(kGuidedPath[i]->path_key).value());
    return keys;
}

std::vector<std::string> operator+(std::vector<std::string> keys,
                                   const std::vector<std::string>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

std::size_t first_pause_labelled(std::string_view label) {
    for (std::size_t i = 0; i < kGuidedPath.size(); ++i)
        if (kGuidedPath[i]->label == label) return i + 1;
    ADD_FAILURE() << "no pause " << label;
    return 1;
}

// The viewer on the scripted front end in a directory of lettered images; runs until the keys
// run out (or the front end stops) and tells how it ended.
class ViewerRun {
  public:
    explicit ViewerRun(std::vector<std::string> keys, ViewerOptions options = {},
                       Micros stop_at = 0)
        : directory_("viewer"), front_end_(clock_start(), std::move(keys), stop_at) {
        TourRun::write_lettered_images(directory_.path());
        options.files = FileFolders{{directory_.path()}, directory_.path()};
        viewer_.emplace(front_end_, options);
    }

    enum class End { kEnded, kKeysRanOut, kStopped };
    End run() {
        try {
            viewer_->run();
        } catch (const KeysExhausted&) {
            return End::kKeysRanOut;
        } catch (const FrontEndStopped&) {
            return End::kStopped;
        }
        return End::kEnded;
    }

    ScriptedFrontEnd& front_end() { return front_end_; }
    Viewer& viewer() { return *viewer_; }

  private:
    ScratchFolder directory_;
    ScriptedFrontEnd front_end_;
    std::optional<Viewer> viewer_;
};

void expect_same_screen(const Screen& shown, const Screen& wanted, const std::string& what) {
    for (int row = 1; row <= kRows; ++row) {
        if (std::equal(shown.bytes.begin() + static_cast<long>(cell_offset(row, 1)),
                       shown.bytes.begin() + static_cast<long>(cell_offset(row, 1) + 160),
                       wanted.bytes.begin() + static_cast<long>(cell_offset(row, 1))))
            continue;
        ADD_FAILURE() << what << ": row " << row << " shows \"" << shown.text(row, 1, 80)
                      << "\", wanted \"" << wanted.text(row, 1, 80) << "\"";
        return;
    }
}

// BKSP after n pauses (the tour at pause n + 1) shows pause n again, cell for cell.
TEST(ViewerBack, StepsBackToThePauseBeforeCellForCell) {
    for (std::size_t n = 1; n < kGuidedPath.size(); ++n) {
        ViewerRun run(path_keys(n) + std::vector<std::string>{kBack});
        EXPECT_EQ(run.run(), ViewerRun::End::kKeysRanOut);
        EXPECT_EQ(run.viewer().pause(), n) << "after " << n << " pauses";
        expect_same_screen(run.front_end().shown(), guided_run().at_key(n),
                           "back after " + std::to_string(n) + " pauses");
    }
}

TEST(ViewerBack, RepeatsDownToTheFirstPauseAndStaysThere) {
    const std::vector<std::string> backs(7, kBack);
    ViewerRun run(path_keys(5) + backs);
    EXPECT_EQ(run.run(), ViewerRun::End::kKeysRanOut);
    EXPECT_EQ(run.viewer().pause(), 1u);
    expect_same_screen(run.front_end().shown(), guided_run().at_key(1), "back to the title");
}

TEST(ViewerBack, GoesOnAlongThePathAfterwards) {
    // Two pauses back, then the path's keys 19 and 20 again: the tour takes them as before.
    const auto keys = path_keys(20);
    ViewerRun run(keys + std::vector<std::string>{kBack, kBack, keys[18], keys[19]});
    EXPECT_EQ(run.run(), ViewerRun::End::kKeysRanOut);
    EXPECT_EQ(run.viewer().pause(), 21u);
    expect_same_screen(run.front_end().shown(), guided_run().at_key(21), "back twice and on");
}

// Keys a window swallows (the MUF chart takes keys until ESC, the port selection only the one it
// asks for) leave the tour at the same pause: the count stays, and back goes to the pause before.
TEST(ViewerBack, SwallowedKeysStayAtTheirPause) {
    struct Case {
        const char* label;
        std::vector<std::string> extra;
    };
    const Case cases[] = {
        {"muf_chart", {"x", "y"}},
        {"port_six", {"z", "1"}},
        {"closing", {"q"}},
    };
    for (const Case& c : cases) {
        const std::size_t at = first_pause_labelled(c.label);
        ViewerRun run(path_keys(at - 1) + c.extra);
        EXPECT_EQ(run.run(), ViewerRun::End::kKeysRanOut);
        EXPECT_EQ(run.viewer().pause(), at) << c.label;
        ViewerRun back(path_keys(at - 1) + c.extra + std::vector<std::string>{kBack});
        EXPECT_EQ(back.run(), ViewerRun::End::kKeysRanOut);
        EXPECT_EQ(back.viewer().pause(), at - 1) << c.label;
        expect_same_screen(back.front_end().shown(), guided_run().at_key(at - 1),
                           std::string("back from ") + c.label);
    }
}

TEST(ViewerChapters, EachChapterReachesItsFirstPause) {
    for (const Chapter& chapter : kChapters) {
        const std::size_t first = first_step_of_chapter(chapter.number);
        const std::string digit(1, static_cast<char>('0' + chapter.number));
        ViewerRun run(path_keys(3) + std::vector<std::string>{kF12, digit});
        EXPECT_EQ(run.run(), ViewerRun::End::kKeysRanOut);
        EXPECT_EQ(run.viewer().pause(), first) << chapter.title;
        expect_same_screen(run.front_end().shown(), guided_run().at_key(first),
                           std::string(chapter.title));
        EXPECT_NE(run.front_end().status().find("pause " + std::to_string(first) + " of 72"),
                  std::string::npos)
            << run.front_end().status();
    }
}

TEST(ViewerChapters, BackFromAChapterGoesToThePauseBeforeIt) {
    ViewerRun run({kF12, "5", kBack});
    EXPECT_EQ(run.run(), ViewerRun::End::kKeysRanOut);
    const std::size_t before = first_step_of_chapter(5) - 1;
    EXPECT_EQ(run.viewer().pause(), before);
    expect_same_screen(run.front_end().shown(), guided_run().at_key(before), "back from chapter 5");
}

TEST(ViewerChapters, TheMenuShowsOverTheScreenAndEscClosesIt) {
    ViewerRun run(path_keys(3) + std::vector<std::string>{kF12});
    EXPECT_EQ(run.run(), ViewerRun::End::kKeysRanOut);
    const Screen& menu = run.front_end().shown();
    bool titles_shown = true;
    for (const Chapter& chapter : kChapters) {
        bool found = false;
        for (int row = 1; row <= kRows && !found; ++row)
            found = menu.text(row, 1, 80).find(chapter.title) != std::string::npos;
        titles_shown = titles_shown && found;
    }
    EXPECT_TRUE(titles_shown);

    // Closed again, the tour goes on from the same pause with the next key.
    ViewerRun closed(path_keys(3) + std::vector<std::string>{kF12, "x", kEsc} +
                     std::vector<std::string>{path_keys(4).back()});
    EXPECT_EQ(closed.run(), ViewerRun::End::kKeysRanOut);
    EXPECT_EQ(closed.viewer().pause(), 5u);
    expect_same_screen(closed.front_end().shown(), guided_run().at_key(5), "after the menu");
}

// Keys that come together act together: a burst of BKSP steps back as many pauses.
TEST(ViewerBack, ABurstStepsBackAsManyPauses) {
    ViewerRun run(path_keys(10) + std::vector<std::string>{kBack + "+" + kBack + "+" + kBack + "+" +
                                                           kBack + "+" + kBack});
    EXPECT_EQ(run.run(), ViewerRun::End::kKeysRanOut);
    EXPECT_EQ(run.viewer().pause(), 6u);
    expect_same_screen(run.front_end().shown(), guided_run().at_key(6), "five back at once");

    // More than there are: the title, which then says there is nothing before it.
    ViewerRun many(path_keys(2) +
                   std::vector<std::string>{kBack + "+" + kBack + "+" + kBack, kBack});
    EXPECT_EQ(many.run(), ViewerRun::End::kKeysRanOut);
    EXPECT_EQ(many.viewer().pause(), 1u);
    EXPECT_NE(many.front_end().status().find("nothing before it"), std::string::npos)
        << many.front_end().status();
}

// Every key typed while the list is open ends there: F12 three times at once opens, closes and
// opens it again, and the tour is still at its pause when the list closes.
TEST(ViewerChapters, KeysWhileTheListIsOpenNeverReachTheTour) {
    ViewerRun thrice({kF12 + "+" + kF12 + "+" + kF12});
    EXPECT_EQ(thrice.run(), ViewerRun::End::kKeysRanOut);
    EXPECT_EQ(thrice.viewer().pause(), 1u);
    EXPECT_TRUE(thrice.viewer().status().chapter_list_open);

    ViewerRun bursts(
        {kF12 + "+" + kF12 + "+" + kF12, "x+y+" + kF12 + "+" + kF12, kEsc, path_keys(1).back()});
    EXPECT_EQ(bursts.run(), ViewerRun::End::kKeysRanOut);
    EXPECT_EQ(bursts.viewer().pause(), 2u);
    EXPECT_FALSE(bursts.viewer().status().chapter_list_open);
    expect_same_screen(bursts.front_end().shown(), guided_run().at_key(2), "after the bursts");
}

TEST(ViewerChapters, TheArrowsMoveTheMarkerAndEnterChooses) {
    const std::string up = key_from_name("UP").value();
    const std::string down = key_from_name("DOWN").value();
    const std::string enter = key_from_name("ENTER").value();
    struct Case {
        std::vector<std::string> keys;
        int chapter;
    };
    const Case cases[] = {
        {{kF12, down, down, enter}, 3},
        {{kF12, up, enter}, 9},  // round from the first to the last
        {{kF12, down, up, up, down, down, enter}, 2},
    };
    for (const Case& c : cases) {
        ViewerRun run(c.keys);
        EXPECT_EQ(run.run(), ViewerRun::End::kKeysRanOut);
        const std::size_t first = first_step_of_chapter(c.chapter);
        EXPECT_EQ(run.viewer().pause(), first) << "chapter " << c.chapter;
        expect_same_screen(run.front_end().shown(), guided_run().at_key(first),
                           "chapter " + std::to_string(c.chapter));
    }
    // The marker is drawn where the arrows put it.
    ChapterList list(1);
    list.take_key(down);
    const ShownPage drawn = list.drawn_over(ShownPage{});
    int marked_row = 0;
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column)
            if (drawn[cell_offset(row, column)] == static_cast<std::uint8_t>(glyph::kRightPointer))
                marked_row = row;
    ASSERT_NE(marked_row, 0);
    EXPECT_EQ(drawn[cell_offset(marked_row, 21)], '2');
}

// The front end's controls: a pause along the path by its number, and the path's next key.
TEST(ViewerRequests, GoToAPauseAndTakeThePathsNextKey) {
    for (const std::string_view label : {"welcome", "muf_chart", "log_book", "cw", "closing"}) {
        const std::size_t pause = first_pause_labelled(label);
        ViewerRun run({"request:pause:" + std::to_string(pause)});
        EXPECT_EQ(run.run(), ViewerRun::End::kKeysRanOut);
        EXPECT_EQ(run.viewer().pause(), pause) << label;
        expect_same_screen(run.front_end().shown(), guided_run().at_key(pause), std::string(label));
    }
    ViewerRun next({"request:next", "request:next"});
    EXPECT_EQ(next.run(), ViewerRun::End::kKeysRanOut);
    EXPECT_EQ(next.viewer().pause(), 3u);
    expect_same_screen(next.front_end().shown(), guided_run().at_key(3), "two taps on");
}

// At a stand ESC never ends the tour, nothing prints, auto mode comes back after the idle time
// and the tour goes round for ever.
TEST(ViewerKiosk, NeverEndsNorPrintsAndResumesAfterTheIdleTime) {
    // Auto mode waits longer than the scripted keys take to come, so they pause it.
    ViewerOptions options;
    options.auto_delay = 2'000'000;
    options.kiosk_idle = 5'000'000;
    ViewerRun run(path_keys(3) + std::vector<std::string>{kEsc, kEsc}, options, 600'000'000);
    EXPECT_EQ(run.run(), ViewerRun::End::kStopped);
    EXPECT_GE(run.viewer().starts(), 3);
    EXPECT_TRUE(run.front_end().commands().empty());

    // ESC where it would end the tour is not taken.
    ViewerOptions paused = options;
    paused.kiosk_idle = 600'000'000;  // longer than the test lets the clock run
    ViewerRun esc(path_keys(3) + std::vector<std::string>{kEsc}, paused, 30'000'000);
    EXPECT_EQ(esc.run(), ViewerRun::End::kStopped);
    EXPECT_EQ(esc.viewer().pause(), 4u);
    EXPECT_EQ(esc.viewer().starts(), 1);

    // ESC and ENTER at the closing and the printer prompt neither end nor print.
    const std::size_t closing = guided_step("closing");
    ViewerRun at_closing(path_keys(closing - 1) + std::vector<std::string>{kEsc, "\r", kEsc},
                         paused, 200'000'000);
    EXPECT_EQ(at_closing.run(), ViewerRun::End::kStopped);
    EXPECT_EQ(at_closing.viewer().pause(), closing);
    EXPECT_TRUE(at_closing.front_end().commands().empty());
    EXPECT_EQ(at_closing.viewer().starts(), 1);
}

// A stand given no delay plays by itself at auto mode's default one.
TEST(ViewerKiosk, WithoutADelayPlaysAtTheDefaultOne) {
    ViewerOptions options;
    options.kiosk_idle = 5'000'000;
    ViewerRun run({}, options, 10 * kDefaultAutoDelay);
    EXPECT_EQ(run.run(), ViewerRun::End::kStopped);
    EXPECT_TRUE(run.viewer().status().auto_mode);
    EXPECT_EQ(run.viewer().status().auto_delay, kDefaultAutoDelay);
    EXPECT_GE(run.viewer().pause(), 4u) << "auto mode moved on by itself";
}

TEST(ViewerKeys, NeverReachTheTour) {
    // F9 twice and BKSP at the title leave the tour where it was; the sound follows F9.
    ViewerRun run({kF9});
    EXPECT_EQ(run.run(), ViewerRun::End::kKeysRanOut);
    EXPECT_TRUE(run.front_end().muted());
    EXPECT_NE(run.front_end().status().find("F9 sound (off)"), std::string::npos);
    EXPECT_EQ(run.viewer().pause(), 1u);

    ViewerRun twice({kF9, kBack, kF9});
    EXPECT_EQ(twice.run(), ViewerRun::End::kKeysRanOut);
    EXPECT_FALSE(twice.front_end().muted());
    EXPECT_EQ(twice.viewer().pause(), 1u);
    expect_same_screen(twice.front_end().shown(), guided_run().at_key(1), "the title");

    ViewerOptions muted;
    muted.muted = true;
    ViewerRun from_start({}, muted);
    from_start.run();
    EXPECT_TRUE(from_start.front_end().muted());
}

TEST(ViewerAuto, WalksTheWholePathAndEndsWithoutPrinting) {
    // With the replay's half second, auto mode types exactly the replay's keys at its times.
    ViewerOptions options;
    options.auto_delay = HeadlessPlatform::kKeyDelay;
    ViewerRun run({}, options);
    EXPECT_EQ(run.run(), ViewerRun::End::kEnded);
    const std::size_t closing = guided_step("closing");
    EXPECT_EQ(run.viewer().pause(), closing);
    expect_same_screen(run.front_end().shown(), guided_run().at_key(closing), "the closing");
    EXPECT_TRUE(run.front_end().commands().empty());
    EXPECT_EQ(run.viewer().starts(), 1);
}

TEST(ViewerAuto, FindsItsWayAfterSwallowedKeys) {
    ViewerOptions options;
    options.auto_delay = HeadlessPlatform::kKeyDelay;
    ViewerRun run(
        path_keys(first_pause_labelled("muf_chart") - 1) + std::vector<std::string>{"x", "y", "z"},
        options);
    EXPECT_EQ(run.run(), ViewerRun::End::kEnded);
    EXPECT_EQ(run.viewer().pause(), first_pause_labelled("closing"));
    EXPECT_TRUE(run.front_end().commands().empty());
}

TEST(ViewerAuto, LoopsBackToTheTitle) {
    ViewerOptions options;
    options.auto_delay = 200'000;
    options.loop = true;
    // Stops well into the third time round.
    ViewerRun run({}, options, 250'000'000);
    EXPECT_EQ(run.run(), ViewerRun::End::kStopped);
    EXPECT_GE(run.viewer().starts(), 2);
    EXPECT_TRUE(run.front_end().commands().empty());
}

TEST(ViewerAuto, AKeyOfTheViewersOwnStillWorks) {
    ViewerOptions options;
    options.auto_delay = 600'000'000;  // longer than the test lets the clock run
    ViewerRun run(path_keys(10) + std::vector<std::string>{kBack}, options, 300'000'000);
    EXPECT_EQ(run.run(), ViewerRun::End::kStopped);
    EXPECT_EQ(run.viewer().pause(), 10u);
}

// --- Leaving the guided path -------------------------------------------------------------------

// The path's keys that reach pause n, in the replay's syntax, each followed by a comma.
std::string path_script(std::size_t n) {
    std::string keys;
    for (std::size_t i = 0; i + 1 < n; ++i) keys += std::string(kGuidedPath[i]->path_key) + ",";
    return keys;
}

// The path's keys from pause `from` on, `count` of them, typed at once.
std::string burst_from(std::size_t from, std::size_t count) {
    std::string burst;
    for (std::size_t i = from - 1; i < from - 1 + count; ++i) {
        if (!burst.empty()) burst += '+';
        burst += key_from_name(kGuidedPath[i]->path_key).value();
    }
    return burst;
}

// A script for the viewer that leaves the guided path, and the keys the tour takes from it: the
// same script for the headless replay, with a key that the viewer keeps for the next wait typed
// ahead there.
struct OffThePath {
    std::string name;
    std::vector<std::string> viewer_keys;
    std::string tour_keys;
};

std::vector<OffThePath> scripts_off_the_path() {
    const std::size_t wwv_table = guided_step("wwv_table");
    const std::size_t wwv_opened = guided_step("wwv_opened");
    std::vector<OffThePath> scripts = {
        {"a key but M at the MUF prompt", path_keys(wwv_opened - 1) + std::vector<std::string>{"x"},
         path_script(wwv_opened) + "x"},
        {"M at the W command's table", path_keys(wwv_table - 1) + std::vector<std::string>{"M"},
         path_script(wwv_table) + "M"},
        {"ESC at that chart and on",
         path_keys(wwv_table - 1) + std::vector<std::string>{"M", kEsc, "x"},
         path_script(wwv_table) + "M,ESC,x"},
    };
    // Another key than its own at each window that takes one.
    for (const char* label : {"muf_chart", "port_six", "port_one", "closing"}) {
        const std::size_t at = first_pause_labelled(label);
        scripts.push_back({std::string("x at ") + label,
                           path_keys(at - 1) + std::vector<std::string>{"x"},
                           path_script(at) + "x"});
    }
    scripts.push_back({"another key at the chart from the table",
                       path_keys(wwv_table - 1) + std::vector<std::string>{"M", "x", "y"},
                       path_script(wwv_table) + "M,x,y"});
    // Keys typed together at the notice: one goes to it, one is kept for the next wait.
    for (const std::size_t count : {5, 14, 20})
        scripts.push_back({"a burst of " + std::to_string(count) + " keys at pause 2",
                           path_keys(1) + std::vector<std::string>{burst_from(2, count)},
                           path_script(2) + "b,ahead:c"});
    // Keys typed while each sound plays (or a delay runs): one is kept for the wait after it.
    WaitNotingRun path(guided_path_keys());
    path.run();
    const auto& seen = path.platform().seen();
    for (std::size_t i = 1; i < seen.size(); ++i) {
        if (!seen[i].slept) continue;
        const std::size_t pause = i + 1;
        scripts.push_back({"keys during the sound before " + std::string(seen[i].wait->label),
                           path_keys(pause - 1) + std::vector<std::string>{"busy:x+y+z+w"},
                           path_script(pause) + "ahead:x"});
    }
    return scripts;
}

// Holds a rest of the viewer's to the wait the tour is at: the status is the wait's own.
void expect_status_of(const ScriptedFrontEnd::Rest& rest, const WaitNotingPlatform::Seen& seen) {
    const KeyWait& wait = *seen.wait;
    SCOPED_TRACE(std::string(wait.label));
    EXPECT_TRUE(rest.status.waiting) << rest.line;
    EXPECT_EQ(rest.status.label, wait.label);
    EXPECT_EQ(rest.status.chapter, wait.chapter);
    EXPECT_EQ(rest.status.pause, pause_of(wait));
    EXPECT_EQ(rest.status.path_key, wait.path_key);
    EXPECT_EQ(rest.status.keys.data(), wait.keys.data());
    EXPECT_EQ(rest.status.keys.size(), wait.keys.size());
    for (const WaitKey& entry : wait.keys)
        EXPECT_NE(rest.line.find(std::string(entry.does)), std::string::npos) << rest.line;
    expect_same_screen(rest.screen, seen.screen, "the screen at " + std::string(wait.label));
}

// The waits where the tour had to wait for a key: the viewer rests at those alone.
std::vector<WaitNotingPlatform::Seen> waited_at(const std::string& keys) {
    WaitNotingRun tour(keys);
    tour.run();
    std::vector<WaitNotingPlatform::Seen> waited;
    for (const auto& seen : tour.platform().seen())
        if (seen.waited) waited.push_back(seen);
    return waited;
}

// However the keys leave the guided path, at every wait the viewer rests at the status is that
// wait's, with its screen; and BKSP from there shows the wait seen before it.
TEST(ViewerOffThePath, TheStatusIsTheWaitTheTourIsIn) {
    for (const OffThePath& script : scripts_off_the_path()) {
        SCOPED_TRACE(script.name);
        const std::vector<WaitNotingPlatform::Seen> tour = waited_at(script.tour_keys);
        ViewerRun run(script.viewer_keys);
        EXPECT_EQ(run.run(), ViewerRun::End::kKeysRanOut);
        // Rests at the same wait (a key it swallowed) hold to that wait alike.
        const auto& rests = run.front_end().rests();
        std::size_t at = 0;
        for (std::size_t i = 0; i < rests.size(); ++i) {
            if (i > 0 && rests[i].status.label != rests[i - 1].status.label) ++at;
            ASSERT_LT(at, tour.size()) << rests[i].line;
            expect_status_of(rests[i], tour[at]);
        }
        EXPECT_EQ(at + 1, tour.size());
        EXPECT_EQ(&run.viewer().wait(), tour.back().wait);

        // Back to the wait before, whether the viewer rested there or passed it at once.
        WaitNotingRun whole(script.tour_keys);
        whole.run();
        const auto& all = whole.platform().seen();
        ASSERT_GE(all.size(), 2u);
        ViewerRun back(script.viewer_keys + std::vector<std::string>{kBack});
        EXPECT_EQ(back.run(), ViewerRun::End::kKeysRanOut);
        ASSERT_FALSE(back.front_end().rests().empty());
        expect_status_of(back.front_end().rests().back(), all[all.size() - 2]);
        expect_same_screen(back.front_end().shown(), all[all.size() - 2].screen, "back");
    }
}

// BKSP while a sound plays after a key goes back to the wait that key left, whose screen was on
// view when it was pressed.
TEST(ViewerOffThePath, BackDuringASoundGoesToTheWaitItFollows) {
    const std::size_t band = guided_step("band_alert");
    ViewerRun run(path_keys(band) + std::vector<std::string>{"busy:" + kBack});
    EXPECT_EQ(run.run(), ViewerRun::End::kKeysRanOut);
    EXPECT_EQ(run.viewer().pause(), band);
    expect_same_screen(run.front_end().shown(), guided_run().at_key(band), "back from the siren");
}

// Keys pressed during the siren go to the wait after it, one of them: the next wait shows.
TEST(ViewerOffThePath, KeysDuringTheSirenReachTheNextPauseOnly) {
    const std::size_t call_alert = guided_step("call_alert");
    ViewerRun run(path_keys(call_alert - 1) + std::vector<std::string>{"busy:x+y+z+w+v"});
    EXPECT_EQ(run.run(), ViewerRun::End::kKeysRanOut);
    EXPECT_EQ(run.viewer().pause(), call_alert + 1);
    EXPECT_EQ(run.viewer().wait().label, "mode_alert");
}

ViewerStatus status_with(std::size_t pause, bool muted = false, bool sound_device = true) {
    ViewerStatus status = status_at_wait(*kGuidedPath.at(pause - 1));
    status.waits_before = pause - 1;
    status.muted = muted;
    status.sound_device = sound_device;
    return status;
}

ViewerStatus status_of(const KeyWait& wait) {
    ViewerStatus status = status_at_wait(wait);
    status.waits_before = 1;
    return status;
}

// The line names only the keys that act at the wait, with blanks between its fields.
TEST(StatusLine, SaysWhatActsAtEachWait) {
    struct Case {
        ViewerStatus status;
        std::vector<std::string> holds;
        std::vector<std::string> lacks;
    };
    ViewerStatus nothing_before = status_with(1);
    nothing_before.nothing_before = true;
    ViewerStatus busy = status_with(guided_step("call_alert"));
    busy.waiting = false;
    ViewerStatus stand = status_with(1);
    stand.kiosk = true;
    ViewerStatus stand_closing = status_with(guided_step("closing"));
    stand_closing.kiosk = true;
    const Case cases[] = {
        {status_with(1),
         {"1 Title and notice", "pause 1 of 72", "any key goes on", "ESC ends", "F2 chapters"},
         {"(off)", "no sound", "BKSP"}},
        // With no sound device the chapter list's key stays; the notice where there is room.
        {status_with(1, false, false), {"Chapter 1", "F2 chapters"}, {"F9"}},
        {status_with(2, false, false), {"F2 chapters", "no sound device"}, {"F9"}},
        {nothing_before, {"nothing before it", "pause 1 of 72"}, {"BKSP"}},
        {status_with(25, true), {"pause 25 of 72", "F9 sound (off)"}, {"no sound"}},
        {status_with(guided_step("comms_halted")), {"pause 34 of 72", "BKSP back"}, {"ESC"}},
        {status_with(guided_step("notice")),
         {"pause 2 of 72", "any key goes on", "BKSP back", "F2 chapters"},
         {"ESC"}},
        {status_with(guided_step("wwv_opened")),
         {"pause 18 of 72", "M shows the chart", "any key goes on"},
         {"ESC"}},
        {status_with(guided_step("muf_chart")), {"ESC goes on"}, {"ESC ends", "any key"}},
        {status_of(waits::kMufChartFromTable),
         {"4 WWV report and MUF chart", "off the path", "ESC goes on"},
         {"pause"}},
        {status_with(guided_step("port_six")), {"6 goes on"}, {"ESC", "any key"}},
        {status_with(guided_step("port_one")), {"1 goes on"}, {"ESC", "any key"}},
        {status_with(guided_step("closing")), {"ENTER goes on", "ESC ends"}, {"any key"}},
        {status_with(72), {"pause 72 of 72", "any key prints the order form"}, {"ESC"}},
        {status_with(72, false, false),
         {"pause 72 of 72", "F2 chapters"},
         {"F9", "device ESC", "deviceESC"}},
        // Busy after a key: nothing waits for one, so none of the wait's keys is named.
        {busy, {"pause 29 of 72", "BKSP back"}, {"goes on", "ESC"}},
        // At a stand ESC only pauses auto mode, and the closing takes no key.
        {stand, {"any key goes on", "ESC pauses"}, {"ESC ends"}},
        {stand_closing, {"any key pauses"}, {"ENTER", "ESC ends"}},
    };
    for (const Case& c : cases) {
        const std::string line = status_line(c.status);
        EXPECT_EQ(text_columns(line), 80u) << line;
        for (const std::string& text : c.holds)
            EXPECT_NE(line.find(text), std::string::npos) << line << " lacks " << text;
        for (const std::string& text : c.lacks)
            EXPECT_EQ(line.find(text), std::string::npos) << line << " holds " << text;
    }
    // Every wait's own keys fit, whatever else has to give way.
    for (std::size_t pause = 1; pause <= kGuidedPath.size(); ++pause) {
        for (const bool muted : {false, true}) {
            for (const bool device : {false, true}) {
                const ViewerStatus status = status_with(pause, muted, device);
                const std::string line = status_line(status);
                EXPECT_EQ(text_columns(line), 80u) << line;
                EXPECT_NE(line.find("pause " + std::to_string(pause) + " of 72"), std::string::npos)
                    << line;
                for (const WaitKey& entry : status.keys)
                    EXPECT_NE(line.find(std::string(entry.does)), std::string::npos) << line;
            }
        }
    }
}

TEST(ChapterMenu, DigitsChooseChapters) {
    const std::pair<std::string, int> cases[] = {{"1", 1}, {"9", 9},  {"0", 0}, {"a", 0},
                                                 {"", 0},  {"12", 0}, {kF12, 0}};
    for (const auto& [key, chapter] : cases) EXPECT_EQ(chapter_of_key(key), chapter) << key;
}

}  // namespace
}  // namespace orva::testing
