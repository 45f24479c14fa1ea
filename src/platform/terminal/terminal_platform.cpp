#include "platform/terminal/terminal_platform.hpp"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string_view>

#include "console/attribute.hpp"
#include "console/cga_colours.hpp"
#include "console/cp437.hpp"
#include "console/display_memory.hpp"
#include "console/errors.hpp"
#include "console/file_handle.hpp"
#include "platform/host_clock.hpp"
#include "platform/printing/print_spooler.hpp"
#include "platform/sound/sdl_audio.hpp"
#include "platform/terminal/narrow_glyphs.hpp"
#include "platform/terminal/signal_channel.hpp"
#include "platform/terminal/terminal_colours.hpp"
#include "platform/terminal/terminal_keys.hpp"
#include "platform/terminal/terminal_type.hpp"

namespace orva {

namespace {

constexpr char kCtrlC = 3;
constexpr char kCtrlBackslash = 0x1C;
constexpr char kCtrlZ = 26;
constexpr Micros kNoticeTime = 3'000'000;

enum class ColourMode { kNone, kEight, kSixteen, kPalette };

short pair_number(int foreground, int background) {
    return static_cast<short>(1 + foreground * 8 + background);
}

FileHandle open_stream(int fd, const char* mode) {
    const int copy = dup(fd);
    if (copy < 0) throw FatalError("cannot open the terminal");
    FILE* stream = fdopen(copy, mode);
    if (!stream) {
        close(copy);
        throw FatalError("cannot open the terminal");
    }
    return FileHandle(stream);
}

// The terminal in curses' hands, from construction to destruction.
class CursesSession {
  public:
    CursesSession(int input_fd, int output_fd) {
        check_terminal_type(output_fd);
        output_ = open_stream(output_fd, "w");
        input_ = open_stream(input_fd, "r");
        screen_ = newterm(nullptr, output_.get(), input_.get());
        if (!screen_) throw FatalError("orvademo cannot drive this terminal");
        set_term(screen_);
        alternate_screen_ = has_alternate_screen();
    }
    ~CursesSession() {
        release();
        delscreen(screen_);
    }
    // Gives the terminal back for a while (or for good); a terminal that has no screen of its
    // own for full-screen programs is cleared first, so that nothing of the demonstration stays.
    void release() {
        if (!alternate_screen_) {
            wbkgdset(stdscr, ' ');
            wattrset(stdscr, A_NORMAL);
            clear();
            refresh();
        }
        curs_set(1);
        endwin();
    }
    CursesSession(const CursesSession&) = delete;
    CursesSession& operator=(const CursesSession&) = delete;

  private:
    FileHandle output_;
    FileHandle input_;
    SCREEN* screen_ = nullptr;
    bool alternate_screen_ = true;
};

// The PC's glyphs need a UTF-8 character set; any other gets line drawing through the terminal's
// alternate character set and ASCII for the rest.
bool utf8_characters() {
    return std::string_view(nl_langinfo(CODESET)) == "UTF-8";
}

}  // namespace

struct TerminalPlatform::State {
    explicit State(const TerminalOptions& options);
    ~State();

    void set_up_colours();
    attr_t cell_attributes(std::uint8_t attribute, short& pair) const;
    void draw_glyph(int row, int column, std::uint8_t code, std::uint8_t attribute);
    void draw_cell(int row, int column);
    void draw_status();
    void draw_everything();
    void draw_cursor();
    void show_too_small();
    void redraw();
    void resize();
    bool size_changed() const;
    // Waits until `deadline` (without one: as long as it takes) for input or a signal, then takes
    // in whatever came.
    void take_input(std::optional<Micros> deadline);
    void queue_decoded_keys();
    void show_notice(const std::string& text);
    void suspend();

    TerminalOptions options;
    SignalChannel signals;
    std::optional<CursesSession> curses;
    ColourMode colours = ColourMode::kNone;
    bool utf8 = true;
    std::optional<SdlAudio> audio;
    bool muted = false;

    TerminalKeyDecoder decoder;
    std::deque<std::string> keys;
    std::string status;
    std::string print_notice;
    std::string file_problem;

