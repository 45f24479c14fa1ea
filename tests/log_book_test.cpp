/*
 * Checks which records the log screen lists, where their fields land, and that listing leaves the
 * log book file alone. The log books are put together in memory as 256-byte records: a count in
 * record 1, a blank record 2 and entries from record 3 on. ListingRun writes such a file, loads a
 * patterned page, shows the log book and keeps the screen from before and after. The tests then
 * compare text, colours and, in the first one, the cells that had to stay as they were. The last
 * test runs the same listing over the demonstration log.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/patterned_screen.hpp"
#include "tests/test_support.hpp"

namespace orva::testing {
namespace {

namespace fs = std::filesystem;

// The widths add up to 245, which leaves a tail of 11 bytes in each record. The call sign, the
// third field, starts at byte 18, behind fields of 10 and 8.
constexpr std::array<int, 13> kWidths = {10, 8, 10, 9, 3, 3, 4, 8, 8, 20, 1, 1, 160};
using Fields = std::array<std::string, 13>;

// One 256-byte record: the fields blank-padded to their widths, the unread tail blank.
std::string record_of(const Fields& fields) {
    std::string record;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Too long a text is cut and a short one padded, so each field starts at a fixed offset
        // whatever the test puts in. Fields left empty give a record of 256 blanks.
        std::string field = fields[i].substr(0, static_cast<std::size_t>(kWidths[i]));
        field.resize(static_cast<std::size_t>(kWidths[i]), ' ');
        record += field;
    }
    record.resize(256, ' ');
    return record;
}

// The UTC field, which tells on screen which record an entry row shows.
std::string utc_of(long record) {
    char text[16];
    // Four digits and a Z make the five characters that the listing shows: record 245 becomes
    // "0245Z". Numbers from 10000 on repeat.
    std::snprintf(text, sizeof text, "%04ldZ", record % 10000);
    return text;
}

// An entry whose every field fills its whole width, so that a column written too wide shows.
Fields numbered_entry(long record) {
    Fields f;
    f[0] = "09-14-1991";
    // The three marks fill the field to its width of 8. They must not appear on the screen, where
    // the column has five cells.
    f[1] = utc_of(record) + "###";
    f[2] = "Q" + utc_of(record).substr(0, 4) + "CALLSI";
    // Each of these fields is filled with a letter of its own, 'd' for the fourth, so text that
    // runs into a neighbouring column can be traced to its field.
    for (std::size_t i = 3; i < 12; ++i)
        f[i] = std::string(static_cast<std::size_t>(kWidths[i]), static_cast<char>('a' + i));
    f[12] = "comment of record " + std::to_string(record);
    return f;
}

struct LogFile {
    std::string count_field;
    long last_record = 0;        // records 3..last_record are entries, record 2 is blank
    std::set<long> non_entries;  // records left blank among them
    // How many bytes of the last record are kept, for a file that ends in the middle of a record.
    long cut_last_record_to = 256;
};

LogFile log_file(std::string count_field, long last_record, std::set<long> non_entries = {},
                 long cut_last_record_to = 256) {
    return {std::move(count_field), last_record, std::move(non_entries), cut_last_record_to};
}

std::string log_bytes(const LogFile& log) {
    std::string bytes;
    for (long record = 1; record <= log.last_record; ++record) {
        if (record == 1) {
            Fields count;
            // The count goes into the first ten bytes as text, exactly as the case gives it, so it
            // may be blank-led, negative or no number at all.
            count[0] = log.count_field;
            bytes += record_of(count);
        } else if (record == 2 || log.non_entries.contains(record)) {
            bytes += record_of(Fields{});
        } else {
            bytes += record_of(numbered_entry(record));
        }
    }
    // Twelve records with the last cut to 40 bytes make 3072 - 256 + 40 = 2856 bytes. Without any
    // record there is nothing to cut, and the subtraction would wrap around.
    if (log.last_record > 0) bytes.resize(bytes.size() - 256 + log.cut_last_record_to);
    return bytes;
}

constexpr const char* kCommandBar =
    "<E>nter  E<d>it  L<a>st  <S>earch  Dele<t>e  <L>oad  <P>rint  E<x>it";

// The log screen under a patterned page, with the log book file (if any) written beforehand and
// dated in the past, so that any write to it would show in its time stamp.
struct ListingRun {
    // Has to stay ahead of log_path, whose initializer asks `run` for its directory: members are
    // initialized in the order of their declaration.
    TourRun run{""};
    Screen before;
    Screen after;
    fs::path log_path;
    std::string bytes_before;
    fs::file_time_type time_before;

    // Does the whole run, so a ListingRun is finished once it is built. Without file_bytes no file
    // is written, and bytes_before and time_before say nothing about the log book.
    explicit ListingRun(const std::optional<std::string>& file_bytes,
                        const std::string& file_name = "logbook.ex")
        : log_path(run.directory() / file_name) {
        if (file_bytes) {
            std::ofstream(log_path, std::ios::binary) << *file_bytes;
            // In whole seconds, which every file system keeps exactly (NTFS keeps 100 ns).
            time_before = std::chrono::floor<std::chrono::seconds>(
                fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
            // The stream above has closed by now; writing after this point would set a new time
            // and spoil the comparison.
            fs::last_write_time(log_path, time_before);
            bytes_before = *file_bytes;
        }
        // The first screen is taken after the page is loaded and before the listing starts, so the
        // two differ only by what show_log_book wrote.
        before = load_patterned_screen(run);
        show_log_book(run.console(), run.vars());
        after = run.final_screen();
    }

    void expect_log_book_untouched() const {
        EXPECT_EQ(read_bytes(log_path), bytes_before);
        EXPECT_EQ(fs::last_write_time(log_path), time_before);
    }
};

bool in_window(int row, int column) {
    // Seven rows of 42 cells, frame included. It covers part of the entries on rows 10 to 15, so
    // tests read those rows left of column 19.
    return row >= 10 && row <= 16 && column >= 19 && column <= 60;
}

// The cells of an entry row that the listing writes: every shown field of the layout.
bool in_entry_columns(int column) {
    // First column and width of the twelve fields shown on a row, from left to right on the
    // screen. The gaps between them must keep the page underneath, and the table has to agree with
    // the columns checked in the test of every field.
    constexpr std::array<std::array<int, 2>, 12> spans = {{{2, 6},
                                                           {9, 5},
                                                           {15, 6},
                                                           {22, 6},
                                                           {29, 3},
                                                           {33, 3},
                                                           {37, 4},
                                                           {42, 5},
                                                           {49, 1},
                                                           {53, 1},
                                                           {56, 8},
                                                           {65, 15}}};
    for (const auto& [first, width] : spans)
        if (column >= first && column < first + width) return true;
    return false;
}

struct ListingCase {
    const char* name;
    std::optional<LogFile> file;  // none: no log book file at all
    // The first record is on row 15 and each further one a row higher, so ten entries end on row
    // 6.
    std::vector<long> shown;      // records on rows 15, 14, ... upward
    const char* record_number;    // row 2 from column 4 at the end
    // "Rec # " and four digits make 10 cells. A ten-digit number behind its percent sign makes 6 +
    // 1 + 10 = 17, and those cells stay written even when a shorter number ends up at the start of
    // them.
    int row_two_cells = 10;       // written on row 2 from column 4; a count too wide for "####"
                                  // shows behind a percent sign
};

std::set<long> records_from_3_to(long last) {
    std::set<long> records;
    for (long record = 3; record <= last; ++record) records.insert(record);
    return records;
}

const ListingCase kListingCases[] = {
    {"newest of 245",
     log_file("245", 245),
     {245, 244, 243, 242, 241, 240, 239, 238, 237, 236},
     "Rec #  234"},
    {"count 245 and only the count record", log_file("245", 1), {}, "Rec #  243"},
    {"three non-entries among the newest thirteen",
     log_file("40", 40, {38, 33, 30}),
     {40, 39, 37, 36, 35, 34, 32, 31, 29, 28},
     "Rec #   26"},
    {"fewer than ten entries", log_file("7", 7), {7, 6, 5, 4, 3}, "Rec #    1"},
    {"nine entries down to record 1",
     log_file("11", 11),
     {11, 10, 9, 8, 7, 6, 5, 4, 3},
     "Rec #    1"},
    {"count beyond the end of the file",
     log_file("9999", 20),
     {20, 19, 18, 17, 16, 15, 14, 13, 12, 11},
     "Rec #    9"},
    {"count of ten digits",
     log_file("9999999999", 20),
     {20, 19, 18, 17, 16, 15, 14, 13, 12, 11},
     "Rec #    9",
     17},
    {"huge count over a file of blanks",
     log_file("9999999999", 300, records_from_3_to(300)),
     {},
     "Rec # %9999999998",
     17},
    {"count behind blanks",
     log_file("   15", 15),
     {15, 14, 13, 12, 11, 10, 9, 8, 7, 6},
     "Rec #    4"},
    {"count that is not a number", log_file("abc", 20), {}, "Rec #   -2"},
    {"negative count", log_file("-5", 20), {}, "Rec #   -7"},
    {"half a record rounds up",
     log_file("12.5", 14),
     {13, 12, 11, 10, 9, 8, 7, 6, 5, 4},
     "Rec #    2"},
    {"less than half rounds down",
     log_file("12.4", 14),
     {12, 11, 10, 9, 8, 7, 6, 5, 4, 3},
     "Rec #    1"},
    {"short last record",
     log_file("12", 12, {}, 40),
     {12, 11, 10, 9, 8, 7, 6, 5, 4, 3},
     "Rec #    1"},
    {"empty file", log_file("", 0), {}, "Rec #   -2"},
    {"missing file", std::nullopt, {}, "Rec #   -2"},
};

TEST(LogBook, ListsTheNewestEntriesUpwardAndNeverReadsBelowRecordOne) {
    for (const ListingCase& c : kListingCases) {
        SCOPED_TRACE(c.name);
        const ListingRun listing(c.file ? std::optional(log_bytes(*c.file)) : std::nullopt);

        // The first row above the entries: 5 when ten are shown, 15 when there are none, in which
        // case the condition for entry rows below matches no row.
        const int first_free_row = 15 - static_cast<int>(c.shown.size());
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            const int row = 15 - static_cast<int>(i);
            EXPECT_EQ(listing.after.text(row, 9, 5), utc_of(c.shown[i])) << "row " << row;
            // The newest entry, on row 15, has its call sign in colour 11, the older ones in 12.
            // Four cells are compared because the window starts at column 19.
            EXPECT_TRUE(listing.after.has_attribute(row, 15, 4, attr(row == 15 ? 11 : 12, 0)))
                << "call sign colour, row " << row;
        }
        const std::string record_number = c.record_number ? c.record_number : "Rec # %9999999998";
        EXPECT_EQ(listing.after.text(2, 4, record_number.size()), record_number);
        EXPECT_TRUE(listing.after.has_attribute(2, 4, record_number.size(), attr(14, 4)));

        const bool any_shown = !c.shown.empty();
        // Marks the cells that the listing may change. Entry rows count only as far as entries
        // were found, and the comment rows 20 and 21 only when there was at least one.
        const auto written = [&](int row, int column) {
            return (row == 2 && column >= 4 && column < 4 + c.row_two_cells) ||
                   (row > first_free_row && row <= 15 && in_entry_columns(column)) ||
                   (any_shown && (row == 20 || row == 21) && column >= 2 && column <= 79) ||
                   in_window(row, column) ||
                   (row == 25 && column >= 2 && column < 2 + int(std::strlen(kCommandBar)));
        };
        EXPECT_EQ(changed_cells(listing.before, listing.after, written), std::vector<std::string>{})
            << "rows the listing did not reach keep the screen image";

        if (c.file) {
            listing.expect_log_book_untouched();
        } else {
            // The file is created but left empty: showing the log book writes no count record into
            // it.
            ASSERT_TRUE(fs::exists(listing.log_path)) << "opening creates the missing log book";
            EXPECT_EQ(fs::file_size(listing.log_path), 0u);
        }
    }
}

TEST(LogBook, ShowsEveryFieldInItsColumnAndTheOldestCommentBelow) {
    Fields oldest;
    oldest = {"09-14-1991", "1432Z   ", "OD5QX     ",           "28.090   ", "599", "579", "RTTY",
              "ABDULLAH",   "BEIRUT99", "LEBANON REPUBLIC OF!", "Y",         "N",   ""};
    // The characters run from '!' to 'z' and start again after 90, so neighbours differ and a text
    // shifted by one cell would show.
    const std::string long_comment = [] {
        std::string text;
        for (int i = 0; i < 160; ++i) text += static_cast<char>('!' + i % 90);
        return text;
    }();
    struct CommentCase {
        std::string comment;
        std::string row20;
        std::string row21;
    };
    // The two rows hold 78 characters each, so 156 of the 160 are shown and the last four are not.
    // A comment of 100 fills row 20 and leaves 22 for row 21, whose remaining 56 cells are
    // blanked.
    const CommentCase comments[] = {
        {long_comment, long_comment.substr(0, 78), long_comment.substr(78, 78)},
        {std::string(100, 'c'), std::string(78, 'c'), std::string(22, 'c') + std::string(56, ' ')},
        {"", std::string(78, ' '), std::string(78, ' ')},
        // Bytes of the file are glyphs: a form feed, line feed, bell or tab in it acts on nothing.
        {"\f\n\a\t\r\x1c", "\f\n\a\t\r\x1c" + std::string(72, ' '), std::string(78, ' ')},
    };
    for (const CommentCase& comment : comments) {
        SCOPED_TRACE(comment.comment.size());
        oldest[12] = comment.comment;
        // Ten entries in records 3..12: the oldest shown, on row 6, is record 3.
        std::string bytes = log_bytes(log_file("12", 12));
        // Record 3 starts at byte 512, behind two records of 256. Replacing exactly 256 bytes
        // leaves the records after it where they were.
        bytes.replace(2 * 256, 256, record_of(oldest));
        const ListingRun listing(bytes);
        const Screen& s = listing.after;

        struct Column {
            int column;
            std::string text;
            int foreground;
        };
        // The date loses its dashes and century, "09-14-1991" to "091491". Longer fields are cut
        // to their columns: the time to 5 of 8 characters, the call sign to 6 of 10, the last one
        // to 15 of 20. Row 6 lies above the window, so the whole row can be read.
        const Column columns[] = {
            {2, "091491", 14}, {9, "1432Z", 14}, {15, "OD5QX ", 12},   {22, "28.090", 14},
            {29, "599", 14},   {33, "579", 14},  {37, "RTTY", 14},     {42, "ABDUL", 14},
            {49, "Y", 14},     {53, "N", 14},    {56, "BEIRUT99", 14}, {65, "LEBANON REPUBLI", 14},
        };
        for (const Column& c : columns) {
            EXPECT_EQ(s.text(6, c.column, c.text.size()), c.text) << "column " << c.column;
            EXPECT_TRUE(s.has_attribute(6, c.column, c.text.size(), attr(c.foreground, 0)))
                << "column " << c.column;
        }
        EXPECT_EQ(s.text(20, 2, 78), comment.row20);
        EXPECT_EQ(s.text(21, 2, 78), comment.row21);
        EXPECT_TRUE(s.has_attribute(20, 2, 78, attr(14, 0)));
        EXPECT_TRUE(s.has_attribute(21, 2, 78, attr(14, 0)));
        EXPECT_EQ(s.text(2, 4, 10), "Rec #    1") << "the oldest entry's number stays";
    }
}

TEST(LogBook, ExplainsTheScreenInAWindowAndWritesTheCommandBar) {
    ListingRun listing(log_bytes(log_file("12", 12)));
    const Screen& s = listing.after;
    // Codes 213 and 190 are the top left and bottom right corners of a frame with double
    // horizontal and single vertical lines in code page 437.
    EXPECT_EQ(s.character(10, 19), 213);
    EXPECT_EQ(s.character(16, 60), 190);
    EXPECT_TRUE(s.has_attribute(10, 19, 42, attr(12, 15)));
    EXPECT_TRUE(s.has_attribute(16, 19, 42, attr(12, 15)));
    const char* lines[] = {
        "This is a screen from ORVALOG which    ", "is the full featured logging program   ",
        "that comes with ORVANE.  Searching,    ", "editing and printing QSL labels are    ",
        "all included in ORVALOG.               ",
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s.text(11 + i, 20, 39), lines[i]);
        EXPECT_TRUE(s.has_attribute(11 + i, 20, 24, attr(0, 15)));
    }
    EXPECT_EQ(s.text(25, 2, std::strlen(kCommandBar)), kCommandBar);
    EXPECT_TRUE(s.has_attribute(25, 2, std::strlen(kCommandBar), attr(15, 0)));
    // The colours of the command bar stay in force after the listing returns, so later printing
    // starts from them.
    EXPECT_EQ(listing.run.console().foreground(), 15);
    EXPECT_EQ(listing.run.console().background(), 0);
    // Record 12 has the call sign field "Q0012CALLS", and columns 15 to 18 hold its first four
    // characters.
    EXPECT_EQ(s.text(15, 15, 4), "Q001") << "the newest call sign shows left of the window";
}

TEST(LogBook, TheDemonstrationLogShowsTenEntriesPastItsDeletedOnes) {
    const std::string sample = read_bytes(fs::path(ORVA_SOURCE_DIR) / "assets/demo/logbook.ex");
    ASSERT_EQ(sample.size() % 256, 0u);
    const long records = static_cast<long>(sample.size() / 256);
    // stol stops at the first character that is no digit, so blanks that pad the count do no harm.
    EXPECT_EQ(std::stol(sample.substr(0, 10)), records) << "the count names the newest record";
    int non_entries = 0;
    // Looks at the newest 13 records. Byte 18 of a record is the first of its call sign, and a
    // blank there marks a record that is not an entry.
    for (long record = records - 12; record <= records; ++record)
        if (sample[static_cast<std::size_t>((record - 1) * 256 + 18)] == ' ') ++non_entries;
    EXPECT_GE(non_entries, 1) << "the listing has deleted entries to step over";

    // Upper-case name, as a log book copied from a PC might carry.
    const ListingRun listing(sample, "LOGBOOK.EX");
    // Column 15 is where the call sign starts, so a blank there would mean a deleted record was
    // listed or a row was left empty.
    for (int row = 6; row <= 15; ++row)
        EXPECT_NE(listing.after.character(row, 15), ' ') << "row " << row << " holds an entry";
    EXPECT_NE(listing.after.character(20, 2), ' ') << "the oldest entry's comment";
    listing.expect_log_book_untouched();
    EXPECT_FALSE(fs::exists(listing.run.directory() / "logbook.ex")) << "no second log book";
}

}  // namespace
}  // namespace orva::testing
