/*
 * Runs the console on a curses screen: present() keeps a copy of the page and draws the cells that
 * differ, while redraw() paints the whole copy again after a resize, a stop or a print job. Keys
 * and signals come in through take_input(), which the key, sleep and notice services share; it
 * queues keys and throws Interrupted when the run has to end. Curses only draws and never reads,
 * so its own input calls must not be mixed in. The constructor's order matters: terminal check,
 * character set, curses, colours, sound, first drawing.
 */
#include "platform/terminal_platform.hpp"

// Has to come before curses.h, which otherwise may not declare cchar_t, setcchar and mvadd_wch.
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
#include "console/cp437.hpp"
#include "console/display_memory.hpp"
#include "console/errors.hpp"
#include "console/file_handle.hpp"
#include "platform/host_clock.hpp"
#include "platform/print_spooler.hpp"
#include "platform/sdl_audio.hpp"
#include "platform/signal_channel.hpp"
#include "platform/terminal_colours.hpp"
#include "platform/terminal_keys.hpp"
#include "platform/terminal_type.hpp"

namespace orva {

namespace {

constexpr char kCtrlC = 3;
constexpr char kCtrlBackslash = 0x1C;
// The longest a key wait sleeps before it looks round again.
constexpr Micros kLongestKeyWait = 100'000;
// Times here are in microseconds, so a notice stays up for 3 seconds at most.
constexpr Micros kNoticeTime = 3'000'000;

// How attributes reach the terminal: without colour only bold and reverse are left, with eight
// colours bold stands in for the bright foregrounds, and the other two have a colour pair for each
// of the 16 x 8 combinations.
enum class ColourMode { kNone, kEight, kSixteen, kPalette };

// Numbers start at 1 because curses keeps pair 0 for the terminal's default colours. Foreground 15
// on background 7 gives 1 + 15 * 8 + 7 = 128, the highest number in use.
short pair_number(int foreground, int background) {
    return static_cast<short>(1 + foreground * 8 + background);
}

// Works on a duplicate, so closing the stream leaves the caller's descriptor open. Until fdopen
// succeeds the duplicate has no owner, hence the explicit close on failure.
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
    // The terminal type is checked before any stream is opened or curses started, so a refusal
    // leaves the terminal untouched. A throw from here skips the destructor, and the file handles
    // already set close themselves.
    CursesSession(int input_fd, int output_fd) {
        check_terminal_type(output_fd);
        output_ = open_stream(output_fd, "w");
        input_ = open_stream(input_fd, "r");
        screen_ = newterm(nullptr, output_.get(), input_.get());
        if (!screen_) throw FatalError("orvademo cannot drive this terminal");
        set_term(screen_);
    }
    // The cursor is shown again while curses still drives the terminal. The two streams are
    // members, so they close after this body, when delscreen no longer needs them.
    ~CursesSession() {
        curs_set(1);
        endwin();
        delscreen(screen_);
    }
    CursesSession(const CursesSession&) = delete;
    CursesSession& operator=(const CursesSession&) = delete;

