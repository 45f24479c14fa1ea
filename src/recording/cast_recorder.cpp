/*
 * Writes a run as asciicast v2 lines: a JSON header from the constructor, then one JSON array for
 * each event, through write_event. screen_shown compares the page with the copy kept from its last
 * call and sends the cells that differ, then the cursor, whose last position and visibility are
 * kept too. Each update builds on the ones before it, so the calls must come in the order of the
 * run, with finish() last, as it commits the file.
 */
#include "recording/cast_recorder.hpp"

#include <algorithm>
#include <cstdio>

#include "console/cp437.hpp"
#include "console/screen_image.hpp"
#include "render/terminal_text.hpp"

namespace orva {
namespace {

std::string cursor_to(int row, int column) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string seconds_text(Micros at) {
    char text[32];
    // Whole numbers keep the microseconds exact, and the padding keeps their place: 2,050,000
    // gives 2.050000. The time must not be negative, or both parts would carry a sign.
    std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(at / 1'000'000),
                  static_cast<long long>(at % 1'000'000));
    return text;
}

}  // namespace

std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string terminal_update(const std::array<std::uint8_t, kPageShownBytes>* before,
                            std::span<const std::uint8_t, kPageShownBytes> after) {
    std::string out;
    // No attribute byte equals -1, so the first cell written sets its colours, as it must after
    // the reset that ended the previous update.
    int pen = -1;
    for (int row = 0; row < kRows; ++row) {
        int next_column = -1;  // where the terminal's cursor stands after the last glyph written
        for (int column = 0; column < kColumns; ++column) {
            const std::size_t at = cell_offset(row + 1, column + 1);
            if (before && (*before)[at] == after[at] && (*before)[at + 1] == after[at + 1])
                continue;
            // Neighbouring changed cells share one cursor move: with columns 4, 5 and 9 changed,
            // moves go out before 4 and 9. Each row starts with a move of its own, so nothing
            // depends on how the terminal wraps after column 80.
            if (column != next_column) out += cursor_to(row + 1, column + 1);
            if (after[at + 1] != pen) {
                pen = after[at + 1];
                out += attribute_sgr(after[at + 1], ColourDepth::k256);
            }
            // Every code has a printable glyph, so no byte of the screen acts on the terminal.
            out += cp437_to_utf8(after[at]);
            next_column = column + 1;
        }
    }
    if (!out.empty()) out += "\x1b[0m";
    return out;
}

CastRecorder::CastRecorder(const std::filesystem::path& path, Micros utc_start,
                           const MessageCatalogue& words)
    : file_(path), words_(words) {
    file_.write("{\"version\": 2, \"width\": 80, \"height\": 25, \"timestamp\": " +
                std::to_string(utc_start / 1'000'000) +
                ", \"env\": {\"TERM\": \"xterm-256color\"}, \"title\": \"orvademo\"}\n");
}

void CastRecorder::write_event(Micros at, std::string_view kind, const std::string& data) {
    std::string line = "[";
    line += seconds_text(at);
    line += ", ";
    line += json_string(kind);
    line += ", ";
    line += json_string(data);
    line += "]\n";
    file_.write(line);
}

void CastRecorder::chapter_started(Micros at, int chapter) {
    write_event(at, "m", chapter_title(chapter, words_));
}

void CastRecorder::pause_reached(Micros at, std::string_view label) {
    write_event(at, "m", std::string(label));
}

void CastRecorder::screen_shown(Micros at, std::span<const std::uint8_t, kPageShownBytes> page0,
                                const CursorState& cursor) {
    std::string bytes;
    if (!have_shown_) bytes = "\x1b[?25l\x1b[0m\x1b[H\x1b[2J";
    bytes += terminal_update(have_shown_ ? &shown_ : nullptr, page0);
    std::copy(page0.begin(), page0.end(), shown_.begin());
    have_shown_ = true;
    // The terminal shows the cursor where the console has it, clamped to the screen.
    const int row = std::clamp(cursor.row, 1, kRows);
    const int column = std::clamp(cursor.column, 1, kColumns);
    const bool cursor_changed =
        row != cursor_row_ || column != cursor_column_ || cursor.visible != cursor_visible_;
    // Writing glyphs moves the terminal's cursor, so a visible one is put back even if the
    // console's did not move. One that reappears is placed before it is shown, since the change of
    // visibility counts as a change here.
    if (cursor.visible && (!bytes.empty() || cursor_changed)) bytes += cursor_to(row, column);
    if (cursor.visible != cursor_visible_) bytes += cursor.visible ? "\x1b[?25h" : "\x1b[?25l";
    cursor_row_ = row;
    cursor_column_ = column;
    cursor_visible_ = cursor.visible;
    if (!bytes.empty()) write_event(at, "o", bytes);
}

void CastRecorder::finish(Micros end) {
    // The front end hands the terminal back with its colours reset and the cursor shown.
    write_event(end, "o", "\x1b[0m\x1b[?25h");
    file_.commit();
}

}  // namespace orva
