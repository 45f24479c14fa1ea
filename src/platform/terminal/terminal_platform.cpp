#include "platform/terminal/terminal_platform.hpp"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "console/attribute.hpp"
#include "console/blink_phase.hpp"
#include "console/cga_colours.hpp"
#include "console/cp437.hpp"
#include "console/display_memory.hpp"
#include "console/errors.hpp"
#include "console/text_columns.hpp"
#include "platform/host_clock.hpp"
#include "platform/printing/print_spooler.hpp"
#include "platform/sound/sdl_audio.hpp"
#include "platform/sound/speech.hpp"
#include "platform/terminal/narrow_glyphs.hpp"
#include "platform/terminal/rows_in_sight.hpp"
#include "platform/terminal/signal_channel.hpp"
#include "platform/terminal/terminal_answers.hpp"
#include "platform/terminal/terminal_colours.hpp"
#include "platform/terminal/terminal_keys.hpp"
#include "platform/terminal/terminal_type.hpp"

namespace orva {

namespace {

constexpr char kCtrlC = 3;
constexpr char kCtrlBackslash = 0x1C;
constexpr char kCtrlZ = 26;
constexpr char kEsc = 27;
constexpr Micros kNoticeTime = 3'000'000;
// How long the note that a row is out of sight stands (a key takes it away sooner).
constexpr Micros kHiddenRowNoteTime = 5'000'000;
// How long a terminal may take to answer a query: the answer of a terminal that takes longer is
// dropped when it comes (it names no key).
constexpr Micros kAnswerWait = 300'000;
// How long a terminal may take to resize its window when asked.
constexpr Micros kResizeWait = 400'000;
// How long a terminal may take nothing before what was drawn for it is dropped.
constexpr Micros kStuckTerminalWait = 1'000'000;
// What the whole screen takes: the PC's rows and the status line under them.
constexpr int kWantedRows = kRows + 1;
// DECSCUSR shapes: blinking, as the PC's cursor blinks.
constexpr int kBlinkingBlock = 1;
constexpr int kBlinkingUnderline = 3;
constexpr int kTerminalDefaultShape = 0;

struct TerminalSize {
    int rows = 0;
    int columns = 0;
    bool operator==(const TerminalSize&) const = default;
};

std::optional<TerminalSize> size_of(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
        return std::nullopt;
    return TerminalSize{size.ws_row, size.ws_col};
}

// xterm's window operation: the text area's size in characters.
std::string size_request(const TerminalSize& size) {
    return "\x1b[8;" + std::to_string(size.rows) + ";" + std::to_string(size.columns) + "t";
}

// The terminal's modes as the program found them, given back whenever it lets go of the terminal.
class TerminalModes {
  public:
    explicit TerminalModes(int fd) : fd_(fd) {
        if (tcgetattr(fd_, &saved_) != 0) throw FatalError("cannot set up the terminal");
    }
    // Each byte as it is typed, not echoed; Ctrl-C, Ctrl-\ and Ctrl-Z come as bytes too.
    void take() const {
        termios raw = saved_;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
        raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | BRKINT | PARMRK);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(fd_, TCSADRAIN, &raw);
    }
    void give_back() const { tcsetattr(fd_, TCSADRAIN, &saved_); }

  private:
    int fd_;
    termios saved_{};
};

// The PC's glyphs need a UTF-8 character set; any other gets line drawing through the terminal's
// alternate character set and ASCII for the rest.
bool utf8_characters() {
    // The answer follows the locale the program has set with setlocale; without that call it is
    // the character set of the C locale.
    return std::string_view(nl_langinfo(CODESET)) == "UTF-8";
}

}  // namespace

struct TerminalPlatform::State {
    explicit State(const TerminalOptions& options);
    ~State();

    // The terminal, from the program's modes and screen to the shell's, and back.
    void set_up();
    void take_terminal();
    void give_back_terminal(bool with_size);
    void ask_questions();
    void read_answers_until(int device_answers, Micros deadline);
    void ask_for_size();
    void give_back_size();
    void flush(bool for_good = false);