  private:
    FileHandle output_;
    FileHandle input_;
    SCREEN* screen_ = nullptr;
};

// Glyphs need a UTF-8 character set; a host left in the "C" locale gets C.UTF-8 for characters.
void use_utf8_characters() {
    if (std::string_view(nl_langinfo(CODESET)) == "UTF-8") return;
    std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

struct TerminalPlatform::State {
    explicit State(const TerminalOptions& options);
    ~State();

    void set_up_colours();
    // Returns the attribute bits and puts the colour pair into `pair`, since setcchar and attr_set
    // take the two separately.
    attr_t cell_attributes(std::uint8_t attribute, short& pair) const;
    void draw_cell(int row, int column);
    void draw_everything();
    void draw_cursor();
    void show_too_small();
    void redraw();
    void resize();
    // Waits up to `timeout` for input or a signal, then takes in whatever came.
    void take_input(Micros timeout);
    void queue_decoded_keys();
    void show_notice(const std::string& text);

    TerminalOptions options;
    // Declared before curses and so destroyed after it: signals still go to the descriptor while
    // the terminal is being given back.
    SignalChannel signals;
    std::optional<CursesSession> curses;
    ColourMode colours = ColourMode::kNone;
    std::optional<SdlAudio> audio;

    TerminalKeyDecoder decoder;
    std::deque<std::string> keys;

    // What the terminal shows of the console, and where.
    std::array<std::uint8_t, kPageShownBytes> shown{};
    CursorState shown_cursor;
    // False until the first present(), which therefore counts as a change even if it brings a page
    // of zeros.
    bool have_shown = false;
    bool fits = false;
    int top = 0, left = 0;
    // The last value given to curs_set; -1 matches no real mode, so the first draw_cursor() sets
    // it.
    int cursor_mode = -1;
};

TerminalPlatform::State::State(const TerminalOptions& opts) : options(opts) {
    // Both ends must be terminals, and this is settled before anything changes a terminal mode. If
    // a later step throws, ~State does not run, but the members already built are destroyed and
    // curses gives the terminal back.
    if (!isatty(options.input_fd) || !isatty(options.output_fd))
        throw FatalError("orvademo needs a terminal to run in");
    use_utf8_characters();
    curses.emplace(options.input_fd, options.output_fd);
    raw();
    noecho();
    nonl();
    typeahead(-1);  // input is read here, never by curses
    // Refresh must leave the real cursor where draw_cursor() moved it. With scrolling off, writing
    // the bottom right cell of an 80 x 25 terminal does not push the picture up.
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    set_up_colours();
    if (options.sound) audio.emplace();
    // The first drawing shows the zero-filled page with the cursor hidden, until the program
    // presents a page of its own.
    shown_cursor.visible = false;
    resize();
}

TerminalPlatform::State::~State() {
    audio.reset();  // no tone outlives the program, and the sound goes before the screen
}

void TerminalPlatform::State::set_up_colours() {
    // Leaves the mode at kNone, in which no colour pair is used.
    if (!has_colors() || start_color() == ERR) return;
    // Pair 128 has to exist for sixteen foregrounds, and valid numbers end at COLOR_PAIRS - 1, so
    // more than 128 are needed. A terminal with enough colours but too few pairs falls back to
    // eight.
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
                // The table covers the eight base colours and the bright ones lie 8 higher:
                // foreground 12 takes entry 4 plus 8.
                fg_colour = static_cast<short>(
                    kAnsiColourNumbers[static_cast<std::size_t>(fg % 8)] + (fg >= 8 ? 8 : 0));
                bg_colour = kAnsiColourNumbers[static_cast<std::size_t>(bg)];
            }
            init_pair(pair_number(fg, bg), fg_colour, bg_colour);
        }
    }
}

// Foreground 14 on background 1 becomes pair 1 + 14 * 8 + 1 = 114 with sixteen colours or more.
// With eight it becomes colour 6 in bold, pair 1 + 6 * 8 + 1 = 50. Without colour it is bold and
// reversed, as any background other than 0 is.
attr_t TerminalPlatform::State::cell_attributes(std::uint8_t attribute, short& pair) const {
    const int foreground = foreground_of(attribute);
    const int background = background_of(attribute);
    attr_t attributes = blinks(attribute) ? A_BLINK : A_NORMAL;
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

void TerminalPlatform::State::draw_cell(int row, int column) {
    const std::size_t at = cell_offset(row, column);
    const std::uint8_t code = shown[at];
    const std::uint8_t attribute = shown[at + 1];
    // Every byte becomes its glyph; no byte of the screen reaches the terminal as a control.
    const std::array<wchar_t, 2> text = {static_cast<wchar_t>(cp437_to_unicode(code)), L'\0'};
    short pair = 0;
    const attr_t attributes = cell_attributes(attribute, pair);
    cchar_t cell{};
    setcchar(&cell, text.data(), attributes, pair, nullptr);
    mvadd_wch(top + row - 1, left + column - 1, &cell);
}

// Must follow the cell drawing, since each mvadd_wch moves the cursor too. A start line below 4
// makes a tall cursor and asks for the most visible form (2), a later one for the normal form (1).
void TerminalPlatform::State::draw_cursor() {
    const int wanted = !shown_cursor.visible ? 0 : shown_cursor.start_line < 4 ? 2 : 1;
    if (wanted != cursor_mode) {
        curs_set(wanted);
        cursor_mode = wanted;
    }
    // A position outside the page is pulled to its edge, so the cursor cannot land in the margin
    // around the picture.
    const int row = std::clamp(shown_cursor.row, 1, kRows);
    const int column = std::clamp(shown_cursor.column, 1, kColumns);
    move(top + row - 1, left + column - 1);
}

void TerminalPlatform::State::draw_everything() {
    short pair = 0;
    const attr_t attributes = cell_attributes(0x07, pair);
    // Erase fills with the background set here, so the margins get the colours of attribute 0x07
    // as well.
    bkgdset(static_cast<chtype>(' ') | COLOR_PAIR(pair) | attributes);
    erase();
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column) draw_cell(row, column);
    draw_cursor();
}

