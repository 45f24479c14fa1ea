/*
 * Keeps a text screen as character and attribute bytes in memory and turns printed text, cursor
 * moves, tones and file requests into changes to that memory or calls on the platform. Printed
 * bytes pass from print_text through control_character or put_character, and line_end wraps or
 * scrolls within the view rows. Writing touches page 0 only; the other pages are filled by
 * copy_page or a loaded image. Nothing reaches the front end until present runs, which polling for
 * a key, pausing, running a command and waiting on a queued tone do first. Arguments are checked
 * before state changes, so a rejected call leaves the console as it was.
 */
#include "console/console.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iterator>

#include "console/attribute.hpp"
#include "console/clock_text.hpp"
#include "console/decimal_number.hpp"
#include "console/errors.hpp"
#include "console/file_lookup.hpp"
#include "console/regular_file.hpp"
#include "console/screen_image.hpp"

namespace orva {
namespace {

constexpr std::uint8_t kBlank = ' ';
constexpr std::uint8_t kDefaultAttribute = 0x07;
constexpr int kStatusRow = 25;
constexpr std::uint8_t kBell = 7;
// Screen images are at most the four pages; anything longer is never read.
constexpr std::size_t kLongestImageFile = kScreenImageHeaderBytes + 0xFFFF;

[[noreturn]] void illegal_function_call() {
    throw FatalError(kIllegalFunctionCall);
}

// Bytes outside these ranges, such as 1 to 6 or 14 to 20, are drawn as glyphs even by print_text.
bool is_control_character(std::uint8_t code) {
    return (code >= 7 && code <= 13) || code == 21 || (code >= 28 && code <= 31);
}

}  // namespace

Console::Console(Platform& platform, std::filesystem::path run_directory)
    : Console(platform, FileFolders{{run_directory}, run_directory}) {}

Console::Console(Platform& platform, FileFolders folders)
    : platform_(platform), folders_(std::move(folders)) {
    // Each cell is two bytes, character first, so the loop steps by two and blanks all four pages.
    for (std::size_t i = 0; i < memory_.size(); i += 2) {
        memory_[i] = kBlank;
        memory_[i + 1] = kDefaultAttribute;
    }
}

std::size_t Console::offset_of(int row, int column, int page) const {
    return static_cast<std::size_t>(page) * kPageBytes + cell_offset(row, column);
}

std::uint8_t Console::current_attribute() const {
    return attribute_of_colours(foreground_, background_);
}

// --- Screen output -----------------------------------------------------------------------------

void Console::locate(std::optional<int> row, std::optional<int> column,
                     std::optional<int> cursor_visible, std::optional<int> start_line,
                     std::optional<int> stop_line) {
    const int new_row = row.value_or(cursor_.row);
    // After a write into column 80 the stored column is 81, which the range check below would
    // reject; a left-out column therefore counts as 80 then.
    const int new_column = column.value_or(std::min(cursor_.column, kColumns));
    const bool row_reachable =
        (new_row >= view_top_ && new_row <= view_bottom_) || new_row == kStatusRow;
    if (!row_reachable || new_column < 1 || new_column > kColumns) illegal_function_call();
    // This may throw, so it runs before the position changes; a bad cursor argument then moves
    // nothing.
    set_cursor(cursor_visible, start_line, stop_line);
    cursor_.row = new_row;
    cursor_.column = new_column;
}

void Console::set_cursor(std::optional<int> visible, std::optional<int> start_line,
                         std::optional<int> stop_line) {
    const auto bad_line = [](std::optional<int> line) { return line && (*line < 0 || *line > 31); };
    if ((visible && *visible != 0 && *visible != 1) || bad_line(start_line) || bad_line(stop_line))
        illegal_function_call();
    if (visible) cursor_.visible = *visible == 1;
    if (start_line) cursor_.start_line = *start_line;
    if (stop_line) cursor_.stop_line = *stop_line;
}

// Affects only cells written afterwards; those already in memory keep their attribute byte.
void Console::set_color(std::optional<int> foreground, std::optional<int> background) {
    if (!colours_in_range(foreground, background)) illegal_function_call();
    if (foreground) foreground_ = *foreground;
    if (background) background_ = *background;
}

void Console::put_character(std::uint8_t code) {
    // A write into column 80 leaves the cursor waiting beyond the edge; the next character wraps.
    if (cursor_.column > kColumns) line_end();
    const std::size_t at = offset_of(cursor_.row, cursor_.column);
    memory_[at] = code;
    memory_[at + 1] = current_attribute();
    ++cursor_.column;
}

// Carries out the codes that is_control_character picks out. Cursor movements here only change the
// position and leave the cells passed over untouched, so a backspace does not erase.
void Console::control_character(std::uint8_t code) {
    switch (code) {
        case kBell:
            beep();
            break;
        case 8:  // backspace
            if (cursor_.column > 1) --cursor_.column;
            break;
        case 9:  // tab to the next multiple of eight columns
            // Writes at least one blank, so a tab from a stop goes on to the next: column 1 leads
            // to column 9. From column 73 on it stops at 81, where the wrap is left pending.
            do {
                put_character(kBlank);
            } while ((cursor_.column - 1) % 8 != 0 && cursor_.column <= kColumns);
            break;
        case 10:
        case 13:
            line_end();
            break;
        case 11:
            // Home is the top of the view, not row 1 of the screen.
            cursor_.row = view_top_;
            cursor_.column = 1;
            break;
        case 12:
            clear_screen();
            break;
        case 28:
            if (cursor_.column < kColumns) ++cursor_.column;
            break;
        case 29:
            if (cursor_.column > 1) --cursor_.column;
            break;
        case 30:
            if (cursor_.row > view_top_) --cursor_.row;
            break;
        case 31:
            if (cursor_.row < view_bottom_) ++cursor_.row;
            break;
        // Code 21 ends up here: it counts as a control character but has no action, so it prints
        // nothing.
        default:
            break;
    }
}

void Console::print_text(std::string_view text) {
    for (char c : text) {
        const auto code = static_cast<std::uint8_t>(c);
        if (is_control_character(code)) {
            control_character(code);
        } else {
            put_character(code);
        }
    }
}

void Console::print_glyphs(std::string_view text) {
    for (char c : text) put_character(static_cast<std::uint8_t>(c));
}

// A text that exactly fills the row leaves the cursor at column 81, and line_end then moves down
// once, so no empty row follows it.
void Console::print_line(std::string_view text) {
    print_text(text);
    line_end();
}

void Console::line_end() {
    if (cursor_.row == view_bottom_ || (cursor_.row == kStatusRow && view_bottom_ < kStatusRow)) {
        // On the view's bottom row, or on row 25 below the view: the view scrolls instead.
        scroll_view();
        cursor_.row = view_bottom_;
    } else if (cursor_.row < kRows) {
        ++cursor_.row;
    }
    cursor_.column = 1;
}

// Moves the view's rows up by one and blanks the bottom one in the current colours; rows outside
// the view stay. The ranges overlap, hence memmove. In a one-row view the length is 0 and only the
// blanking happens.
void Console::scroll_view() {
    const std::size_t row_bytes = kCellBytes * kColumns;
    std::memmove(&memory_[offset_of(view_top_, 1)], &memory_[offset_of(view_top_ + 1, 1)],
                 row_bytes * static_cast<std::size_t>(view_bottom_ - view_top_));
    fill_row(view_bottom_, 1, kColumns, current_attribute());
}

void Console::fill_row(int row, int first_column, int last_column, std::uint8_t attribute) {
    for (int column = first_column; column <= last_column; ++column) {
        const std::size_t at = offset_of(row, column);
        memory_[at] = kBlank;
        memory_[at + 1] = attribute;
    }
}

void Console::print_number(double value) {
    // Narrowed to float first, so the digits are the shortest for single precision: 0.1 gives 0.1
    // and not a long tail. With the steps below, 0.5 prints as " .5 " and -0.25 as "-.25 ".
    const std::string digits = shortest_decimal_text(static_cast<float>(value));
    const bool negative = digits.front() == '-';
    std::string_view magnitude(digits);
    if (negative) magnitude.remove_prefix(1);
    // Like the PC's own number printing, a zero before the decimal point is left out.
    if (magnitude.starts_with("0.")) magnitude.remove_prefix(1);
    print_text(negative ? "-" : " ");
    print_text(magnitude);
    print_text(" ");
}

void Console::print_formatted(std::string_view picture, double value) {
    if (picture.empty() || picture.find_first_not_of('#') != std::string_view::npos)
        illegal_function_call();
    // Halves round away from zero.
    const auto rounded = static_cast<long long>(std::round(value));
    const std::string digits = std::to_string(rounded);
    // A minus sign takes up a place as well. With "###", 7.5 prints as "  8" and 1234 as "%1234";
    // with "##", -12 prints as "%-12".
    if (digits.size() > picture.size()) {
        print_text("%");  // does not fit: shown whole behind a percent sign
    } else {
        print_text(std::string(picture.size() - digits.size(), ' '));
    }
    print_text(digits);
}

void Console::print_formatted(std::string_view picture, std::string_view text) {
    const bool text_picture =
        picture.size() >= 2 && picture.front() == '\\' && picture.back() == '\\' &&
        picture.substr(1, picture.size() - 2).find_first_not_of(' ') == std::string_view::npos;
    if (!text_picture) illegal_function_call();
    // The backslashes count towards the width, so a picture with two blanks between them is four
    // columns wide: "ABCDEF" becomes "ABCD" and "AB" gains two blanks.
    std::string field(text.substr(0, picture.size()));
    field.resize(picture.size(), ' ');
    print_text(field);
}

// Clears only the view's rows, so with the starting view of 1 to 24 the text on row 25 survives.
void Console::clear_screen() {
    for (int row = view_top_; row <= view_bottom_; ++row)
        fill_row(row, 1, kColumns, current_attribute());
    cursor_.row = view_top_;
    cursor_.column = 1;
}

// Also moves the cursor to the view's first column and row, which keeps it inside the new view;
// the text on the screen is not changed.
void Console::set_view_rows(int top, int bottom) {
    if (top < 1 || bottom > kRows || top > bottom) illegal_function_call();
    view_top_ = top;
    view_bottom_ = bottom;
    cursor_.row = top;
    cursor_.column = 1;
}

// Takes in row 25, which the starting view leaves out, so that row scrolls and clears with the
// rest from now on.
void Console::set_view_rows() {
    set_view_rows(1, kRows);
}

void Console::copy_page(int source, int destination) {
    if (source < 0 || source >= kPageCount || destination < 0 || destination >= kPageCount ||
        source == destination)
        illegal_function_call();
    // Copies whole pages, the unshown last bytes included. The check above rules out equal pages,
    // whose overlap memcpy does not allow.
    std::memcpy(&memory_[static_cast<std::size_t>(destination) * kPageBytes],
                &memory_[static_cast<std::size_t>(source) * kPageBytes], kPageBytes);
}

void Console::load_screen_image(std::string_view file_name) {
    // The lookup accepts an entry of whatever kind, so something that exists but cannot be read as
    // a regular file is reported as an access error and not as missing.
    const auto path = find_entry_in(folders_, file_name);
    if (!path) throw FileNotFound(folders_, file_name);
    OpenedFile file = open_regular_file(*path);
    // An entry can be found and still have nothing to open, as with a dangling link; that counts
    // as not found.
    if (file.problem == FileProblem::kMissing) throw FileNotFound(folders_, file_name);
    if (file.problem != FileProblem::kNone)
        throw FatalError(std::string(kPathFileAccessError) + ": " + std::string(file_name));
    std::string bytes;
    if (!read_up_to(file, kLongestImageFile, bytes))
        throw FatalError(std::string(kPathFileAccessError) + ": " + std::string(file_name));
    place_screen_image({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                       memory_);
}

// --- Keyboard ----------------------------------------------------------------------------------

std::string Console::poll_key() {
    // Shown before reading, so whatever was drawn is visible while the program waits for a key.
    present();
    return platform_.read_key();
}

std::string Console::wait_for_any_key(const KeyWait& wait) {
    // Announced once per wait, before the first poll, and not again on later rounds.
    platform_.key_wait_begins(wait);
    for (;;) {
        std::string key = poll_key();
        if (!key.empty()) return key;
        platform_.wait_for_key();
    }
}

// --- Sound -------------------------------------------------------------------------------------

void Console::play_tone(double frequency_hz, double duration_ticks) {
    const double frequency = std::round(frequency_hz);
    const bool frequency_ok = frequency == 0 || (frequency >= 37 && frequency <= 32767);
    // Written as a negated range so that a NaN duration, for which every comparison is false, is
    // rejected too.
    if (!frequency_ok || !(duration_ticks >= 0 && duration_ticks < 65536)) illegal_function_call();
    if (duration_ticks == 0) {
        platform_.stop_tones();
        // The queue now ends at this moment, so the next tone starts at once instead of waiting
        // for the tones just stopped.
        tone_queue_end_ = platform_.monotonic_now();
        return;
    }
    if (duration_ticks < 1.0 / 44) return;
    queue_tone(static_cast<int>(frequency), duration_ticks);
}

void Console::beep() {
    queue_tone(kBeepHz, kBeepTicks);
}

// Appends a tone to the end of the queue and blocks until it starts, not until it ends. With now
// at 1000 and the queue ending at 5000, the tone starts at 5000 and the call sleeps until then; on
// an idle queue it returns at once.
void Console::queue_tone(int frequency_hz, double duration_ticks) {
    const Micros now = platform_.monotonic_now();
    Tone tone;
    tone.frequency_hz = frequency_hz;
    tone.start = std::max(now, tone_queue_end_);
    tone.duration = tone_micros(duration_ticks);
    tone.duration_ticks = duration_ticks;
    // Handed over before the wait, so that the speaker can join it to the sounding tone.
    platform_.sound_tone(tone);
    tone_queue_end_ = tone.start + tone.duration;
    if (tone.start > now) {
        present();
        platform_.sleep_until(tone.start);
    }
}

// --- Clock and system --------------------------------------------------------------------------

float Console::seconds_since_midnight() {
    // Integer division drops what is below a hundredth: 1,234,567 microseconds give 123, so 1.23
    // seconds.
    const long long hundredths = time_of_day_micros(platform_.utc_now()) / 10000;
    return static_cast<float>(hundredths) / 100.0f;
}

std::string Console::date_text() {
    return format_date_text(platform_.utc_now());
}

std::string Console::time_text() {
    return format_time_text(platform_.utc_now());
}

void Console::pause_briefly() {
    present();
    // 10,000 microseconds, a hundredth of a second.
    platform_.sleep_until(platform_.monotonic_now() + 10'000);
}

void Console::run_command(std::string_view command_line) {
    // Brings the screen up to date before the command takes over.
    present();
    platform_.run_command(std::string(command_line));
}

void Console::present() {
    // Passes the visible first 4000 bytes of page 0.
    platform_.present(
        std::span<const std::uint8_t, kPageShownBytes>(memory_.data(), kPageShownBytes), cursor_);
}

// --- Record file -------------------------------------------------------------------------------

void Console::open_record_file(std::string_view file_name, int record_length,
                               std::vector<int> field_widths) {
    // The old file is closed before the new one is opened; if opening throws, no record file is
    // left open.
    record_file_.reset();
    record_file_.emplace(folders_, file_name, record_length, std::move(field_widths));
    // A creation problem is only passed on to the platform; the file stays open and the run goes
    // on.
    if (!record_file_->creation_problem().empty())
        platform_.note_file_problem(record_file_->creation_problem());
}

void Console::read_record(long record_number) {
    if (!record_file_) throw FatalError(kBadFileMode);
    record_file_->read(record_number);
}

// Gives 0 when no file is open, where the other record queries throw.
long Console::last_record_read() const {
    return record_file_ ? record_file_->last_record_read() : 0;
}

long Console::record_count() const {
    if (!record_file_) throw FatalError(kBadFileMode);
    return record_file_->record_count();
}

const std::string& Console::record_field(int field_number) const {
    if (!record_file_) throw FatalError(kBadFileMode);
    return record_file_->field(field_number);
}

void Console::close_record_file() {
    record_file_.reset();
}

// --- State -------------------------------------------------------------------------------------

std::uint8_t Console::character_at(int row, int column, int page) const {
    return memory_[offset_of(row, column, page)];
}

std::uint8_t Console::attribute_at(int row, int column, int page) const {
    return memory_[offset_of(row, column, page) + 1];
}

std::span<const std::uint8_t, kPageBytes> Console::page(int page) const {
    return std::span<const std::uint8_t, kPageBytes>(
        &memory_[static_cast<std::size_t>(page) * kPageBytes], kPageBytes);
}

float elapsed_seconds(float since, float now) {
    float elapsed = now - since;
    // A negative difference means midnight passed: from 86390 to 5 gives -86385 + 86400 = 15. Only
    // gaps shorter than a day come out right.
    if (elapsed < 0) elapsed += 86400.0f;
    return elapsed;
}

}  // namespace orva