    // Drawing into `out`.
    void move_to(int row, int column);
    void set_pen(std::uint8_t attribute);
    void set_status_pen();
    void set_plain_pen();
    void put_glyph(std::uint8_t code);
    void draw_cell(int row, int column);
    void draw_row(int row);
    void draw_status();
    // Draws what of `text` fits in `room` columns from the cursor on; returns the columns used.
    std::size_t put_words(std::string_view text, std::size_t room);
    void draw_everything();
    void draw_cursor();
    void draw_hidden_row_note();
    int hidden_row_note_row() const;
    void show_too_small();
    void redraw();
    void resize();
    bool size_changed() const;
    bool showing_row(int row) const;
    int terminal_row(int row) const { return top + row - first_row; }
    bool blinking_in_sight() const;
    void follow_blink(Micros now);
    void end_hidden_row_note();

    // Waits until `deadline` (without one: as long as it takes) for input or a signal, then takes
    // in whatever came.
    void take_input(std::optional<Micros> deadline);
    void queue_decoded_keys();
    void show_notice(const std::string& text);
    void suspend();

    TerminalOptions options;
    SignalChannel signals;
    TerminalType type;
    TerminalModes modes;
    TerminalAnswers answers;
    TerminalColours colours = TerminalColours::kNone;
    bool utf8 = true;
    bool shapes_cursor = false;  // the terminal takes DECSCUSR
    bool shaped_cursor = false;  // and it was sent
    std::array<char, 128> line_glyphs{};
    std::optional<SdlAudio> audio;
    Voice voice;
    bool muted = false;

    // The size the terminal had before it was asked to grow, the size asked for, and the size it
    // grew to (also when it grew late, on a busy machine).
    std::optional<TerminalSize> size_before;
    std::optional<TerminalSize> size_asked;
    std::optional<TerminalSize> size_granted;

    TerminalKeyDecoder decoder;
    // Finished keys in the order typed, filled by queue_decoded_keys() and emptied from the front
    // by read_key().
    std::deque<std::string> keys;
    std::string status;
    std::string print_notice;
    std::string file_problem;

    // The bytes on their way to the terminal, and what it has been told so far.
    std::string out;
    int pen = -1;  // the attribute the terminal draws with, or one of the pens below
    bool line_set = false;
    int out_row = -1, out_column = -1;  // where the terminal's cursor stands, -1 when unknown
    int cursor_mode = -1;
    // Bytes for it were dropped: it is drawn again in full.
    bool screen_lost = false;

    // What the terminal shows of the console, and where.
    std::array<std::uint8_t, kPageShownBytes> shown{};
    CursorState shown_cursor;
    bool have_shown = false;
    bool blink_visible = true;
    int lines = 0, columns = 0;
    bool fits = false;     // all 25 rows in sight
    bool partial = false;  // 24 of them
    int top = 0, left = 0;
    int first_row = 1;
    RowsInSight rows_in_sight;
    std::optional<Micros> hidden_row_note_until;
};

namespace {

// Pens that are no attribute byte.
constexpr int kStatusPen = 0x100;
constexpr int kPlainPen = 0x101;

}  // namespace

namespace {

const TerminalOptions& on_a_terminal(const TerminalOptions& options) {
    if (!isatty(options.input_fd) || !isatty(options.output_fd))
        throw FatalError("needs a terminal to run in");
    return options;
}

}  // namespace

TerminalPlatform::State::State(const TerminalOptions& opts)
    : options(on_a_terminal(opts)), type(read_terminal_type(opts.output_fd)), modes(opts.input_fd) {
    try {
        set_up();
    } catch (...) {
        give_back_terminal(true);
        throw;
    }
}

void TerminalPlatform::State::set_up() {
    utf8 = utf8_characters();
    for (std::size_t i = 0; i + 1 < type.line_glyphs.size(); i += 2) {
        const auto letter = static_cast<unsigned char>(type.line_glyphs[i]);
        if (letter < line_glyphs.size()) line_glyphs[letter] = type.line_glyphs[i + 1];
    }
    modes.take();
    ask_questions();
    ColourFacts facts;
    facts.terminfo_colours = type.colours;
    const char* term = std::getenv("TERM");
    const char* colorterm = std::getenv("COLORTERM");
    facts.term = term ? term : "";
    facts.colorterm = colorterm ? colorterm : "";
    facts.answered = answers.device_answers > 0;
    facts.device_class = answers.device_class;
    facts.palette_256 = answers.palette_256;
    facts.asked = options.colours;
    colours = choose_colours(facts);
    // The Linux console takes the same bytes as LED settings; rxvt-unicode has taken DECSCUSR
    // since 9.21, though its terminfo and its answer (a VT100's) do not say so.
    shapes_cursor =
        !type.cursor_style.empty() || facts.term.starts_with("rxvt-unicode") ||
        (answers.device_class && *answers.device_class >= 62 && !facts.term.starts_with("linux"));
    take_terminal();
    if (options.sound) audio.emplace();
    muted = options.muted;
    shown_cursor.visible = false;
    resize();
}