void TerminalPlatform::State::show_too_small() {
    bkgdset(' ');
    erase();
    const std::array<std::string, 3> message = {
        "Please enlarge the terminal", "to at least 80 x 25",
        "(now " + std::to_string(COLS) + " x " + std::to_string(LINES) + ")"};
    // Centres the three lines: with 20 lines the first goes on (20 - 3) / 2 = 8. The limits at 0
    // keep the text starting on screen in a tiny terminal, where it is cut at the right edge.
    const int first = std::max(0, (LINES - 3) / 2);
    for (std::size_t i = 0; i < message.size(); ++i) {
        const int width = static_cast<int>(message[i].size());
        mvaddnstr(first + static_cast<int>(i), std::max(0, (COLS - width) / 2), message[i].c_str(),
                  std::max(0, COLS));
    }
    curs_set(0);
    // Recorded so that draw_cursor() knows the cursor is off and turns it on again once the
    // terminal is large enough.
    cursor_mode = 0;
}

// Works out the placing afresh from the current size: 100 x 30 gives top 2 and left 10.
void TerminalPlatform::State::redraw() {
    fits = LINES >= kRows && COLS >= kColumns;
    top = std::max(0, (LINES - kRows) / 2);
    left = std::max(0, (COLS - kColumns) / 2);
    if (fits) {
        draw_everything();
    } else {
        show_too_small();
    }
    // Makes refresh repaint the whole terminal instead of only what curses believes has changed;
    // after a resize or another program's output that belief is wrong.
    clearok(curscr, TRUE);
    refresh();
}