    // What the terminal shows of the console, and where.
    std::array<std::uint8_t, kPageShownBytes> shown{};
    CursorState shown_cursor;
    bool have_shown = false;
    bool fits = false;
    int top = 0, left = 0;
    int cursor_mode = -1;
};

TerminalPlatform::State::State(const TerminalOptions& opts) : options(opts) {
    if (!isatty(options.input_fd) || !isatty(options.output_fd))
        throw FatalError("needs a terminal to run in");
    utf8 = utf8_characters();
    curses.emplace(options.input_fd, options.output_fd);
    raw();
    noecho();
    nonl();
    typeahead(-1);  // input is read here, never by curses
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    set_up_colours();
    if (options.sound) audio.emplace();
    muted = options.muted;
    shown_cursor.visible = false;
    resize();
}

TerminalPlatform::State::~State() {
    curses.reset();  // the terminal first, so that it is back before the sound has faded
    audio.reset();
}

void TerminalPlatform::State::set_up_colours() {
    if (!has_colors() || start_color() == ERR) return;
    const bool sixteen = COLORS >= 16 && COLOR_PAIRS > 128;
    colours = !sixteen        ? ColourMode::kEight
              : COLORS >= 256 ? ColourMode::kPalette
                              : ColourMode::kSixteen;
    const int foregrounds = sixteen ? 16 : 8;
    for (int fg = 0; fg < foregrounds; ++fg) {
        for (int bg = 0; bg < 8; ++bg) {
            short fg_colour = 0, bg_colour = 0;
            if (colours == ColourMode::kPalette) {
                fg_colour = kXterm256Colours[static_cast<std::size_t>(fg)];
                bg_colour = kXterm256Colours[static_cast<std::size_t>(bg)];
            } else {
                fg_colour = static_cast<short>(
                    kAnsiColourNumbers[static_cast<std::size_t>(fg % 8)] + (fg >= 8 ? 8 : 0));
                bg_colour = kAnsiColourNumbers[static_cast<std::size_t>(bg)];
            }
            init_pair(pair_number(fg, bg), fg_colour, bg_colour);
        }
    }
}

attr_t TerminalPlatform::State::cell_attributes(std::uint8_t attribute, short& pair) const {
    const int foreground = foreground_of(attribute);
    const int background = background_of(attribute);
    attr_t attributes = blinks(attribute) && options.blink ? A_BLINK : A_NORMAL;
    switch (colours) {
        case ColourMode::kNone:
            pair = 0;
            if (foreground >= 8) attributes |= A_BOLD;
            if (background != 0) attributes |= A_REVERSE;
            break;
        case ColourMode::kEight:
            pair = pair_number(foreground % 8, background);
            if (foreground >= 8) attributes |= A_BOLD;
            break;
        case ColourMode::kSixteen:
        case ColourMode::kPalette:
            pair = pair_number(foreground, background);
            break;
    }
    return attributes;
}

void TerminalPlatform::State::draw_glyph(int row, int column, std::uint8_t code,
                                         std::uint8_t attribute) {
    short pair = 0;
    const attr_t attributes = cell_attributes(attribute, pair);
    // Every byte becomes its glyph; no byte of the screen reaches the terminal as a control.
    if (!utf8) {
        const NarrowGlyph glyph = narrow_glyph(code);
        const chtype shape =
            glyph.alternate != 0 ? NCURSES_ACS(glyph.alternate) : static_cast<chtype>(glyph.ascii);
        mvaddch(row, column, shape | attributes | static_cast<chtype>(COLOR_PAIR(pair)));
        return;
    }
    const std::array<wchar_t, 2> text = {static_cast<wchar_t>(cp437_to_unicode(code)), L'\0'};
    cchar_t cell{};
    setcchar(&cell, text.data(), attributes, pair, nullptr);
    mvadd_wch(row, column, &cell);
}

void TerminalPlatform::State::draw_cell(int row, int column) {
    const std::size_t at = cell_offset(row, column);
    draw_glyph(top + row - 1, left + column - 1, shown[at], shown[at + 1]);
}

void TerminalPlatform::State::draw_status() {
    const int row = top + kRows;
    if (!fits || row >= LINES) return;
    // Quiet: dark grey where the terminal has it, else the ordinary grey.
    const std::uint8_t attribute = make_attribute(
        colours == ColourMode::kSixteen || colours == ColourMode::kPalette ? colour::kDarkGrey
                                                                           : colour::kLightGrey,
        colour::kBlack, false);
    for (int column = 0; column < kColumns; ++column) {
        const auto at = static_cast<std::size_t>(column);
        const auto code = static_cast<std::uint8_t>(at < status.size() ? status[at] : ' ');
        draw_glyph(row, left + column, code, attribute);
    }
}

void TerminalPlatform::State::draw_cursor() {
    const int wanted = !shown_cursor.visible ? 0 : shown_cursor.start_line < 4 ? 2 : 1;
    if (wanted != cursor_mode) {
        curs_set(wanted);
        cursor_mode = wanted;
    }
    const int row = std::clamp(shown_cursor.row, 1, kRows);
    const int column = std::clamp(shown_cursor.column, 1, kColumns);
    move(top + row - 1, left + column - 1);
}

void TerminalPlatform::State::draw_everything() {
    short pair = 0;
    const attr_t attributes =
        cell_attributes(make_attribute(colour::kLightGrey, colour::kBlack, false), pair);
    bkgdset(static_cast<chtype>(' ') | COLOR_PAIR(pair) | attributes);
    erase();
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column) draw_cell(row, column);
    draw_status();
    draw_cursor();
}

