// The demonstration on the terminal it is started from, with the speaker on the sound device.
#include <clocale>
#include <cmath>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "command_line/command_line.hpp"
#include "console/blink_phase.hpp"
#include "console/errors.hpp"
#include "console/printable_text.hpp"
#include "data_folders/data_folders.hpp"
#include "front_ends/device_front_end.hpp"
#include "platform/device_platform.hpp"
#include "platform/window/window_platform.hpp"
#include "render/png_render.hpp"
#include "render/unifont.hpp"
#include "tour/pause_descriptions.hpp"
#include "viewer/viewer.hpp"

// The text console: Windows' own, or the terminal.
#ifdef _WIN32
#include "platform/terminal/terminal_colours.hpp"
#include "platform/windows_console/windows_console_platform.hpp"
namespace {
using TextConsolePlatform = orva::WindowsConsolePlatform;
using TextConsoleOptions = orva::WindowsConsoleOptions;
// The console's colours are the PC's own sixteen: a terminal's colours are not asked.
void take_colours(TextConsoleOptions&, const std::optional<orva::TerminalColours>&) {}
// Started from Explorer, the program has a console of its own, which closes with it: the window
// shows the tour better. The console is let go, so that it does not stand empty behind it.
// The console's status row is drawn in the PC's glyphs.
bool text_console_writes_unicode() {
    return false;
}
bool window_suits_better() {
    if (!orva::console_is_the_programs_own()) return false;
    orva::leave_console();
    return true;
}
}  // namespace
#else
#include <langinfo.h>

#include <string_view>

#include "platform/terminal/terminal_platform.hpp"
namespace {
using TextConsolePlatform = orva::TerminalPlatform;
using TextConsoleOptions = orva::TerminalOptions;
void take_colours(TextConsoleOptions& options,
                  const std::optional<orva::TerminalColours>& colours) {
    options.colours = colours;
}
// A terminal whose locale is not UTF-8 is given the PC's glyphs alone.
bool text_console_writes_unicode() {
    return std::string_view(nl_langinfo(CODESET)) == "UTF-8";
}
bool window_suits_better() {
    return false;
}
}  // namespace
#endif

