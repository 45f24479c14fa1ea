#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/display_memory.hpp"
#include "console/file_lookup.hpp"
#include "console/platform.hpp"
#include "console/record_file.hpp"

namespace orva {

// The beep of the bell character: 800 Hz for a quarter of a second.
inline constexpr int kBeepHz = 800;
inline constexpr double kBeepTicks = 0.25 * kTicksPerSecond;

// The PC colour text console the demonstration draws on: four display pages, a cursor, current
// colours and a text view, with the keyboard, speaker, clock and command services behind a
// Platform. Every service that cannot do its work throws FatalError.
class Console {
  public:
    // The program's files are looked for in `run_directory`, and made there.
    explicit Console(Platform& platform, std::filesystem::path run_directory = ".");
    Console(Platform& platform, FileFolders folders);

    // --- Screen output ---------------------------------------------------------------------
    // Row inside the text view or 25, column 1..80; the cursor part is optional.
    void locate(std::optional<int> row, std::optional<int> column = std::nullopt,
                std::optional<int> cursor_visible = std::nullopt,
                std::optional<int> start_line = std::nullopt,
                std::optional<int> stop_line = std::nullopt);
    void set_cursor(std::optional<int> visible, std::optional<int> start_line = std::nullopt,
                    std::optional<int> stop_line = std::nullopt);
    // Foreground 0..31 (16..31 blink), background 0..15 (shown modulo 8); a left-out one is kept.
    void set_color(std::optional<int> foreground, std::optional<int> background = std::nullopt);
    void print_text(std::string_view text);
    void print_line(std::string_view text = {});
    // Like print_text, but every byte is shown as its glyph: for text from files, whose control
    // codes must not clear, scroll or beep.
    void print_glyphs(std::string_view text);
    // A number without a picture: a blank (or "-"), the shortest decimal digits, one blank.
    void print_number(double value);
    // "#" repeated n times: the number rounded, right-aligned in n columns.
    void print_formatted(std::string_view picture, double value);
    // "\" k blanks "\": the first k + 2 characters of the text, padded with blanks.
    void print_formatted(std::string_view picture, std::string_view text);
    void clear_screen();
    void set_view_rows(int top, int bottom);
    void set_view_rows();
    void copy_page(int source, int destination);
    void load_screen_image(std::string_view file_name);

    // --- Keyboard ----------------------------------------------------------------------------
    // The oldest pending key or the empty text; never waits.
    std::string poll_key();
    // poll_key again and again until a key arrives (idling between polls); returns it. `wait`
    // names the place for the platform (see Platform::key_wait_begins).
    std::string wait_for_any_key(const KeyWait& wait);

    // --- Sound -------------------------------------------------------------------------------
    void play_tone(double frequency_hz, double duration_ticks);
    // The bell character's beep: kBeepHz for kBeepTicks.
    void beep();

    // --- Clock and system --------------------------------------------------------------------
    float seconds_since_midnight();
    std::string date_text();  // "MM-DD-YYYY"
    std::string time_text();  // "HH:MM:SS"
    // Lets a clock-watching loop wait a moment without spinning.
    void pause_briefly();
    void run_command(std::string_view command_line);

    // --- Record file -------------------------------------------------------------------------
    void open_record_file(std::string_view file_name, int record_length,
                          std::vector<int> field_widths);
    void read_record(long record_number);
    long last_record_read() const;
    // Records the open file holds, a short last one included.
    long record_count() const;
    // Field 1..n of the record last read, exactly its width long.
    const std::string& record_field(int field_number) const;
    void close_record_file();

    // Brings the front end up to date (the program is about to end).
    void present();

    // --- State, for the front ends and the tests ----------------------------------------------
    std::uint8_t character_at(int row, int column, int page = 0) const;
    std::uint8_t attribute_at(int row, int column, int page = 0) const;
    std::span<const std::uint8_t, kPageBytes> page(int page) const;
    const CursorState& cursor() const { return cursor_; }
    int foreground() const { return foreground_; }
    int background() const { return background_; }
    int view_top() const { return view_top_; }
    int view_bottom() const { return view_bottom_; }
    // The attribute byte that text written now receives.
    std::uint8_t current_attribute() const;

  private:
    std::size_t offset_of(int row, int column, int page = 0) const;
    void put_character(std::uint8_t code);
    void control_character(std::uint8_t code);
    void line_end();
    void scroll_view();
    void fill_row(int row, int first_column, int last_column, std::uint8_t attribute);
    void queue_tone(int frequency_hz, double duration_ticks);

    Platform& platform_;
    FileFolders folders_;
    std::array<std::uint8_t, kDisplayMemoryBytes> memory_{};
    CursorState cursor_;
    int foreground_ = 7;
    int background_ = 0;
    int view_top_ = 1;
    int view_bottom_ = 24;
    Micros tone_queue_end_ = 0;  // monotonic time at which the last queued tone ends
    std::optional<RecordFile> record_file_;
};

// Elapsed seconds between two seconds_since_midnight readings, also across midnight.
float elapsed_seconds(float since, float now);

}  // namespace orva
