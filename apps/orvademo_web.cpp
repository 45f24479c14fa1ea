// The demonstration in a browser page: once the data files are in /run the page's script makes
// the guided player (the viewer on the page) with orva_player_create and runs its sessions with
// orva_player_session, or, for the replay mode, calls orva_run_tour; and again to start over.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/clock_text.hpp"
#include "console/console.hpp"
#include "console/errors.hpp"
#include "console/printable_text.hpp"
#include "front_ends/web_captions.hpp"
#include "front_ends/web_front_end.hpp"
#include "platform/web/web_live_platform.hpp"
#include "platform/web/web_page_bridge.hpp"
#include "platform/web/web_replay_platform.hpp"
#include "tour/program_variables.hpp"
#include "tour/tour.hpp"
#include "viewer/viewer.hpp"

namespace {

constexpr const char* kRunDirectory = "/run";

// Hands the page a caption for each tone as it goes to the speaker; everything else passes.
class CaptionedPlatform final : public orva::Platform {
  public:
    explicit CaptionedPlatform(orva::Platform& platform) : platform_(platform) {}

    orva::Micros monotonic_now() override { return platform_.monotonic_now(); }
    orva::Micros utc_now() override { return platform_.utc_now(); }
    void present(std::span<const std::uint8_t, orva::kPageShownBytes> page0,
                 const orva::CursorState& cursor) override {
        platform_.present(page0, cursor);
    }
    std::string read_key() override { return platform_.read_key(); }
    void wait_for_key() override { platform_.wait_for_key(); }
    void sleep_until(orva::Micros deadline) override { platform_.sleep_until(deadline); }
    void sound_tone(const orva::Tone& tone) override {
        platform_.sound_tone(tone);
        captions_.tone_handed(tone);
    }
    void stop_tones() override {
        platform_.stop_tones();
        captions_.stopped();
    }
    void run_command(const std::string& command_line) override {
        platform_.run_command(command_line);
    }