TerminalPlatform::State::~State() {
    // The terminal first, so that it is back before the sound has faded; nothing is said over
    // the shell.
    voice.hush();
    give_back_terminal(true);
    audio.reset();
}

// Sends what was drawn. A terminal that takes nothing for a while (stopped, or its window frozen)
// must not keep signals from the program: the bytes are dropped when one comes, or after a
// second, and the screen is drawn again in full at the next chance. What gives the terminal back
// (`for_good`) waits out its second whatever comes.
void TerminalPlatform::State::flush(bool for_good) {
    const Micros until = monotonic_micros() + kStuckTerminalWait;
    std::string_view rest = out;
    while (!rest.empty()) {
        std::array<pollfd, 2> watched = {{{options.output_fd, POLLOUT, 0},
                                          {signals.fd(), for_good ? short{0} : short{POLLIN}, 0}}};
        const Micros wait = std::max<Micros>(0, until - monotonic_micros());
        const timespec limit = {static_cast<time_t>(wait / 1'000'000),
                                static_cast<long>(wait % 1'000'000) * 1000};
        const int ready = ppoll(watched.data(), watched.size(), &limit, nullptr);
        if (ready < 0 && errno == EINTR) continue;
        if (ready > 0 && (watched[0].revents & POLLOUT) != 0) {
            // A little at a time: a blocking terminal takes what fits and waits for the rest.
            const ssize_t sent =
                write(options.output_fd, rest.data(), std::min<std::size_t>(rest.size(), 512));
            if (sent > 0) {
                rest.remove_prefix(static_cast<std::size_t>(sent));
                continue;
            }
            if (sent < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            break;  // the terminal has gone; the next read says so
        }
        if (ready > 0 && (watched[0].revents & (POLLERR | POLLHUP)) != 0) break;
        screen_lost = true;
        break;
    }
    out.clear();
    if (screen_lost) {
        pen = -1;
        line_set = false;
        out_row = out_column = -1;
        cursor_mode = -1;
    }
}

namespace {

// Konsole (which names itself in its children's environment) takes the request for more lines
// but leaves its window as it was, so that the top rows would go out of sight above its first
// line: it keeps its size, and shows the 24 rows the tour draws on.
bool window_grows_when_asked() {
    return std::getenv("KONSOLE_VERSION") == nullptr;
}

}  // namespace

// Asked once at start: the terminal's size where it is too small, what it is (the device
// attributes), and where it claims to be a VT220 or later the cursor's shape and whether its
// palette has 256 entries. Bytes typed meanwhile are kept as keys.
void TerminalPlatform::State::ask_questions() {
    const auto before = size_of(options.output_fd);
    const bool too_small =
        before && (before->rows < kRows || before->columns < kColumns) && window_grows_when_asked();
    TerminalSize wanted;
    if (too_small) {
        wanted = {std::max(before->rows, kWantedRows), std::max(before->columns, kColumns)};
        out += size_request(wanted);
    }
    const Micros asked = monotonic_micros();
    out += kAskDeviceAttributes;
    flush();
    read_answers_until(1, asked + kAnswerWait);
    if (answers.device_class && *answers.device_class >= 62) {
        out += kAskCursorShape;
        out += kAskPaletteEntry255;
        out += kAskDeviceAttributes;
        flush();
        read_answers_until(2, monotonic_micros() + kAnswerWait);
    }
    if (!too_small) return;
    // Whether it grew, read back from the terminal: a terminal that ignores the request (or
    // whose window cannot grow) is shown in the space it has.
    const Micros until = asked + kResizeWait;
    for (;;) {
        const auto now_size = size_of(options.output_fd);
        if (now_size && *now_size == wanted) break;
        const Micros now = monotonic_micros();
        if (now >= until) break;
        const timespec pause = {0, 10'000'000};
        nanosleep(&pause, nullptr);
    }
    size_before = before;
    size_asked = wanted;
    const auto after = size_of(options.output_fd);
    if (after && *after != *before) size_granted = after;
}

void TerminalPlatform::State::read_answers_until(int device_answers, Micros deadline) {
    std::string arriving;
    std::string typed;
    while (answers.device_answers < device_answers) {
        const Micros now = monotonic_micros();
        if (now >= deadline) break;
        pollfd readable{options.input_fd, POLLIN, 0};
        const Micros wait = deadline - now;
        const timespec limit = {static_cast<time_t>(wait / 1'000'000),
                                static_cast<long>(wait % 1'000'000) * 1000};
        if (ppoll(&readable, 1, &limit, nullptr) <= 0) continue;
        std::array<char, 1024> bytes{};
        const ssize_t count = read(options.input_fd, bytes.data(), bytes.size());
        if (count <= 0) break;
        arriving.append(bytes.data(), static_cast<std::size_t>(count));
        typed += take_answers(arriving, answers);
    }
    typed += arriving;
    decoder.feed(typed, monotonic_micros());
}

// Asks a terminal that grew at start to grow again after the program was stopped and continued.
void TerminalPlatform::State::ask_for_size() {
    if (!size_granted) return;
    const auto now_size = size_of(options.output_fd);
    if (!now_size || *now_size != *size_before) return;
    out += size_request(*size_granted);
    flush();
    const Micros until = monotonic_micros() + kResizeWait;
    while (monotonic_micros() < until) {
        const auto grown = size_of(options.output_fd);
        if (grown && *grown == *size_granted) return;
        const timespec pause = {0, 10'000'000};
        nanosleep(&pause, nullptr);
    }
}

// The terminal's old size, unless it has been resized since by someone else.
void TerminalPlatform::State::give_back_size() {
    if (!size_granted) return;
    const auto now_size = size_of(options.output_fd);
    if (now_size && *now_size == *size_granted) out += size_request(*size_before);
}

void TerminalPlatform::State::take_terminal() {
    modes.take();
    out += type.enter_screen;
    out += type.enable_line_set;
    out += type.hide_cursor;
    pen = -1;
    line_set = false;
    out_row = out_column = -1;
    cursor_mode = 0;
    set_plain_pen();
    out += type.clear;
    flush();
}

// Gives the terminal back for a while (or for good), in the size it had unless it is only lent
// for a moment (to the print command); a terminal that has no
// screen of its own for full-screen programs is cleared first, so that nothing of the
// demonstration stays.
void TerminalPlatform::State::give_back_terminal(bool with_size) {
    set_plain_pen();
    if (type.enter_screen.empty()) out += type.clear;
    if (line_set) out += type.line_set_off;
    line_set = false;
    if (shaped_cursor) {
        out += cursor_shape(type, answers.cursor_shape.value_or(kTerminalDefaultShape));
        shaped_cursor = false;
    }
    out += type.show_cursor;
    if (with_size) give_back_size();
    if (!type.enter_screen.empty()) {
        out += type.leave_screen;
    } else {
        out += cursor_to(type, 0, 0);
    }
    flush(true);
    modes.give_back();
    pen = -1;
    cursor_mode = -1;
    out_row = out_column = -1;
}

void TerminalPlatform::State::move_to(int row, int column) {
    if (row == out_row && column == out_column) return;
    out += cursor_to(type, row, column);
    out_row = row;
    out_column = column;
}

void TerminalPlatform::State::set_pen(std::uint8_t attribute) {
    if (pen == attribute) return;
    pen = attribute;
    if (colours != TerminalColours::kNone) {
        out += "\x1b[" + colour_parameters(attribute, colours) + "m";
        return;
    }
    out += type.plain;
    if (foreground_of(attribute) >= 8) out += type.bold;
    if (background_of(attribute) != 0) out += type.reverse;
}

void TerminalPlatform::State::set_status_pen() {
    if (pen == kStatusPen) return;
    pen = kStatusPen;
    if (colours == TerminalColours::kNone) {
        out += type.plain;
    } else {
        out += "\x1b[" + status_parameters(colours) + "m";
    }
}

void TerminalPlatform::State::set_plain_pen() {
    if (pen == kPlainPen) return;
    pen = kPlainPen;
    out += type.plain;
}

void TerminalPlatform::State::put_glyph(std::uint8_t code) {
    // Every byte becomes its glyph; no byte of the screen reaches the terminal as a control.
    if (utf8) {
        out += cp437_to_utf8(code);
    } else {
        const NarrowGlyph glyph = narrow_glyph(code);
        const char line =
            glyph.alternate != 0 ? line_glyphs[static_cast<unsigned char>(glyph.alternate)] : '\0';
        const bool through_line_set = line != '\0' && !type.line_set_on.empty();
        if (through_line_set != line_set) {
            out += through_line_set ? type.line_set_on : type.line_set_off;
            line_set = through_line_set;
        }
        out += through_line_set ? line : glyph.ascii;
    }
    ++out_column;
    // At the right edge the terminal's cursor waits to wrap: its place is not to be relied on.
    if (out_column >= columns) out_row = out_column = -1;
}

bool TerminalPlatform::State::showing_row(int row) const {
    if (fits) return true;
    return partial && row >= first_row && row < first_row + RowsInSight::kRowsShown;
}

void TerminalPlatform::State::draw_cell(int row, int column) {
    if (!showing_row(row)) return;
    const std::size_t at = cell_offset(row, column);
    std::uint8_t attribute = shown[at + 1];
    if (options.blink && !blink_visible) attribute = blinked_out_attribute(attribute);
    move_to(terminal_row(row), left + column - 1);
    set_pen(attribute);
    put_glyph(shown[at]);
}

void TerminalPlatform::State::draw_row(int row) {
    for (int column = 1; column <= kColumns; ++column) draw_cell(row, column);
}

void TerminalPlatform::State::draw_status() {
    const int row = top + kRows;
    if (!fits || row >= lines) return;
    set_status_pen();
    move_to(row, left);
    const auto line_columns = static_cast<std::size_t>(kColumns);
    for (std::size_t used = put_words(status, line_columns); used < line_columns; ++used)
        put_glyph(' ');
}

// The viewer's words are UTF-8: in a UTF-8 terminal their characters go out as they are (a wide
// one takes two columns), else each as the PC's glyph it is, or "?" where the PC has none. No
// control character reaches the terminal either way.
std::size_t TerminalPlatform::State::put_words(std::string_view text, std::size_t room) {
    std::size_t used = 0;
    for (std::size_t at = 0; at < text.size() && used < room;) {
        const DecodedCharacter character = decode_utf8_at(text, at);
        const std::string_view bytes = text.substr(at, character.length);
        at += character.length;
        const std::size_t width = character_columns(character.code);
        if (used + width > room) break;
        const bool control = character.code < 0x20 ||
                             (character.code >= 0x7F && character.code < 0xA0) ||
                             character.code == 0xFFFD;
        const auto glyph =
            character.code < 0x7F
                ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(character.code))
                : unicode_to_cp437(character.code);
        used += width;
        if (control) {
            put_glyph('?');
        } else if (utf8 && !glyph) {
            out += bytes;
            out_column += static_cast<int>(width);
            if (out_column >= columns) out_row = out_column = -1;
        } else if (glyph) {
            put_glyph(*glyph);
        } else {
            for (std::size_t k = 0; k < width; ++k) put_glyph('?');
        }
    }
    return used;
}

