#include "platform/windows_console/windows_console_platform.hpp"

#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <deque>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "console/attribute.hpp"
#include "console/blink_phase.hpp"
#include "console/cga_colours.hpp"
#include "console/cp437.hpp"
#include "console/errors.hpp"
#include "console/keys.hpp"
#include "console/text_columns.hpp"
#include "platform/host_clock.hpp"
#include "platform/sound/sdl_audio.hpp"
#include "platform/windows_console/windows_console_keys.hpp"

namespace orva {
namespace {

constexpr Micros kNoticeTime = 3'000'000;
constexpr std::uint8_t kStatusAttribute = make_attribute(colour::kLightGrey, colour::kBlack, false);
constexpr std::uint8_t kNoticeAttribute = make_attribute(colour::kWhite, colour::kRed, false);
constexpr WORD kBlankAttribute = make_attribute(colour::kLightGrey, colour::kBlack, false);
// The ending the console's own events stand for, numbered as the signals that end a run on Linux.
constexpr int kInterruptNumber = SIGINT;
constexpr int kHangUpNumber = 1;

// The console's control events (Ctrl-Break, the close button, logging off) arrive on a thread of
// their own: they are kept here for the program's thread, which they wake. Process-wide, as the
// handler the system calls can reach nothing else.
class ControlEvents {
  public:
    static ControlEvents& events() {
        static ControlEvents kept;
        return kept;
    }

    HANDLE wake() const { return wake_; }

    // The ending that came, if one did.
    std::optional<int> take() {
        const int number = ending_.exchange(0);
        if (number == 0) return std::nullopt;
        return number;
    }

    void start() {
        ending_ = 0;
        SetConsoleCtrlHandler(handle, TRUE);
    }
    void stop() { SetConsoleCtrlHandler(handle, FALSE); }

  private:
    ControlEvents() : wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