namespace {

constexpr const char* kSynopsis =
    "orvademo [--dir DIR] [--auto [SECONDS] [--loop]] [--kiosk [SECONDS]]\n"
    "         [--mute] [--no-blink] [--captions] [--describe] [--lang CODE]\n"
    "         [--colours 8|16|256] [--window [--aspect exact|4:3]]";
constexpr std::string_view kDescription = orva::to_translate(
    "Runs the guided demonstration of ORVANE, the DX database and packet-cluster\n"
    "program, in this terminal (80 x 25 or more; at 80 x 24 one row is out of sight)\n"
    "with its sound. Any key steps on, ESC ends the demonstration, BKSP steps back\n"
    "one pause, F2 or F12 lists the chapters to jump to, F9 turns the sound off\n"
    "and on.");

// The viewer's defaults in the help, in whole seconds.
static_assert(orva::kDefaultAutoDelay % 1'000'000 == 0 && orva::kDefaultKioskIdle % 1'000'000 == 0);
std::string default_seconds(orva::Micros micros) {
    return std::to_string(micros / 1'000'000);
}

// The check of an option's SECONDS against the range the viewer takes.
CLI::Validator seconds_within(orva::MicrosRange range, const orva::MessageCatalogue& words) {
    return orva::seconds_between(static_cast<double>(range.least) / 1e6,
                                 static_cast<double>(range.most) / 1e6, words);
}

struct Options {
    std::optional<std::filesystem::path> data_directory;
    std::optional<double> auto_seconds;  // none given: the default
    bool loop = false;
    std::optional<double> kiosk_idle_seconds;  // none given: the default
    bool muted = false;
    bool no_blink = false;
    bool captions = false;
    bool describe = false;
    std::optional<orva::TerminalColours> colours;
    bool window = false;
    orva::PixelShape aspect = orva::PixelShape::kExact;
};

// An option whose SECONDS may be left out: given alone it keeps the default (an empty value is
// refused before this, by the option's check).
std::function<void(const std::string&)> seconds_into(std::optional<double>& seconds) {
    return [&seconds](const std::string& text) {
        if (!text.empty()) seconds = std::stod(text);
    };
}

void add_options(CLI::App& app, Options& options) {
    const orva::MessageCatalogue& words = orva::words_of(app);
    const auto tr = [&words](std::string_view english) { return std::string(words.tr(english)); };
    orva::set_up_command_line(app, kSynopsis);
    app.description(orva::help_paragraph(app, kDescription));
    app.add_option("--dir", options.data_directory,
                   tr("Directory of the screen images, the log book and the order form (default: "
                      "the current one when it holds the images, else the installed ones)"))
        ->check(CLI::ExistingDirectory.description(""))
        ->type_name("DIR");
    auto* automatic = app.add_option_function<std::string>(
                             "--auto", seconds_into(options.auto_seconds),
                             words.format("Moves on by itself where no key comes within SECONDS "
                                          "(default %s)",
                                          {default_seconds(orva::kDefaultAutoDelay)}))
                          ->expected(0, 1)
                          ->type_name("[SECONDS]")
                          ->check(seconds_within(orva::kAutoDelayRange, words));
    app.add_flag("--loop", options.loop,
                 tr("With --auto: starts again from the title after the closing"))
        ->needs(automatic);
    app.add_option_function<std::string>(
           "--kiosk", seconds_into(options.kiosk_idle_seconds),
           words.format("For a stand: ESC does not end the tour, nothing is printed, it loops, "
                        "and auto mode resumes after SECONDS without a key (default %s)",
                        {default_seconds(orva::kDefaultKioskIdle)}))
        ->expected(0, 1)
        ->type_name("[SECONDS]")
        ->check(seconds_within(orva::kKioskIdleRange, words));
    app.add_flag("--mute", options.muted, tr("Starts with the sound off"));
    app.add_flag("--no-blink", options.no_blink,
                 tr("Shows blinking text steadily, in the phase it can be read in"));
    app.add_flag("--describe", options.describe,
                 tr("Shows what each pause means on the status line while the tour waits (TAB "
                    "pages on) and speaks it where espeak-ng is installed"));
    app.add_flag("--captions", options.captions,
                 tr("Names each sound on the status line while it sounds (Morse spelt out); on "
                    "without a sound device"));
    app.add_option_function<std::string>(
           "--colours",
           [&options](const std::string& count) {
               options.colours = count == "8"    ? orva::TerminalColours::kEight
                                 : count == "16" ? orva::TerminalColours::kSixteen
                                                 : orva::TerminalColours::k256;
           },
           tr("The terminal's colours, whatever it says of itself: 8 (bright as bold), 16 (its "
              "palette's) or 256 (the nearest of its 256-colour cube)"))
        ->check(CLI::IsMember({"8", "16", "256"}).description(""))
        ->type_name("8|16|256");
    auto* window =
        app.add_flag("--window", options.window,
                     tr("Shows the PC's screen in a desktop window instead of the terminal"));
    orva::add_aspect_option(app, options.aspect,
                            tr("With --window: exact (whole multiples of the PC's pixels, the "
                               "default) or 4:3 (the PC monitor's shape)"))
        ->needs(window);
}

// The seconds given, else the viewer's default.
orva::Micros micros_or(const std::optional<double>& given, orva::Micros fallback) {
    return given ? std::llround(*given * 1e6) : fallback;
}

// A stand without --auto plays at the viewer's default delay (the viewer sees to that).
orva::ViewerOptions viewer_options(const Options& options, bool automatic, bool kiosk) {
    orva::ViewerOptions viewer;
    if (kiosk) viewer.kiosk_idle = micros_or(options.kiosk_idle_seconds, orva::kDefaultKioskIdle);
    if (automatic) viewer.auto_delay = micros_or(options.auto_seconds, orva::kDefaultAutoDelay);
    viewer.loop = options.loop;
    viewer.muted = options.muted;
    return viewer;
}

constexpr int kEnded = 0;
constexpr int kFatal = 1;

// Carries the result out of run_demonstration, past the end of the platform that held the screen.
// An empty string means there is nothing to report, and a notice can be present even when the
// status is 0.
struct Outcome {
    int status = kEnded;
    // Printed once the terminal is given back.
    std::string message;
    std::string sound_problem;
    std::string print_notice;
    std::string file_problem;
};

// The viewer on a device platform until the tour ends, keeping what is to be said after it.
void run_viewer(orva::DevicePlatform& device, const orva::ViewerOptions& options, bool captions,
                const orva::PauseDescriptions* descriptions, Outcome& outcome) {
    outcome.sound_problem = device.sound_problem();
    // Without a sound device the line says what would be sounding, so that a sound's wait is not
    // a silent stop.
    orva::DeviceFrontEnd front_end(device, captions || !outcome.sound_problem.empty(), descriptions,
                                   *options.words);
    orva::Viewer viewer(front_end, options);
    try {
        viewer.run();
    } catch (...) {
        outcome.print_notice = device.print_notice();
        outcome.file_problem = device.file_problem();
        throw;
    }
    outcome.print_notice = device.print_notice();
    outcome.file_problem = device.file_problem();
}

// The screen as the image tool draws it, for the window; without `blink`, blinking cells always
// in their visible phase.
orva::ScreenPainter painter_with(const orva::Cp437Font& font, bool blink) {
    // The font is captured by reference and must outlive the painter. The page is drawn from a
    // local copy, so the caller's bytes stay as they are.
    return [&font, blink](std::span<const std::uint8_t, orva::kPageShownBytes> page, bool visible) {
        orva::ScreenPage shown{};
        // With blink off this holds in both phases, so blinked_out is not reached and the text
        // stays visible.
        if (visible || !blink) {
            std::copy(page.begin(), page.end(), shown.begin());
        } else {
            shown = orva::blinked_out(page);
        }
        return orva::render_screen(shown, font).pixels;
    };
}

// Everything that holds the terminal or the window lives in here, so it is given back before
// main goes on.
Outcome run_demonstration(const Options& command_line, orva::ViewerOptions options) {
    Outcome outcome;
    try {
        options.files = orva::find_file_folders(command_line.data_directory);
        // Read before the terminal or window is taken, so that a missing file is one line.
        std::optional<orva::PauseDescriptions> descriptions;
        if (command_line.describe)
            descriptions.emplace(orva::read_pause_descriptions(options.files));
        const orva::PauseDescriptions* described = descriptions ? &*descriptions : nullptr;
        if (command_line.window) {
            // The window draws the status in the PC's glyphs: a language they cannot write is
            // shown in English there.
            if (!options.words->written_in_pc_glyphs()) options.words = &orva::english_catalogue();
            const orva::Cp437Font font = orva::load_unifont_cp437(orva::default_unifont_path());
            orva::WindowOptions window;
            window.painter = painter_with(font, !command_line.no_blink);
            window.stretcher = [](const std::vector<std::uint8_t>& picture, int width, int height,
                                  int scale) {
                return orva::stretch_to_monitor_shape(
                           orva::scale_picture({width, height, picture}, scale))
                    .pixels;
            };
            window.shape = command_line.aspect;
            window.blink = !command_line.no_blink;
            window.files = options.files;
            window.muted = options.muted;
            orva::WindowPlatform platform(std::move(window));
            run_viewer(platform, options, command_line.captions, described, outcome);
            return outcome;
        }
        // So does a text console that takes no more than them.
        if (!text_console_writes_unicode() && !options.words->written_in_pc_glyphs())
            options.words = &orva::english_catalogue();
        TextConsoleOptions terminal;
        terminal.files = options.files;
        terminal.muted = options.muted;
        terminal.blink = !command_line.no_blink;
        take_colours(terminal, command_line.colours);
        // A stand's visitors are not to end it, at a notice either.
        terminal.keys_leave_notice = !options.kiosk_idle;
        terminal.words = options.words;
        TextConsolePlatform platform(terminal);
        run_viewer(platform, options, command_line.captions, described, outcome);
    } catch (const orva::WindowClosed&) {
    } catch (const orva::Interrupted& interrupted) {
        outcome.status = 128 + interrupted.signal_number;
    } catch (const orva::FileNotFound& missing) {
        outcome.status = kFatal;
        outcome.message = missing.text(*options.words);
    } catch (const orva::FatalError& fatal) {
        outcome.status = kFatal;
        outcome.message = fatal.what();
    } catch (const std::exception& failure) {
        outcome.status = kFatal;
        outcome.message = failure.what();
    }
    return outcome;
}

int run(CLI::App& app, Options& options) {
    std::setlocale(LC_ALL, "");
    const orva::MessageCatalogue& words = orva::words_of(app);
    // Without arguments, where the console would not serve, the window opens instead.
    if (app.count_all() == 0 && window_suits_better()) options.window = true;
    orva::ViewerOptions viewer =
        viewer_options(options, app.count("--auto") > 0, app.count("--kiosk") > 0);
    viewer.words = &words;
    const Outcome outcome = run_demonstration(options, viewer);
    // After the terminal is back, so that these stay readable.
    // No sound was asked for with --mute, so its absence is no news.
    if (!outcome.sound_problem.empty() && !options.muted)
        std::cerr << "orvademo: "
                  << words.format("no sound device (%s)",
                                  {orva::printable_text(outcome.sound_problem)})
                  << "\n";
    if (!outcome.file_problem.empty())
        std::cerr << "orvademo: " << orva::printable_text(outcome.file_problem) << "\n";
    if (!outcome.print_notice.empty())
        std::cerr << "orvademo: " << orva::printable_text(outcome.print_notice) << "\n";
    if (!outcome.message.empty())
        std::cerr << "orvademo: " << orva::printable_text(outcome.message) << "\n";
    return outcome.status;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    return orva::run_program(
        argc, argv, "orvademo", [&](CLI::App& app) { add_options(app, options); },
        [&](CLI::App& app) { return run(app, options); });
}