// Over the edge away from the hidden row, which is seldom the one the tour draws on.
int TerminalPlatform::State::hidden_row_note_row() const {
    return rows_in_sight.hidden() == kRows ? first_row : first_row + RowsInSight::kRowsShown - 1;
}

void TerminalPlatform::State::draw_hidden_row_note() {
    if (!partial || !hidden_row_note_until) return;
    const int hidden = rows_in_sight.hidden();
    const MessageCatalogue& words = *options.words;
    const std::string number = std::to_string(hidden);
    // Appended rather than " " + text: GCC 12 takes a literal before a temporary string for an
    // overlapping copy at -O3.
    std::string line = " ";
    line += hidden == kRows ? words.format(
                                  "Row %s is out of sight below: a terminal of 25 "
                                  "lines or more shows every row",
                                  {number})
                            : words.format(
                                  "Row %s is out of sight above: a terminal of 25 "
                                  "lines or more shows every row",
                                  {number});
    set_pen(make_attribute(colour::kWhite, colour::kBlue, false));
    move_to(terminal_row(hidden_row_note_row()), left);
    const auto line_columns = static_cast<std::size_t>(kColumns);
    for (std::size_t used = put_words(line, line_columns); used < line_columns; ++used)
        put_glyph(' ');
}

void TerminalPlatform::State::end_hidden_row_note() {
    if (!hidden_row_note_until) return;
    hidden_row_note_until.reset();
    if (!partial) return;
    draw_row(hidden_row_note_row());
    draw_cursor();
    flush();
}