    static BOOL WINAPI handle(DWORD event) {
        ControlEvents& kept = events();
        const bool closing =
            event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
        kept.ending_ = closing ? kHangUpNumber : kInterruptNumber;
        SetEvent(kept.wake_);
        // The process ends as soon as this returns from a closing event: the program's thread
        // gets the time the system allows to give the console back and end by itself.
        if (closing) Sleep(4'000);
        return TRUE;
    }

    HANDLE wake_;
    std::atomic<int> ending_{0};
};

// The console's active screen buffer, for giving it back.
HANDLE active_screen_buffer() {
    return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace

struct WindowsConsolePlatform::State {
    State(WindowsConsoleOptions given, HostDevicePlatform::Shared& device)
        : options(std::move(given)), shared(device) {
        input = GetStdHandle(STD_INPUT_HANDLE);
        if (input == INVALID_HANDLE_VALUE || input == nullptr ||
            !GetConsoleMode(input, &input_mode))
            throw std::runtime_error("no console to show the tour in (try --window)");
        previous_screen = active_screen_buffer();
        screen = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           CONSOLE_TEXTMODE_BUFFER, nullptr);
        if (screen == INVALID_HANDLE_VALUE) {
            if (previous_screen != INVALID_HANDLE_VALUE) CloseHandle(previous_screen);
            throw std::runtime_error("no console screen buffer for the tour");
        }
        // Keys as they are typed, Ctrl-C among them; window size changes reported; no mouse
        // selection pausing the program.
        SetConsoleMode(input, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
        SetConsoleActiveScreenBuffer(screen);
        ControlEvents::events().start();
        measure();
        if (options.sound) shared.open_audio();
    }

    ~State() {
        ControlEvents::events().stop();
        if (previous_screen != INVALID_HANDLE_VALUE) {
            SetConsoleActiveScreenBuffer(previous_screen);
            CloseHandle(previous_screen);
        }
        CloseHandle(screen);
        SetConsoleMode(input, input_mode);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // The console's visible size, and where the PC's screen goes in it; the buffer is made that
    // size, so that nothing scrolls.
    void measure() {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(screen, &info);
        width = info.srWindow.Right - info.srWindow.Left + 1;
        height = info.srWindow.Bottom - info.srWindow.Top + 1;
        if (info.dwSize.X != width || info.dwSize.Y != height) {
            const SMALL_RECT window{0, 0, static_cast<SHORT>(width - 1),
                                    static_cast<SHORT>(height - 1)};
            SetConsoleWindowInfo(screen, TRUE, &window);
            SetConsoleScreenBufferSize(
                screen, COORD{static_cast<SHORT>(width), static_cast<SHORT>(height)});
        }
        fits = width >= kColumns && height >= kRows;
        const bool status_row = height > kRows;
        left = std::max(0, (width - kColumns) / 2);
        top = std::max(0, (height - kRows - (status_row ? 1 : 0)) / 2);
        redraw_all = true;
    }

    bool blink_visible(Micros now) const { return !options.blink || blink_visible_at(now); }

    static CHAR_INFO cell(std::uint8_t code, std::uint8_t attribute, bool blink_visible) {
        CHAR_INFO info{};
        info.Char.UnicodeChar = static_cast<WCHAR>(cp437_to_unicode(code));
        // The console's bit 7 is a bright background, not the PC's blink: the program blinks a
        // cell by showing it in its background colour.
        WORD shown = attribute & 0x7f;
        if ((attribute & 0x80) != 0 && !blink_visible)
            shown = static_cast<WORD>((attribute & 0x70) | ((attribute >> 4) & 0x07));
        info.Attributes = shown;
        return info;
    }

    void write_cells(const std::vector<CHAR_INFO>& cells, int columns, int rows, int x, int y) {
        SMALL_RECT area{static_cast<SHORT>(x), static_cast<SHORT>(y),
                        static_cast<SHORT>(x + columns - 1), static_cast<SHORT>(y + rows - 1)};
        WriteConsoleOutputW(screen, cells.data(),
                            COORD{static_cast<SHORT>(columns), static_cast<SHORT>(rows)},
                            COORD{0, 0}, &area);
    }

    void clear_console() {
        std::vector<CHAR_INFO> blank(static_cast<std::size_t>(width) * height);
        for (CHAR_INFO& c : blank) {
            c.Char.UnicodeChar = L' ';
            c.Attributes = kBlankAttribute;
        }
        write_cells(blank, width, height, 0, 0);
    }

    // A line of `text` (code-page-437 codes) across the screen's width at console row `y`.
    void write_line(const std::string& text, int y, std::uint8_t attribute) {
        std::vector<CHAR_INFO> cells(kColumns);
        for (std::size_t i = 0; i < cells.size(); ++i)
            cells[i] =
                cell(static_cast<std::uint8_t>(i < text.size() ? text[i] : ' '), attribute, true);
        write_cells(cells, kColumns, 1, left, y);
    }

    void show_too_small() {
        clear_console();
        const MessageCatalogue& words = *options.words;
        std::vector<std::string> message = {
            std::string(words.tr("Please enlarge the console")),
            words.format("to at least %s x %s", {std::to_string(kColumns), std::to_string(kRows)}),
            words.format("(now %s x %s)", {std::to_string(width), std::to_string(height)})};
        if (options.keys_leave_notice)
            message.emplace_back(words.tr("ESC or q ends the demonstration"));
        const int first = std::max(0, (height - static_cast<int>(message.size())) / 2);
        for (std::size_t i = 0; i < message.size(); ++i) {
            // The words are UTF-8 in the PC's glyphs, each one of the console's cells.
            std::vector<CHAR_INFO> cells;
            for (std::size_t at = 0;
                 at < message[i].size() && cells.size() < static_cast<std::size_t>(width);) {
                const DecodedCharacter character = decode_utf8_at(message[i], at);
                at += character.length;
                CHAR_INFO c{};
                c.Char.UnicodeChar = static_cast<WCHAR>(character.code);
                c.Attributes = kBlankAttribute;
                cells.push_back(c);
            }
            const auto length = static_cast<int>(cells.size());
            if (length > 0)
                write_cells(cells, length, 1, std::max(0, (width - length) / 2),
                            first + static_cast<int>(i));
        }
        hide_cursor();
    }

    void hide_cursor() {
        const CONSOLE_CURSOR_INFO hidden{25, FALSE};
        SetConsoleCursorInfo(screen, &hidden);
    }

    void draw_cursor() {
        if (!cursor.visible || cursor.column > kColumns) {
            hide_cursor();
            return;
        }
        // The PC's shape in scan lines 0..7 of a cell, as a share of the console's cell.
        const int lines = std::clamp(cursor.stop_line - cursor.start_line + 1, 1, 8);
        const CONSOLE_CURSOR_INFO shape{static_cast<DWORD>(std::max(1, lines * 100 / 8)), TRUE};
        SetConsoleCursorInfo(screen, &shape);
        SetConsoleCursorPosition(screen, COORD{static_cast<SHORT>(left + cursor.column - 1),
                                               static_cast<SHORT>(top + cursor.row - 1)});
    }

    // Brings the console up to date: the page in the blink phase of the moment, the status.
    void show() {
        if (!fits) {
            if (redraw_all) show_too_small();
            redraw_all = false;
            return;
        }
        const bool visible = blink_visible(monotonic_micros());
        if (!redraw_all && !page_changed && !(blinking && visible != shown_phase) &&
            !status_changed)
            return;
        if (redraw_all) clear_console();
        std::vector<CHAR_INFO> cells(static_cast<std::size_t>(kColumns) * kRows);
        for (int row = 1; row <= kRows; ++row)
            for (int column = 1; column <= kColumns; ++column) {
                const std::size_t at = cell_offset(row, column);
                cells[static_cast<std::size_t>((row - 1) * kColumns + column - 1)] =
                    cell(page[at], page[at + 1], visible);
            }
        write_cells(cells, kColumns, kRows, left, top);
        if (height > kRows) write_line(status, top + kRows, kStatusAttribute);
        draw_cursor();
        shown_phase = visible;
        redraw_all = page_changed = status_changed = false;
    }

    // The next moment the console has something to do by itself: a blink, the sound device's
    // closing.
    std::optional<Micros> own_deadline(Micros now) const {
        std::optional<Micros> deadline;
        if (blinking && fits) deadline = next_blink_change(now);
        return shared.sooner_of(deadline);
    }

    // Shows what changed, waits until `deadline` (without one: as long as it takes) for input
    // or a control event, and takes in whatever came.
    void take_input(std::optional<Micros> deadline) {
        show();
        const Micros now = monotonic_micros();
        if (shared.audio) shared.audio->close_if_silent(now);
        if (const auto own = own_deadline(now))
            deadline = deadline ? std::min(*deadline, *own) : *own;
        DWORD timeout = INFINITE;
        if (deadline)
            timeout = static_cast<DWORD>((std::max<Micros>(0, *deadline - now) + 999) / 1000);
        const std::array<HANDLE, 2> watched = {input, ControlEvents::events().wake()};
        WaitForMultipleObjects(static_cast<DWORD>(watched.size()), watched.data(), FALSE, timeout);
        if (const auto ending = ControlEvents::events().take()) throw Interrupted{*ending};
        read_records();
        if (shared.keys.empty()) show();
    }

    void read_records() {
        for (;;) {
            DWORD pending = 0;
            if (!GetNumberOfConsoleInputEvents(input, &pending) || pending == 0) return;
            std::array<INPUT_RECORD, 64> records{};
            DWORD count = 0;
            if (!ReadConsoleInputW(input, records.data(), static_cast<DWORD>(records.size()),
                                   &count))
                throw Interrupted{kHangUpNumber};  // the console has gone
            for (DWORD i = 0; i < count; ++i) take_record(records[i]);
        }
    }

    void take_record(const INPUT_RECORD& record) {
        if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
            measure();
            return;
        }
        if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) return;
        const KEY_EVENT_RECORD& event = record.Event.KeyEvent;
        const DWORD state = event.dwControlKeyState;
        ConsoleKeyPress press;
        press.virtual_key = event.wVirtualKeyCode;
        press.text = static_cast<char32_t>(event.uChar.UnicodeChar);
        // AltGr is reported as right Alt with left Ctrl: it types characters, it is no Alt.
        const bool alt_gr = (state & RIGHT_ALT_PRESSED) && (state & LEFT_CTRL_PRESSED);
        press.alt = !alt_gr && (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
        press.ctrl = !alt_gr && (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
        if (is_interrupt_key(press)) throw Interrupted{kInterruptNumber};
        const auto key = pc_key_of(press);
        // Keys typed while the screen cannot be shown do not count, but those that leave.
        if (!fits) {
            if (options.keys_leave_notice && key &&
                (*key == std::string(1, kEscKey) || *key == "q" || *key == "Q"))
                throw ProgramEnd{};
            return;
        }
        if (key)
            for (WORD repeat = 0; repeat < std::max<WORD>(1, event.wRepeatCount); ++repeat)
                shared.keys.push_back(*key);
    }

    void show_notice(const std::string& text) {
        if (!fits) return;
        write_line(" " + text, top + kRows - 1, kNoticeAttribute);
        // Up for a moment, or until a key (which only dismisses it).
        std::deque<std::string>& keys = shared.keys;
        const std::size_t keys_before = keys.size();
        const Micros until = monotonic_micros() + kNoticeTime;
        while (monotonic_micros() < until && keys.size() == keys_before) take_input(until);
        keys.resize(std::min(keys.size(), keys_before));
        redraw_all = true;
        show();
    }

    WindowsConsoleOptions options;
    HostDevicePlatform::Shared& shared;
    HANDLE input = INVALID_HANDLE_VALUE;
    DWORD input_mode = 0;
    HANDLE previous_screen = INVALID_HANDLE_VALUE;
    HANDLE screen = INVALID_HANDLE_VALUE;
    int width = 0, height = 0, left = 0, top = 0;
    bool fits = false;
    std::array<std::uint8_t, kPageShownBytes> page{};
    CursorState cursor;
    std::string status;
    bool blinking = false;
    bool shown_phase = true;
    bool redraw_all = true;
    bool page_changed = true;
    bool status_changed = false;
};

WindowsConsolePlatform::WindowsConsolePlatform(WindowsConsoleOptions options)
    : HostDevicePlatform(options.files, options.muted),
      state_(std::make_unique<State>(std::move(options), shared())) {}

WindowsConsolePlatform::~WindowsConsolePlatform() = default;

void WindowsConsolePlatform::present(std::span<const std::uint8_t, kPageShownBytes> page0,
                                     const CursorState& cursor) {
    State& s = *state_;
    const bool cursor_same = cursor.row == s.cursor.row && cursor.column == s.cursor.column &&
                             cursor.visible == s.cursor.visible &&
                             cursor.start_line == s.cursor.start_line &&
                             cursor.stop_line == s.cursor.stop_line;
    if (!cursor_same) {
        s.cursor = cursor;
        s.page_changed = true;
    }
    if (!std::equal(page0.begin(), page0.end(), s.page.begin())) {
        std::copy(page0.begin(), page0.end(), s.page.begin());
        s.blinking = s.options.blink && has_blinking_cells(page0);
        s.page_changed = true;
    }
    if (s.page_changed) s.show();
}

void WindowsConsolePlatform::take_input(std::optional<Micros> deadline) {
    state_->take_input(deadline);
}

void WindowsConsolePlatform::take_pending_input() {
    if (const auto ending = ControlEvents::events().take()) throw Interrupted{*ending};
    state_->read_records();
}

void WindowsConsolePlatform::show_print_notice(const std::string& notice) {
    state_->show_notice(notice);
}

void WindowsConsolePlatform::set_status(std::string text) {
    State& s = *state_;
    // Drawn in the PC's glyphs, a cell a column.
    std::string cells = utf8_to_cp437(text);
    if (cells == s.status) return;
    s.status = std::move(cells);
    s.status_changed = true;
}

bool console_is_the_programs_own() {
    std::array<DWORD, 2> processes{};
    return GetConsoleProcessList(processes.data(), static_cast<DWORD>(processes.size())) == 1;
}

void leave_console() {
    FreeConsole();
}

}  // namespace orva