void TerminalPlatform::State::show_too_small() {
    bkgdset(' ');
    erase();
    const std::array<std::string, 3> message = {
        "Please enlarge the terminal", "to at least 80 x 25",
        "(now " + std::to_string(COLS) + " x " + std::to_string(LINES) + ")"};
    const int first = std::max(0, (LINES - 3) / 2);
    for (std::size_t i = 0; i < message.size(); ++i) {
        const int width = static_cast<int>(message[i].size());
        mvaddnstr(first + static_cast<int>(i), std::max(0, (COLS - width) / 2), message[i].c_str(),
                  std::max(0, COLS));
    }
    curs_set(0);
    cursor_mode = 0;
}

void TerminalPlatform::State::redraw() {
    fits = LINES >= kRows && COLS >= kColumns;
    top = std::max(0, (LINES - kRows) / 2);
    left = std::max(0, (COLS - kColumns) / 2);
    if (fits) {
        draw_everything();
    } else {
        show_too_small();
    }
    clearok(curscr, TRUE);
    refresh();
}

bool TerminalPlatform::State::size_changed() const {
    winsize size{};
    return ioctl(options.output_fd, TIOCGWINSZ, &size) == 0 &&
           (size.ws_row != LINES || size.ws_col != COLS);
}

void TerminalPlatform::State::resize() {
    winsize size{};
    if (ioctl(options.output_fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resize_term(size.ws_row, size.ws_col);
    redraw();
}

void TerminalPlatform::State::queue_decoded_keys() {
    while (auto key = decoder.next(monotonic_micros())) {
        // In raw mode the terminal sends these as bytes instead of raising their signals.
        if (*key == std::string(1, kCtrlC)) throw Interrupted{SIGINT};
        if (*key == std::string(1, kCtrlBackslash)) throw Interrupted{SIGQUIT};
        if (*key == std::string(1, kCtrlZ)) {
            suspend();
            continue;
        }
        // Nothing typed at the notice asking for a larger terminal counts: the screen is hidden.
        // The terminal may have grown already, with its SIGWINCH still on the way.
        if (!fits && size_changed()) resize();
        if (!fits) continue;
        keys.push_back(std::move(*key));
    }
}

namespace {

// Stopped the way the shell expects of Ctrl-Z: SIGTSTP, let through for a moment (a shell without
// job control has it ignored, and the program simply goes on).
void stop_as_asked() {
    sigset_t stop_signal;
    sigemptyset(&stop_signal);
    sigaddset(&stop_signal, SIGTSTP);
    kill(getpid(), SIGTSTP);
    pthread_sigmask(SIG_UNBLOCK, &stop_signal, nullptr);
    pthread_sigmask(SIG_BLOCK, &stop_signal, nullptr);
}

}  // namespace

void TerminalPlatform::State::suspend() {
    if (audio) audio->pause();
    def_prog_mode();
    curses->release();
    stop_as_asked();
    // Continued (fg): the terminal may show anything by now, at any size.
    reset_prog_mode();
    resize();
}

void TerminalPlatform::State::take_input(std::optional<Micros> deadline) {
    std::array<pollfd, 2> watched = {{{options.input_fd, POLLIN, 0}, {signals.fd(), POLLIN, 0}}};
    const Micros now = monotonic_micros();
    // A sound device left open after the last tone is closed at its time, in the same wait.
    if (audio) {
        audio->close_if_silent(now);
        if (const auto close_time = audio->close_time(); close_time && deadline)
            deadline = std::min(*deadline, *close_time);
        else if (close_time)
            deadline = close_time;
    }
    timespec limit{};
    if (deadline) {
        const Micros wait = std::max<Micros>(0, *deadline - now);
        limit = {static_cast<time_t>(wait / 1'000'000), static_cast<long>(wait % 1'000'000) * 1000};
    }
    const int ready = ppoll(watched.data(), watched.size(), deadline ? &limit : nullptr, nullptr);
    if (ready > 0 && watched[1].revents != 0) {
        while (const auto number = signals.take()) {
            if (*number == SIGWINCH) {
                resize();
            } else if (*number == SIGTSTP) {
                suspend();
            } else if (*number == SIGCONT) {
                reset_prog_mode();
                redraw();
            } else {
                throw Interrupted{*number};
            }
        }
    }
    if (ready > 0 && watched[0].revents != 0) {
        std::array<char, 4096> bytes{};
        const ssize_t count = read(options.input_fd, bytes.data(), bytes.size());
        if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN))
            throw Interrupted{SIGHUP};  // the terminal has gone
        if (count > 0)
            decoder.feed(std::string_view(bytes.data(), static_cast<std::size_t>(count)),
                         monotonic_micros());
    }
    queue_decoded_keys();
}