void TerminalPlatform::State::draw_cursor() {
    const bool in_sight = (fits || partial) && shown_cursor.visible &&
                          showing_row(std::clamp(shown_cursor.row, 1, kRows));
    const int wanted = !in_sight ? 0 : shown_cursor.start_line < 4 ? 2 : 1;
    if (wanted != cursor_mode) {
        if (wanted == 0) {
            out += type.hide_cursor;
        } else {
            out += type.show_cursor;
            if (shapes_cursor) {
                out += cursor_shape(type, wanted == 2 ? kBlinkingBlock : kBlinkingUnderline);
                shaped_cursor = true;
            } else if (wanted == 2) {
                out += type.very_visible_cursor;
            }
        }
        cursor_mode = wanted;
    }
    if (!fits && !partial) return;
    const int row = std::clamp(shown_cursor.row, 1, kRows);
    const int column = std::clamp(shown_cursor.column, 1, kColumns);
    if (showing_row(row)) move_to(terminal_row(row), left + column - 1);
}

void TerminalPlatform::State::draw_everything() {
    set_pen(make_attribute(colour::kLightGrey, colour::kBlack, false));
    out += type.clear;
    out_row = out_column = -1;
    for (int row = 1; row <= kRows; ++row) draw_row(row);
    draw_status();
    draw_hidden_row_note();
    draw_cursor();
}

