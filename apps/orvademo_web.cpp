// The demonstration in a browser page: the page's script calls orva_run_tour once the data files
// are in /run, and again to start over.
#include <emscripten.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "console/clock_text.hpp"
#include "console/console.hpp"
#include "console/errors.hpp"
#include "platform/headless_platform.hpp"
#include "platform/web_live_platform.hpp"
#include "platform/web_page_bridge.hpp"
#include "platform/web_replay_platform.hpp"
#include "tour/program_variables.hpp"
#include "tour/tour.hpp"

namespace {

constexpr const char* kRunDirectory = "/run";

void run(orva::Platform& platform) {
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

}  // namespace

extern "C" {

// Live on the browser's clocks, or (replay) on the virtual clock. `clock` ("YYYY-MM-DD HH:MM:SS",
// UTC) is where the replay's clock starts; in live mode, when given, the tour's date and time
// start there instead of at the browser's and run on from it.
EMSCRIPTEN_KEEPALIVE void orva_run_tour(int replay, const char* clock) {
    const std::string clock_text = clock;
    orva::Micros utc_start = 0;
    if ((replay || !clock_text.empty()) && !orva::parse_utc_text(clock_text, utc_start)) {
        orva::web_page::tour_stopped("fatal", "clock wants YYYY-MM-DDTHH:MM:SS, not " + clock_text);
        return;
    }
    if (replay) {
        orva::WebReplayPlatform platform(utc_start);
        run(platform);
    } else {
        orva::WebLivePlatform platform(kRunDirectory);
        if (!clock_text.empty()) platform.set_utc_start(utc_start);
        run(platform);
    }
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