void TerminalPlatform::State::show_notice(const std::string& text) {
    const int row = fits ? top + kRows - 1 : LINES - 1;
    const int width = fits ? kColumns : COLS;
    const int column = fits ? left : 0;
    std::string line = " " + text;
    line.resize(static_cast<std::size_t>(std::max(0, width)), ' ');
    short pair = 0;
    const attr_t attributes =
        cell_attributes(make_attribute(colour::kWhite, colour::kRed, false), pair);
    attr_set(attributes, pair, nullptr);
    mvaddnstr(row, column, line.c_str(), width);
    attr_set(A_NORMAL, 0, nullptr);
    refresh();
    // Up for a moment, or until a key (which only dismisses it).
    const std::size_t keys_before = keys.size();
    const Micros until = monotonic_micros() + kNoticeTime;
    while (monotonic_micros() < until && keys.size() == keys_before) take_input(until);
    keys.resize(std::min(keys.size(), keys_before));
    redraw();
}

TerminalPlatform::TerminalPlatform(TerminalOptions options)
    : state_(std::make_unique<State>(options)) {}

TerminalPlatform::~TerminalPlatform() = default;

Micros TerminalPlatform::monotonic_now() {
    return monotonic_micros();
}

Micros TerminalPlatform::utc_now() {
    return clock_micros(CLOCK_REALTIME);
}