void TerminalPlatform::State::show_too_small() {
    set_plain_pen();
    out += type.clear;
    out_row = out_column = -1;
    const MessageCatalogue& words = *options.words;
    std::vector<std::string> message = {
        std::string(words.tr("Please enlarge the terminal")),
        words.format("to at least %s x %s",
                     {std::to_string(kColumns), std::to_string(RowsInSight::kRowsShown)}),
        words.format("(now %s x %s)", {std::to_string(columns), std::to_string(lines)})};
    if (options.keys_leave_notice)
        message.emplace_back(words.tr("ESC or q ends the demonstration"));
    const int first = std::max(0, (lines - static_cast<int>(message.size())) / 2);
    for (std::size_t i = 0; i < message.size(); ++i) {
        const int row = first + static_cast<int>(i);
        if (row >= lines) break;
        const auto room = static_cast<std::size_t>(columns);
        const auto width = static_cast<int>(text_columns(
            std::string_view(message[i]).substr(0, prefix_within_columns(message[i], room))));
        move_to(row, std::max(0, (columns - width) / 2));
        put_words(message[i], room);
    }
    if (cursor_mode != 0) out += type.hide_cursor;
    cursor_mode = 0;
}

void TerminalPlatform::State::redraw() {
    screen_lost = false;
    const bool was_partial = partial;
    fits = lines >= kRows && columns >= kColumns;
    partial = !fits && lines == RowsInSight::kRowsShown && columns >= kColumns;
    top = fits ? std::max(0, (lines - kRows) / 2) : 0;
    left = std::max(0, (columns - kColumns) / 2);
    first_row = partial ? rows_in_sight.first() : 1;
    if (partial && !was_partial) {
        hidden_row_note_until = monotonic_micros() + kHiddenRowNoteTime;
    } else if (!partial) {
        hidden_row_note_until.reset();
    }
    blink_visible = blink_visible_at(monotonic_micros());
    if (fits || partial) {
        draw_everything();
    } else {
        show_too_small();
    }
    flush();
}

bool TerminalPlatform::State::size_changed() const {
    const auto size = size_of(options.output_fd);
    return size && (size->rows != lines || size->columns != columns);
}

void TerminalPlatform::State::resize() {
    if (const auto size = size_of(options.output_fd)) {
        lines = size->rows;
        columns = size->columns;
        if (!size_granted && size_asked && *size == *size_asked) size_granted = size;
    } else if (lines == 0) {
        lines = kWantedRows;
        columns = kColumns;
    }
    redraw();
}

bool TerminalPlatform::State::blinking_in_sight() const {
    if (!options.blink || !have_shown || (!fits && !partial)) return false;
    for (int row = 1; row <= kRows; ++row) {
        if (!showing_row(row)) continue;
        for (int column = 1; column <= kColumns; ++column)
            if (blinks(shown[cell_offset(row, column) + 1])) return true;
    }
    return false;
}