  private:
    orva::Platform& platform_;
    orva::WebCaptions captions_;
};

void run(orva::Platform& device) {
    CaptionedPlatform platform(device);
    orva::Console console(platform, kRunDirectory);
    orva::ProgramVariables vars;
    const char* status = "ended";
    std::string message;
    try {
        orva::run_tour(console, vars);
    } catch (const orva::ProgramEnd&) {
    } catch (const orva::FatalError& fatal) {
        status = "fatal";
        message = fatal.what();
    }
    console.present();
    orva::web_page::tour_stopped(status, message);
}

// Milliseconds from the page, negative for none.
std::optional<orva::Micros> micros_from_ms(double ms) {
    if (!(ms >= 0)) return std::nullopt;
    return static_cast<orva::Micros>(ms * 1000.0);
}

// The longest piece of a bad value from the page's address that a message shows.
constexpr std::size_t kShownValue = 40;

// The clock as the page's address gives it (?clock=, the whole value): what --clock takes,
// "YYYY-MM-DD HH:MM:SS", with a T in place of the blank as an address writes it, or nothing for
// the browser's clock unless `needed`. Anything else stops the tour, the value shown shortened.
bool parse_clock(std::string_view given, bool needed, orva::Micros& utc_start) {
    if (given.empty() && !needed) return true;
    std::string text(given);
    if (text.size() == 19 && text[10] == 'T') text[10] = ' ';
    if (orva::parse_utc_text(text, utc_start)) return true;
    orva::web_page::tour_stopped("fatal", "clock wants YYYY-MM-DDTHH:MM:SS, not " +
                                              orva::shortened_text(given, kShownValue));
    return false;
}

// The `length` bytes at `text` from the page, NUL bytes and all.
std::string_view page_text(const char* text, int length) {
    return length > 0 ? std::string_view(text, static_cast<std::size_t>(length))
                      : std::string_view();
}

// A copy of the text that the page frees, or null when there is no room.
char* text_for_page(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The guided player, kept between the page's calls: the page makes it, runs its sessions one
// call at a time and lets it go. A caught exception does not give back all of the stack of a
// call whose waits were suspended and resumed (the exception wrappers take their stack mark
// afresh when resumed); what a session leaves is given back when the session's function
// returns, so that a stand can loop for ever (the viewer's loop inside one call ran out of stack
// after ~850 loops).
struct Player {
    Player(orva::Micros utc_start, bool clock_given, bool virtual_time,
           const orva::ViewerOptions& options)
        : page(kRunDirectory),
          front_end(page, virtual_time, given_or_now(page, clock_given, utc_start)),
          viewer(front_end, options) {}

    static orva::Micros given_or_now(orva::WebLivePlatform& page, bool given, orva::Micros utc) {
        if (!given) return page.utc_now();
        page.set_utc_start(utc);
        return utc;
    }

    orva::WebLivePlatform page;
    orva::WebFrontEnd front_end;
    orva::Viewer viewer;
};

}  // namespace

extern "C" {

// The replay mode: the tour on the virtual clock from `clock` (`clock_length` bytes, "YYYY-MM-DD
// HH:MM:SS" UTC, or with a T for the blank), with the keys the page is given. The clock is read
// before anything waits: the page may free it then.
EMSCRIPTEN_KEEPALIVE void orva_run_tour(const char* clock, int clock_length) {
    orva::Micros utc_start = 0;
    if (!parse_clock(page_text(clock, clock_length), true, utc_start)) return;
    orva::WebReplayPlatform platform(utc_start);
    run(platform);
}

// `clock` (`clock_length` bytes) as orva_run_tour's; `virtual_time`: on the virtual clock (for
// tests and the benchmark), from `clock` or the browser's time; the options as orvademo's
// (milliseconds, negative for none); `start_pause` where the first run goes live (1 for the title).
// Null, with the tour stopped, for a bad clock.
EMSCRIPTEN_KEEPALIVE Player* orva_player_create(const char* clock, int clock_length,
                                                int virtual_time, double auto_ms, int loop,
                                                int muted, double kiosk_idle_ms, int start_pause) {
    const std::string clock_text(page_text(clock, clock_length));
    orva::Micros utc_start = 0;
    if (!parse_clock(clock_text, false, utc_start)) return nullptr;
    orva::ViewerOptions options;
    options.kiosk_idle = micros_from_ms(kiosk_idle_ms);
    options.auto_delay = micros_from_ms(auto_ms);
    options.loop = loop != 0;
    options.muted = muted != 0;
    // A key press or a tap pauses auto mode; the bar's button resumes it.
    options.keys_pause_auto = true;
    options.start_pause = start_pause > 1 ? static_cast<std::size_t>(start_pause) : 1;
    options.files = orva::FileFolders{{kRunDirectory}, kRunDirectory};
    // The page owns the player until orva_player_destroy.
    return std::make_unique<Player>(utc_start, !clock_text.empty(), virtual_time != 0, options)
        .release();
}

// One session of the viewer; 1 while the viewer goes on, 0 once the tour has stopped (the page
// is told how).
EMSCRIPTEN_KEEPALIVE int orva_player_session(Player* player) {
    try {
        if (player->viewer.run_session()) return 1;
        orva::web_page::tour_stopped("ended", "");
    } catch (const orva::FatalError& fatal) {
        orva::web_page::tour_stopped("fatal", fatal.what());
    }
    return 0;
}

EMSCRIPTEN_KEEPALIVE void orva_player_destroy(Player* player) {
    std::unique_ptr<Player> owned(player);
}

// How many times the player's tour started from its title (loops and fresh starts), as the
// viewer counts them.
EMSCRIPTEN_KEEPALIVE int orva_player_starts(const Player* player) {
    return player->viewer.starts();
}

// The player's monotonic clock now (microseconds), as its front end reads it: the tests hold the
// page's blink to it (a virtual clock stands still while the tour waits).
EMSCRIPTEN_KEEPALIVE double orva_player_clock(Player* player) {
    return static_cast<double>(player->front_end.monotonic_now());
}

// The guided path and its chapters as JSON (to be freed by the page).
EMSCRIPTEN_KEEPALIVE char* orva_guided_path() {
    return text_for_page(orva::guided_path_json());
}

// The viewer's defaults and its number of pauses as JSON (to be freed by the page).
EMSCRIPTEN_KEEPALIVE char* orva_viewer_defaults() {
    return text_for_page(orva::viewer_defaults_json());
}

// 1 when the `length` bytes at `keys` are a key script the replay takes. The whole text counts:
// a NUL is no key (the PC gives 0 only before an extended key's code) and ends no script.
EMSCRIPTEN_KEEPALIVE int orva_valid_keys(const char* keys, int length) {
    if (length < 0) return 0;
    const std::string_view script(keys, static_cast<std::size_t>(length));
    if (script.find('\0') != std::string_view::npos) return 0;
    try {
        orva::parse_key_script(script);
        return 1;
    } catch (const std::invalid_argument&) {
        return 0;
    }
}

}  // extern "C"