void TerminalPlatform::present(std::span<const std::uint8_t, kPageShownBytes> page0,
                               const CursorState& cursor) {
    State& s = *state_;
    const bool cursor_same = s.have_shown && cursor.row == s.shown_cursor.row &&
                             cursor.column == s.shown_cursor.column &&
                             cursor.visible == s.shown_cursor.visible &&
                             cursor.start_line == s.shown_cursor.start_line;
    const bool page_same = s.have_shown && std::equal(page0.begin(), page0.end(), s.shown.begin());
    if (page_same && cursor_same) return;
    s.shown_cursor = cursor;
    s.have_shown = true;
    if (!s.fits) {
        std::copy(page0.begin(), page0.end(), s.shown.begin());
        return;
    }
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const std::size_t at = cell_offset(row, column);
            if (page0[at] == s.shown[at] && page0[at + 1] == s.shown[at + 1]) continue;
            s.shown[at] = page0[at];
            s.shown[at + 1] = page0[at + 1];
            s.draw_cell(row, column);
        }
    }
    s.draw_cursor();
    refresh();
}

std::string TerminalPlatform::read_key() {
    State& s = *state_;
    // Keys the last wait took in come first, without another look at the terminal.
    if (s.keys.empty()) s.take_input(monotonic_micros());
    if (s.keys.empty()) return {};
    std::string key = std::move(s.keys.front());
    s.keys.pop_front();
    return key;
}

void TerminalPlatform::wait_for_key() {
    State& s = *state_;
    if (!s.keys.empty()) return;
    // No time limit: keys and signals wake the wait, an unfinished escape sequence its end.
    s.take_input(s.decoder.wake_time());
}

void TerminalPlatform::wait_for_key_until(Micros deadline) {
    State& s = *state_;
    if (!s.keys.empty()) return;
    const auto wake = s.decoder.wake_time();
    s.take_input(wake ? std::min(*wake, deadline) : deadline);
}

void TerminalPlatform::sleep_until(Micros deadline) {
    State& s = *state_;
    while (monotonic_micros() < deadline && s.keys.empty()) s.take_input(deadline);
}

void TerminalPlatform::sound_tone(const Tone& tone) {
    if (state_->audio && !state_->muted) state_->audio->play(tone);
}

void TerminalPlatform::stop_tones() {
    if (state_->audio) state_->audio->stop();
}

void TerminalPlatform::run_command(const std::string& command_line) {
    State& s = *state_;
    const auto spool_with_terminal_released = [&](const std::filesystem::path& file) {
        def_prog_mode();
        s.curses->release();
        // The signals that end the program end the wait for the spooler too; Ctrl-Z stops the
        // program meanwhile (the terminal is the shell's already), and a resize waits.
        bool resized = false;
        SpoolWatch watch{s.signals.fd(), [&]() -> std::optional<int> {
                             while (const auto number = s.signals.take()) {
                                 if (*number == SIGTSTP) {
                                     stop_as_asked();
                                     resized = true;
                                 } else if (*number == SIGWINCH || *number == SIGCONT) {
                                     resized = true;
                                 } else {
                                     return number;
                                 }
                             }
                             return std::nullopt;
                         }};
        const SpoolOutcome outcome = spool_file(file, watch);
        if (outcome.result == SpoolResult::kInterrupted) throw Interrupted{outcome.signal_number};
        reset_prog_mode();
        if (resized) {
            s.resize();
        } else {
            s.redraw();
        }
        return outcome;
    };
    const std::string notice =
        run_print_command(command_line, s.options.files, spool_with_terminal_released);
    if (notice.empty()) return;
    s.print_notice = notice;
    s.show_notice(notice);
}

void TerminalPlatform::set_status(std::string text) {
    State& s = *state_;
    if (text == s.status) return;
    s.status = std::move(text);
    if (!s.fits) return;
    s.draw_status();
    s.draw_cursor();
    refresh();
}

void TerminalPlatform::set_muted(bool muted) {
    State& s = *state_;
    s.muted = muted;
    if (muted && s.audio) s.audio->stop();
}

const std::string& TerminalPlatform::print_notice() const {
    return state_->print_notice;
}

void TerminalPlatform::note_file_problem(const std::string& notice) {
    state_->file_problem = notice;
}

const std::string& TerminalPlatform::file_problem() const {
    return state_->file_problem;
}

bool TerminalPlatform::muted() const {
    return state_->muted;
}

std::string TerminalPlatform::sound_problem() const {
    const State& s = *state_;
    if (!s.audio) return "sound is turned off";
    return s.audio->problem();
}

}  // namespace orva