// Blinking cells drawn again in the phase of `now`, when it has changed.
void TerminalPlatform::State::follow_blink(Micros now) {
    const bool visible = blink_visible_at(now);
    if (visible == blink_visible) return;
    blink_visible = visible;
    if (!options.blink || (!fits && !partial)) return;
    bool drawn = false;
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            if (!blinks(shown[cell_offset(row, column) + 1])) continue;
            draw_cell(row, column);
            drawn = true;
        }
    }
    if (!drawn) return;
    draw_hidden_row_note();
    draw_cursor();
    flush();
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
        // Nothing typed at the notice asking for a larger terminal counts but the keys that
        // leave it: the screen is hidden. The terminal may have grown already, with its SIGWINCH
        // still on the way.
        if (!fits && !partial && size_changed()) resize();
        if (!fits && !partial) {
            if (options.keys_leave_notice &&
                (*key == std::string(1, kEsc) || *key == "q" || *key == "Q"))
                throw ProgramEnd{};
            continue;
        }
        end_hidden_row_note();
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
    // Blocked, the signal stays pending; unblocking delivers it, so the program stops inside the
    // next call and goes on from there when continued.
    kill(getpid(), SIGTSTP);
    pthread_sigmask(SIG_UNBLOCK, &stop_signal, nullptr);
    // Blocked again, so that the next SIGTSTP comes through the signal channel and the terminal
    // can be given back before the stop.
    pthread_sigmask(SIG_BLOCK, &stop_signal, nullptr);
}

}  // namespace

void TerminalPlatform::State::suspend() {
    if (audio) audio->pause();
    voice.hold();
    give_back_terminal(true);
    stop_as_asked();
    // Continued (fg): the terminal may show anything by now, at any size.
    ask_for_size();
    take_terminal();
    resize();
    voice.go_on();
}

void TerminalPlatform::State::take_input(std::optional<Micros> deadline) {
    for (;;) {
        std::array<pollfd, 2> watched = {
            {{options.input_fd, POLLIN, 0}, {signals.fd(), POLLIN, 0}}};
        const Micros now = monotonic_micros();
        follow_blink(now);
        if (hidden_row_note_until && now >= *hidden_row_note_until) end_hidden_row_note();
        // The program's own reasons to wake: a sound device left open after the last tone is
        // closed at its time, the blink's next phase, the note's end.
        std::optional<Micros> wake = deadline;
        const auto sooner = [&wake](Micros at) { wake = wake ? std::min(*wake, at) : at; };
        if (audio) {
            audio->close_if_silent(now);
            if (const auto close_time = audio->close_time()) sooner(*close_time);
        }
        if (blinking_in_sight()) sooner(next_blink_change(now));
        if (hidden_row_note_until) sooner(*hidden_row_note_until);
        timespec limit{};
        if (wake) {
            const Micros wait = std::max<Micros>(0, *wake - now);
            limit = {static_cast<time_t>(wait / 1'000'000),
                     static_cast<long>(wait % 1'000'000) * 1000};
        }
        const int ready = ppoll(watched.data(), watched.size(), wake ? &limit : nullptr, nullptr);
        const bool signalled = ready > 0 && watched[1].revents != 0;
        const bool typed = ready > 0 && watched[0].revents != 0;
        if (signalled) {
            while (const auto number = signals.take()) {
                if (*number == SIGWINCH) {
                    resize();
                } else if (*number == SIGTSTP) {
                    suspend();
                } else if (*number == SIGCONT) {
                    take_terminal();
                    resize();
                } else {
                    throw Interrupted{*number};
                }
            }
        }
        if (typed) {
            std::array<char, 4096> bytes{};
            const ssize_t count = read(options.input_fd, bytes.data(), bytes.size());
            if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN))
                throw Interrupted{SIGHUP};  // the terminal has gone
            if (count > 0)
                decoder.feed(std::string_view(bytes.data(), static_cast<std::size_t>(count)),
                             monotonic_micros());
        }
        if (screen_lost) redraw();
        // Woken for the program's own reasons only, the wait goes on to its limit.
        if (signalled || typed || (deadline && monotonic_micros() >= *deadline)) break;
    }
    queue_decoded_keys();
}