void TerminalPlatform::State::resize() {
    winsize size{};
    // A failed call or a size of zero keeps the dimensions curses already has, and the screen is
    // still redrawn. resize_term updates LINES and COLS, so it must come before redraw().
    if (ioctl(options.output_fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resize_term(size.ws_row, size.ws_col);
    redraw();
}

void TerminalPlatform::State::queue_decoded_keys() {
    while (auto key = decoder.next(monotonic_micros())) {
        // In raw mode the terminal sends these as bytes instead of raising their signals.
        if (*key == std::string(1, kCtrlC)) throw Interrupted{SIGINT};
        if (*key == std::string(1, kCtrlBackslash)) throw Interrupted{SIGQUIT};
        keys.push_back(std::move(*key));
    }
}

// Returns as soon as anything arrives, perhaps without a key, so callers with a deadline have to
// loop. Signals are handled before input, and decoding runs even after a plain timeout, because
// the decoder goes by the time as well as by the bytes.
void TerminalPlatform::State::take_input(Micros timeout) {
    std::array<pollfd, 2> watched = {{{options.input_fd, POLLIN, 0}, {signals.fd(), POLLIN, 0}}};
    // ppoll refuses a negative time, so a deadline already past becomes a look without waiting.
    // 1,500,000 microseconds become 1 s and 500,000,000 ns.
    const Micros wait = std::max<Micros>(0, timeout);
    const timespec limit{static_cast<time_t>(wait / 1'000'000),
                         static_cast<long>(wait % 1'000'000) * 1000};
    const int ready = ppoll(watched.data(), watched.size(), &limit, nullptr);
    if (ready > 0 && watched[1].revents != 0) {
        while (const auto number = signals.take()) {
            if (*number == SIGWINCH) {
                resize();
            } else if (*number == SIGCONT) {
                // While the program was stopped the terminal may have been given other modes and
                // other text, so the modes come back first and then the picture.
                reset_prog_mode();
                redraw();
            } else {
                throw Interrupted{*number};
            }
        }
    }
    // Testing for any event, not just POLLIN, lets a hang-up reach read(), which then reports the
    // end of input or an error.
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

// The notice covers the bottom row of the picture, or of the terminal if the picture does not fit.
// It is drawn over the page without touching `shown`, so the closing redraw() brings the covered
// row back.
void TerminalPlatform::State::show_notice(const std::string& text) {
    const int row = fits ? top + kRows - 1 : LINES - 1;
    const int width = fits ? kColumns : COLS;
    const int column = fits ? left : 0;
    std::string line = " " + text;
    // Pads a short text so that the colour fills the row, and cuts a long one.
    line.resize(static_cast<std::size_t>(std::max(0, width)), ' ');
    short pair = 0;
    const attr_t attributes = cell_attributes(0x4F, pair);  // bright white on red
    attr_set(attributes, pair, nullptr);
    mvaddnstr(row, column, line.c_str(), width);
    attr_set(A_NORMAL, 0, nullptr);
    refresh();
    // Up for a moment, or until a key (which only dismisses it).
    const std::size_t keys_before = keys.size();
    const Micros until = monotonic_micros() + kNoticeTime;
    for (Micros now = monotonic_micros(); now < until && keys.size() == keys_before;
         now = monotonic_micros())
        take_input(until - now);
    // Drops the keys that arrived during the notice and keeps those queued before it: with 2
    // waiting and 1 typed, 2 remain.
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
    // An unchanged page and cursor cost no terminal output.
    if (page_same && cursor_same) return;
    s.shown_cursor = cursor;
    s.have_shown = true;
    // The copy still has to be kept up to date, because redraw() shows it once the terminal has
    // been enlarged.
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
    // Looks at the terminal even when keys are queued, so that a program that keeps polling still
    // notices signals. An empty string means no key.
    s.take_input(0);
    if (s.keys.empty()) return {};
    std::string key = std::move(s.keys.front());
    s.keys.pop_front();
    return key;
}

void TerminalPlatform::wait_for_key() {
    State& s = *state_;
    if (!s.keys.empty()) return;
    // Waits 100 ms at most, or less if the decoder wants attention sooner: a wake time 20 ms away
    // gives 20 ms. It can therefore return without a key, and the caller has to ask read_key().
    Micros timeout = kLongestKeyWait;
    if (const auto wake = s.decoder.wake_time())
        timeout = std::min(timeout, *wake - monotonic_micros());
    s.take_input(timeout);
}

void TerminalPlatform::sleep_until(Micros deadline) {
    State& s = *state_;
    // Each pass waits only for the time left, as a key or signal ends take_input() early. Keys
    // typed meanwhile stay queued for read_key().
    for (Micros now = monotonic_micros(); now < deadline; now = monotonic_micros())
        s.take_input(deadline - now);
}

void TerminalPlatform::sound_tone(const Tone& tone) {
    if (state_->audio) state_->audio->play(tone);
}

void TerminalPlatform::stop_tones() {
    if (state_->audio) state_->audio->stop();
}

void TerminalPlatform::run_command(const std::string& command_line) {
    State& s = *state_;
    const auto spool_with_terminal_released = [&](const std::filesystem::path& file) {
        // Saves curses' terminal modes before endwin() drops them, so that reset_prog_mode() can
        // bring them back after the spooler.
        def_prog_mode();
        endwin();
        // The signals that end the program end the wait for the spooler too; a resize waits.
        bool resized = false;
        SpoolWatch watch{s.signals.fd(), [&]() -> std::optional<int> {
                             while (const auto number = s.signals.take()) {
                                 if (*number == SIGWINCH || *number == SIGCONT) {
                                     // Only noted here, since curses does not own the screen at
                                     // this point; the size is read once after the wait, however
                                     // many signals came.
                                     resized = true;
                                 } else {
                                     return number;
                                 }
                             }
                             return std::nullopt;
                         }};
        const SpoolOutcome outcome = spool_file(file, watch);
        // Leaves with the terminal still released, so curses does not take it back just to end.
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
    if (!notice.empty()) s.show_notice(notice);
}

}  // namespace orva
