// The log book listing over ORVALOG's log screen: the ten newest entries of "logbook.ex" with the
// comment of the oldest one shown, a framed window explaining the screen, and its command bar.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "console/cga_colours.hpp"
#include "console/numeric_text.hpp"
#include "console/screen_text.hpp"
#include "tour/framed_window.hpp"
#include "tour/log_book.hpp"

namespace orva {
namespace {

constexpr std::string_view kLogBookFile = "logbook.ex";
constexpr int kRecordLength = 256;

// One field of a log book record and where an entry row shows it (column 0: not on the row).
struct LogField {
    int field;
    int offset;
    int width;
    int column;
    int shown;  // characters shown
};

constexpr int kDateField = 1;  // record 1: the entry count; entries: the date
constexpr int kCallSignField = 3;
constexpr int kCommentField = 13;

constexpr LogField kLogFields[] = {
    {kDateField, 0, 10, 2, 6},  // characters 1-2, 4-5 and 9-10
    {2, 10, 8, 9, 5},          {kCallSignField, 18, 10, 15, 6},
    {4, 28, 9, 22, 6},         {5, 37, 3, 29, 3},
    {6, 40, 3, 33, 3},         {7, 43, 4, 37, 4},
    {8, 47, 8, 42, 5},         {9, 55, 8, 56, 8},
    {10, 63, 20, 65, 15},      {11, 83, 1, 49, 1},
    {12, 84, 1, 53, 1},        {kCommentField, 85, 160, 0, 156},  // on the comment rows
};

// The record buffer is cut into the fields in order, without gaps, inside one record.
constexpr bool fields_tile_the_record() {
    int offset = 0;
    int number = 1;
    for (const LogField& f : kLogFields) {
        if (f.field != number++ || f.offset != offset || f.shown > f.width) return false;
        offset += f.width;
    }
    return offset <= kRecordLength;
}
static_assert(fields_tile_the_record());

// The comment of the oldest entry shown, in two rows of 78 characters from column 2.
struct CommentRow {
    int row;
    int first;
    int count;
};
constexpr int kCommentColumn = 2;
constexpr CommentRow kCommentRows[] = {{20, 0, 78}, {21, 78, 78}};

constexpr int kNewestRow = 15;
constexpr int kOldestRow = 6;
constexpr int kEntryColour = colour::kYellow;
constexpr int kNewestCallColour = colour::kLightCyan;
constexpr int kOlderCallColour = colour::kLightRed;

constexpr ScreenText kExplanation[] = {
    {11, 20, "This is a screen from ORVALOG which", kLine, Colours{colour::kBlack}},
    {12, 20, "is the full featured logging program", kLine, kKeep},
    {13, 20, "that comes with ORVANE.  Searching,", kLine, kKeep},
    {14, 20, "editing and printing QSL labels are", kLine, kKeep},
    {15, 20, "all included in ORVALOG.", kLine, kKeep},
    {25, 2, "<E>nter  E<d>it  L<a>st  <S>earch  Dele<t>e  <L>oad  <P>rint  E<x>it",
     Colours{colour::kWhite, colour::kBlack}},
};

std::vector<int> field_widths() {
    std::vector<int> widths;
    for (const LogField& f : kLogFields) widths.push_back(f.width);
    return widths;
}

void show_record_number(Console& console, double entry_number) {
    console.set_color(colour::kYellow, colour::kRed);
    console.locate(2, 4);
    console.print_text("Rec # ");
    console.print_formatted("####", entry_number);
}

std::string shown_text(const LogField& f, const std::string& text) {
    if (f.field == kDateField) return text.substr(0, 2) + text.substr(3, 2) + text.substr(8, 2);
    return text.substr(0, static_cast<std::size_t>(f.shown));
}

// The record last read, as an entry on `row`.
void show_entry(Console& console, int row) {
    show_record_number(console, static_cast<double>(console.last_record_read()) - 2);
    for (const LogField& f : kLogFields) {
        if (f.column == 0) continue;
        const bool call_sign = f.field == kCallSignField;
        const int newest_call = row == kNewestRow ? kNewestCallColour : kOlderCallColour;
        // The file's bytes are shown as glyphs: a control code in a log book acts on nothing.
        const std::string text = shown_text(f, console.record_field(f.field));
        draw_text(console, {row, f.column, text, kGlyphs,
                            Colours{call_sign ? newest_call : kEntryColour, colour::kBlack}});
    }
    const std::string_view comment = console.record_field(kCommentField);
    for (const CommentRow& r : kCommentRows) {
        const auto part =
            comment.substr(static_cast<std::size_t>(r.first), static_cast<std::size_t>(r.count));
        draw_text(console, {r.row, kCommentColumn, part, kGlyphs, kKeep});
    }
}

// The first record to read: the count rounded to the nearest integer (halves away from zero, as
// the pictures round), but no higher than the file's last record, since the records past the end
// read as blanks and would only be skipped; 0 when the count gives no record at all.
long newest_record(double count, long records_in_file) {
    if (!(count >= 0.5)) return 0;  // also a count that is not a number
    if (count >= static_cast<double>(records_in_file) + 0.5) return records_in_file;
    return std::lround(count);
}

}  // namespace

void show_log_book(Console& console, ProgramVariables& vars) {
    console.open_record_file(kLogBookFile, kRecordLength, field_widths());
    console.read_record(1);
    // The record number to read next, single precision as the log book program keeps it.
    const float count = static_cast<float>(numeric_value(console.record_field(kDateField)));
    show_record_number(console, static_cast<double>(count) - 2);
    console.set_color(kEntryColour, colour::kBlack);

    // Counting down a whole record number from the rounded count reads the same records as
    // counting down the count and rounding each time, and cannot stall on a huge count.
    long record = newest_record(count, console.record_count());
    for (vars.loop_row = kNewestRow; vars.loop_row >= kOldestRow; --vars.loop_row, --record) {
        // Fewer than ten entries at or below the newest record: stop at record 1 and leave the
        // rows above as the screen image shows them.
        if (record < 1) break;
        console.read_record(record);
        if (console.record_field(kCallSignField).front() == ' ') {
            ++vars.loop_row;  // not an entry: the row stays free for the next record
            continue;
        }
        show_entry(console, vars.loop_row);
    }
    console.close_record_file();

    open_window(console, vars,
                {.foreground = colour::kLightRed, .background = colour::kWhite, .last_row = 15});
    draw_texts(console, kExplanation);
}

}  // namespace orva