void TerminalPlatform::State::show_notice(const std::string& text) {
    const int row =
        fits || partial ? top + (fits ? kRows : RowsInSight::kRowsShown) - 1 : lines - 1;
    const int width = fits || partial ? kColumns : columns;
    const int column = fits || partial ? left : 0;
    std::string line = " " + text;
    line.resize(static_cast<std::size_t>(std::max(0, width)), ' ');
    set_pen(make_attribute(colour::kWhite, colour::kRed, false));
    move_to(row, column);
    for (const char c : line) put_glyph(static_cast<std::uint8_t>(c));
    flush();
    // Up for a moment, or until a key (which only dismisses it).
    const std::size_t keys_before = keys.size();
    const Micros until = monotonic_micros() + kNoticeTime;
    while (monotonic_micros() < until && keys.size() == keys_before) take_input(until);
    keys.resize(std::min(keys.size(), keys_before));
    redraw();
}

TerminalPlatform::TerminalPlatform(TerminalOptions options)
    : state_(std::make_unique<State>(options)) {}

// Defaulted here, where State is complete; unique_ptr needs that to delete it.
TerminalPlatform::~TerminalPlatform() = default;

Micros TerminalPlatform::monotonic_now() {
    return monotonic_micros();
}

// Wall-clock time can jump when the clock is set, so the deadlines in this code are measured with
// monotonic_now() instead.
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
    // Blinking cells left as they are take the phase of now first.
    s.follow_blink(monotonic_micros());
    const int first_before = s.rows_in_sight.first();
    s.rows_in_sight.follow(s.shown, page0, cursor);
    s.shown_cursor = cursor;
    s.have_shown = true;
    if ((!s.fits && !s.partial) || s.screen_lost) {
        std::copy(page0.begin(), page0.end(), s.shown.begin());
        if (s.screen_lost) s.redraw();
        return;
    }
    if (s.partial && s.rows_in_sight.first() != first_before) {
        // The rows in sight move: every row is drawn in its new place.
        std::copy(page0.begin(), page0.end(), s.shown.begin());
        s.first_row = s.rows_in_sight.first();
        for (int row = 1; row <= kRows; ++row) s.draw_row(row);
        s.draw_hidden_row_note();
    } else {
        for (int row = 1; row <= kRows; ++row) {
            for (int column = 1; column <= kColumns; ++column) {
                const std::size_t at = cell_offset(row, column);
                if (page0[at] == s.shown[at] && page0[at + 1] == s.shown[at + 1]) continue;
                s.shown[at] = page0[at];
                s.shown[at + 1] = page0[at + 1];
                s.draw_cell(row, column);
            }
        }
        s.draw_hidden_row_note();
    }
    s.draw_cursor();
    s.flush();
}

// Does not wait; an empty string means that no key is there. With an empty queue, the look also
// handles pending signals, so it can redraw, stop the program or throw.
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
    // The earlier time wins, so this can return before `deadline` without a key when an unfinished
    // sequence runs out.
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
        s.give_back_terminal(false);
        // The signals that end the program end the wait for the spooler too; Ctrl-Z stops the
        // program meanwhile (the terminal is the shell's already), and a resize waits.
        SpoolWatch watch{s.signals.fd(), [&]() -> std::optional<int> {
                             while (const auto number = s.signals.take()) {
                                 if (*number == SIGTSTP) {
                                     s.voice.hold();
                                     stop_as_asked();
                                     s.voice.go_on();
                                 } else if (*number != SIGWINCH && *number != SIGCONT) {
                                     return number;
                                 }
                             }
                             return std::nullopt;
                         }};
        const SpoolOutcome outcome = spool_file(file, watch);
        if (outcome.result == SpoolResult::kInterrupted) throw Interrupted{outcome.signal_number};
        s.take_terminal();
        s.resize();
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
    s.flush();
}

void TerminalPlatform::set_muted(bool muted) {
    State& s = *state_;
    s.muted = muted;
    // Silences a tone already sounding; unmuting does not bring it back, only later tones are
    // heard.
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

void TerminalPlatform::speak(std::string_view text, std::string_view voice) {
    state_->voice.say(text, voice);
}

void TerminalPlatform::stop_speaking() {
    state_->voice.hush();
}

// Muting is not reported here, as the device is still there.
std::string TerminalPlatform::sound_problem() const {
    const State& s = *state_;
    if (!s.audio) return "sound is turned off";
    return s.audio->problem();
}

}  // namespace orva
