/*
 * Checks the text console on a headless platform: colours, view rows and scrolling, number
 * pictures, pages, screen images, keys, tones, the clock and record files. The fixture gives each
 * of its tests a fresh console in a scratch folder. A test drives the console by its public calls,
 * then reads cells back from display memory or looks at what the platform recorded, such as tones
 * and the time that passed. Tests that need scripted keys or a set start time build their own
 * platform, since the fixture's has no keys and starts at 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "console/clock_text.hpp"
#include "console/console.hpp"
#include "console/cp437.hpp"
#include "console/display_memory.hpp"
#include "console/errors.hpp"
#include "console/floor_division.hpp"
#include "console/portable_files.hpp"
#include "console/screen_image.hpp"
#include "platform/headless/headless_platform.hpp"
#include "tests/scratch_folder.hpp"
#include "tests/test_support.hpp"
#include "tour/key_wait.hpp"

namespace orva {
namespace {

// A console on the headless platform, in a scratch directory of its own.
class ConsoleTest : public ::testing::Test {
  protected:
    ConsoleTest() : platform_(0, {}), console_(platform_, directory_.path()) {}

    void write_file(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(directory_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    // Returns the row's 80 raw character codes, so a row compares equal to blanks only if each
    // cell holds code 32.
    std::string row_text(int row, int page = 0) const {
        std::string text;
        for (int column = 1; column <= kColumns; ++column)
            text += static_cast<char>(console_.character_at(row, column, page));
        return text;
    }

    // Writes a marker text on every row from column 1, so that scrolling shows.
    void label_rows() {
        // The view is opened first because locate refuses rows outside it, row 25 excepted.
        // Callers get it back as rows 1 to 24.
        console_.set_view_rows();
        for (int row = 1; row <= 25; ++row) {
            console_.locate(row, 1);
            // Old text is not cleared: after a scroll row 9 holds row10, and the new label turns
            // that into row90. A check on a one-digit row must therefore compare four characters.
            console_.print_text("row" + std::to_string(row));
        }
        console_.set_view_rows(1, 24);
    }

    // Order matters: console_ is built from the other two, so they must be declared, and thus
    // constructed, before it.
    testing::ScratchFolder directory_{"console"};
    HeadlessPlatform platform_;
    Console console_;
};

using testing::fatal_message;

// The attribute is the foreground's low four bits, the background's low three bits shifted up by
// four, and 0x80 when the foreground is 16 or more. For 28 on 9 that is 0x0C + 0x10 + 0x80 = 0x9C.
TEST_F(ConsoleTest, AttributeFollowsTheColourRule) {
    struct Case {
        int foreground, background;
        std::uint8_t attribute;
    };
    const Case cases[] = {
        {7, 0, 0x07},   {28, 9, 0x9C},  // blinking light red on blue
        {12, 11, 0x3C}, {15, 12, 0x4F}, {30, 9, 0x9E}, {31, 15, 0xFF}, {0, 7, 0x70}, {16, 8, 0x80},
    };
    for (const Case& c : cases) {
        console_.set_color(c.foreground, c.background);
        console_.locate(1, 1);
        console_.print_text("x");
        EXPECT_EQ(console_.attribute_at(1, 1), c.attribute)
            << c.foreground << " on " << c.background;
    }
    // The last case left background 8, which shows in a cell as 0; the console reports the value
    // as it was set.
    console_.set_color(3);
    EXPECT_EQ(console_.background(), 8) << "a foreground alone keeps the background";
}

TEST_F(ConsoleTest, OutOfRangeArgumentsAreIllegalFunctionCalls) {
    // Each call breaks a limit, such as column 81 of 80, a view whose bottom is above its top, a
    // page copied onto itself, a picture the console does not accept or a cursor flag of 2. They
    // are stored as functions so that each error is caught on its own and one failure does not
    // hide the next.
    const std::function<void()> calls[] = {
        [&] { console_.set_color(32); },
        [&] { console_.set_color(-1); },
        [&] { console_.set_color(1, 16); },
        [&] { console_.locate(1, 81); },
        [&] { console_.locate(1, 0); },
        [&] { console_.locate(26, 1); },
        [&] { console_.set_view_rows(0, 10); },
        [&] { console_.set_view_rows(12, 11); },
        [&] { console_.set_view_rows(1, 26); },
        [&] { console_.copy_page(1, 1); },
        [&] { console_.copy_page(0, 4); },
        [&] { console_.play_tone(36, 1); },
        [&] { console_.play_tone(32768, 1); },
        [&] { console_.play_tone(440, 65536); },
        [&] { console_.play_tone(440, -1); },
        [&] { console_.print_formatted("#.#", 1.0); },
        [&] { console_.print_formatted("\\ x\\", "text"); },
        [&] { console_.locate(1, 1, 2); },
    };
    for (std::size_t i = 0; i < std::size(calls); ++i)
        EXPECT_EQ(fatal_message(calls[i]), "Illegal function call") << "call " << i;
}

TEST_F(ConsoleTest, LocateReachesTheViewAndRow25Only) {
    // With rows 8 to 22 as the view, its neighbours 7 and 23 are refused, while 8, 22 and the
    // separate row 25 are accepted.
    console_.set_view_rows(8, 22);
    EXPECT_EQ(fatal_message([&] { console_.locate(7, 1); }), "Illegal function call");
    EXPECT_EQ(fatal_message([&] { console_.locate(23, 1); }), "Illegal function call");
    console_.locate(25, 80);
    console_.locate(8, 1);
    console_.locate(22, 1, 0, 0, 6);
    EXPECT_FALSE(console_.cursor().visible);
    EXPECT_EQ(console_.cursor().start_line, 0);
    EXPECT_EQ(console_.cursor().stop_line, 6);
}

TEST_F(ConsoleTest, PrintLineScrollsOnlyTheView) {
    struct Case {
        const char* name;
        int view_top, view_bottom, cursor_row;
        int expected_cursor_row;
        bool scrolled;
        const char* row1;   // what row 1 shows afterwards
        const char* row25;  // what row 25 shows afterwards
    };
    // A line end scrolls from the view's last row or from row 25 below the view; elsewhere the
    // cursor just goes down one row. In the first case row 2's label moves up to row 1, row 24
    // turns blank and row 25 stays. An empty row25 means that row must end blank.
    const Case cases[] = {
        {"bottom of a 1..24 view scrolls rows 1..24 and keeps row 25", 1, 24, 24, 24, true, "row2",
         "row25"},
        {"row 25 below a 1..24 view scrolls the view, cursor to row 24", 1, 24, 25, 24, true,
         "row2", "row25"},
        {"row 24 of the whole screen moves to row 25", 1, 25, 24, 25, false, "row1", "row25"},
        {"row 25 of the whole screen scrolls everything", 1, 25, 25, 25, true, "row2", ""},
        {"a middle row just moves down", 1, 24, 10, 11, false, "row1", "row25"},
        {"a narrow view scrolls inside itself", 9, 22, 22, 22, true, "row1", "row25"},
    };
    for (const Case& c : cases) {
        label_rows();
        console_.set_view_rows(c.view_top, c.view_bottom);
        console_.locate(c.cursor_row, 5);
        console_.print_line();
        EXPECT_EQ(console_.cursor().row, c.expected_cursor_row) << c.name;
        EXPECT_EQ(console_.cursor().column, 1) << c.name;
        EXPECT_EQ(row_text(1).substr(0, 5).find(c.row1), 0u) << c.name << ": " << row_text(1);
        if (*c.row25) {
            EXPECT_EQ(row_text(25).substr(0, 5), "row25") << c.name;
        } else {
            EXPECT_EQ(row_text(25), std::string(80, ' ')) << c.name;
        }
        // Row 9 takes row 10's label and row 22 turns blank, while rows 8 and 23, just outside the
        // view, stay.
        if (c.view_top == 9) {
            EXPECT_EQ(row_text(9).substr(0, 5), "row10") << c.name;
            EXPECT_EQ(row_text(8).substr(0, 4), "row8") << c.name;
            EXPECT_EQ(row_text(23).substr(0, 5), "row23") << c.name;
            EXPECT_EQ(row_text(22), std::string(80, ' ')) << c.name;
        } else if (c.scrolled) {
            EXPECT_EQ(row_text(c.view_bottom), std::string(80, ' ')) << c.name;
        }
    }
}

TEST_F(ConsoleTest, ScrolledInRowTakesTheCurrentColours) {
    console_.set_color(14, 4);
    console_.locate(24, 1);
    // The line end at row 24 scrolls, so the text moves up and row 24 is new. Column 80 is checked
    // too because the colour must reach the whole row, not just the first cells.
    console_.print_line("last");
    EXPECT_EQ(console_.attribute_at(24, 1), 0x4E);
    EXPECT_EQ(console_.attribute_at(24, 80), 0x4E);
}

TEST_F(ConsoleTest, TextWrapsAfterColumn80) {
    console_.locate(3, 79);
    console_.print_text("abc");
    EXPECT_EQ(row_text(3).substr(77), " ab");
    EXPECT_EQ(console_.character_at(4, 1), 'c');
    // Ten characters from column 71 end at column 80. The wrap waits for another character, so the
    // line end moves the cursor to row 6, not 7.
    console_.locate(5, 71);
    console_.print_line("0123456789");  // exactly fills the row: one line end, no blank row
    EXPECT_EQ(console_.cursor().row, 6);
}

TEST_F(ConsoleTest, PicturesAndPlainNumbers) {
    struct Case {
        std::function<void()> print;
        std::string shown;
    };
    // Each # is one place; a value too wide prints whole behind a percent sign, and halves round
    // away from zero (2.5 gives 3, -2.5 gives -3). A backslash pair is a text field as wide as the
    // blanks between plus two, so three blanks give five. Plain numbers get a blank in place of a
    // plus sign, a blank after them and no zero before the point.
    const Case cases[] = {
        {[&] { console_.print_formatted("##", 5.0); }, " 5"},
        {[&] { console_.print_formatted("###", -3.0); }, " -3"},
        {[&] { console_.print_formatted("####", 243.0); }, " 243"},
        {[&] { console_.print_formatted("#", 0.0); }, "0"},
        {[&] { console_.print_formatted("##", 2.5); }, " 3"},
        {[&] { console_.print_formatted("##", -2.5); }, "-3"},
        {[&] { console_.print_formatted("#", 12.0); }, "%12"},
        {[&] { console_.print_formatted("\\   \\", "ab"); }, "ab   "},
        {[&] { console_.print_formatted("\\   \\", "14:30:59"); }, "14:30"},
        {[&] { console_.print_formatted("\\\\", "xyz"); }, "xy"},
        {[&] { console_.print_number(208); }, " 208 "},
        {[&] { console_.print_number(-35.1); }, "-35.1 "},
        {[&] { console_.print_number(31.7); }, " 31.7 "},
        {[&] { console_.print_number(0.5); }, " .5 "},
        {[&] { console_.print_number(0); }, " 0 "},
        {[&] { console_.print_number(-0.25); }, "-.25 "},
    };
    for (const Case& c : cases) {
        console_.locate(1, 1);
        // The dots reveal the exact width: one must follow directly after the printed text, so a
        // missing or extra blank fails.
        console_.print_text(std::string(20, '.'));
        console_.locate(1, 1);
        c.print();
        EXPECT_EQ(row_text(1).substr(0, c.shown.size() + 1), c.shown + ".");
    }
}

TEST_F(ConsoleTest, ClearScreenBlanksTheViewInTheCurrentColours) {
    label_rows();
    console_.set_color(12, 11);
    console_.clear_screen();
    EXPECT_EQ(console_.cursor().row, 1);
    for (int row = 1; row <= 24; ++row) {
        EXPECT_EQ(row_text(row), std::string(80, ' '));
        EXPECT_EQ(console_.attribute_at(row, 40), 0x3C) << "cyan background";
    }
    EXPECT_EQ(row_text(25).substr(0, 5), "row25");
    // A smaller view limits the clear again: row 4 keeps 0x3C from the first clear, and the cursor
    // goes to row 5, the view's top.
    console_.set_view_rows(5, 6);
    console_.set_color(7, 0);
    console_.clear_screen();
    EXPECT_EQ(console_.cursor().row, 5);
    EXPECT_EQ(console_.attribute_at(4, 1), 0x3C);
    EXPECT_EQ(console_.attribute_at(5, 1), 0x07);
}

TEST_F(ConsoleTest, CopyPageCopiesCellsOnly) {
    label_rows();
    console_.set_color(3, 1);
    console_.locate(7, 9);
    console_.copy_page(0, 2);
    EXPECT_TRUE(
        std::equal(console_.page(0).begin(), console_.page(0).end(), console_.page(2).begin()));
    // Copying there and back must lose nothing, and the cursor and foreground set above must stay
    // as they were.
    const std::vector<std::uint8_t> before(console_.page(0).begin(), console_.page(0).end());
    console_.copy_page(2, 0);
    console_.copy_page(0, 2);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), console_.page(0).begin()));
    EXPECT_EQ(console_.cursor().row, 7);
    EXPECT_EQ(console_.foreground(), 3);
    console_.locate(1, 1);
    console_.print_text("changed");
    EXPECT_EQ(row_text(1, 2).substr(0, 4), "row1") << "pages are independent";
}

TEST_F(ConsoleTest, ScreenImagesNeverWriteOutsideDisplayMemory) {
    struct Case {
        const char* name;
        std::uint16_t segment, offset, length;
        std::size_t data_bytes;
        std::size_t written;
    };
    // Only bytes that fall within the 16384 bytes from segment 0xB800 are written. Offset 16000
    // leaves 16384 - 16000 = 384. Segment 0xB000 starts 0x800 times 16 = 32768 bytes too low, so
    // that much of the image is skipped and what follows fills the whole memory. Segment 0xB900
    // starts 4096 bytes in.
    const Case cases[] = {
        {"a full page at page 0", 0xB800, 0, 4000, 4000, 4000},
        {"fewer bytes than the header says", 0xB800, 0, 4000, 100, 100},
        {"more bytes than the header says", 0xB800, 0, 10, 4000, 10},
        {"an offset near the end of the pages", 0xB800, 16000, 4000, 4000, 384},
        {"the largest header values", 0xFFFF, 0xFFFF, 0xFFFF, 70000, 0},
        {"a segment below display memory", 0xB000, 0, 0xFFFF, 0xFFFF, kDisplayMemoryBytes},
        {"page 1 through the segment", 0xB900, 0, 4000, 4000, 4000},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> data(c.data_bytes, 0x41);
        ScreenImageHeader header;
        header.segment = c.segment;
        header.offset = c.offset;
        auto file = encode_screen_image(data, header);
        // Bytes 5 and 6 of the file are the length, low byte first. They are overwritten so that
        // the header can disagree with the amount of data.
        file[5] = static_cast<std::uint8_t>(c.length & 0xFF);
        file[6] = static_cast<std::uint8_t>(c.length >> 8);
        std::array<std::uint8_t, kDisplayMemoryBytes> memory{};
        EXPECT_EQ(place_screen_image(file, memory), c.written) << c.name;
    }
    EXPECT_EQ(fatal_message([&] {
                  std::array<std::uint8_t, kDisplayMemoryBytes> memory{};
                  place_screen_image(std::vector<std::uint8_t>{0xFD, 0, 0xB8}, memory);
              }),
              "Bad file mode");
}

// An image's bytes reach the cells row by row, character then attribute, as the format lays
// them out.
TEST_F(ConsoleTest, ImageBytesLandOnTheirCells) {
    struct Case {
        std::size_t byte;
        int row, column;
    };
    // A cell's byte is its index, (row - 1) times 80 plus column - 1, doubled: row 13, column 2
    // gives 961 times 2 = 1922.
    const Case cases[] = {{0, 1, 1}, {158, 1, 80}, {160, 2, 1}, {1922, 13, 2}, {3998, 25, 80}};
    std::vector<std::uint8_t> page(kPageShownBytes, 0);
    for (const Case& c : cases) {
        page[c.byte] = static_cast<std::uint8_t>('a' + c.row);
        page[c.byte + 1] = static_cast<std::uint8_t>(c.column);
    }
    write_file("cells.bsv", encode_screen_image(page));
    console_.load_screen_image("cells.bsv");
    for (const Case& c : cases) {
        EXPECT_EQ(cell_offset(c.row, c.column), c.byte);
        EXPECT_EQ(console_.character_at(c.row, c.column), 'a' + c.row) << c.row << "," << c.column;
        EXPECT_EQ(console_.attribute_at(c.row, c.column), c.column) << c.row << "," << c.column;
    }
}

TEST_F(ConsoleTest, LoadScreenImageFindsAnyCaseAndKeepsCursorAndColours) {
    std::vector<std::uint8_t> page(kPageShownBytes);
    for (std::size_t i = 0; i < page.size(); i += 2) {
        page[i] = 'Z';
        page[i + 1] = 0x1E;
    }
    write_file("CLUSTER.BSV", encode_screen_image(page));
    console_.set_color(5, 2);
    console_.locate(12, 40);
    console_.load_screen_image("cluster.bsv");
    EXPECT_EQ(console_.character_at(25, 80), 'Z');
    EXPECT_EQ(console_.attribute_at(1, 1), 0x1E);
    EXPECT_EQ(console_.cursor().row, 12);
    EXPECT_EQ(console_.foreground(), 5);
    // The message names the file and where it was looked for.
    const std::string looked_in = " (looked in " + path_text(directory_.path()) + ")";
    EXPECT_EQ(fatal_message([&] { console_.load_screen_image("missing.bsv"); }),
              "File not found: missing.bsv" + looked_in);
    // A name with a folder part fails with the same message, which repeats the name as it was
    // given.
    EXPECT_EQ(fatal_message([&] { console_.load_screen_image("../CLUSTER.BSV"); }),
              "File not found: ../CLUSTER.BSV" + looked_in);
}

TEST_F(ConsoleTest, ControlCharactersAreActedOnAndOthersShown) {
    console_.locate(2, 10);
    // The literal is split because the letter b is also a hex digit and would be read as part of
    // the escape.
    console_.print_text(
        std::string("a\x07"
                    "b",
                    3));
    EXPECT_EQ(row_text(2).substr(9, 3), "ab ");
    ASSERT_EQ(platform_.tones().size(), 1u) << "code 7 sounds the beep";
    EXPECT_EQ(platform_.tones()[0].frequency_hz, 800);
    console_.locate(3, 1);
    // The length is given because the text starts with code 0, which would otherwise end it at
    // once.
    const std::string shown = std::string("\x00\x01\x06\x0E\x14\x16\x1B\x7F", 8);
    console_.print_text(shown);
    EXPECT_EQ(row_text(3).substr(0, shown.size()), shown);
}

constexpr KeyWait kSomeWait{"some_wait", 1, "x", kAnyKeyGoesOn};
constexpr KeyWait kOtherWait{"other_wait", 1, "x", kAnyKeyGoesOn};

TEST_F(ConsoleTest, PollKeyReturnsEachKeyOnce) {
    // The q is there from the start, while F1 comes only once the console waits. The second poll
    // therefore finds nothing, and the clock moves by a single key delay.
    HeadlessPlatform platform(0, parse_key_script("ahead:q,F1"));
    Console console(platform, directory_.path());
    EXPECT_EQ(console.poll_key(), "q");
    EXPECT_EQ(console.poll_key(), "");
    // F1 arrives as two characters, code 0 and a semicolon, so the expected text needs its length.
    EXPECT_EQ(console.wait_for_any_key(kSomeWait), std::string("\0;", 2));
    EXPECT_EQ(platform.monotonic_now(), HeadlessPlatform::kKeyDelay);
    EXPECT_THROW(console.wait_for_any_key(kSomeWait), KeysExhausted);
}

// The platform learns of each wait before the wait's first look at the keyboard, so that a key
// typed ahead is taken at the wait it belongs to; a plain poll belongs to no wait.
TEST_F(ConsoleTest, HandsEachWaitToThePlatformBeforeItsFirstPoll) {
    // Records each wait's label and each look at the keyboard in one list, so that their order can
    // be compared. read_key lets the base class take the key first and notes an empty answer as a
    // poll.
    struct Noting : HeadlessPlatform {
        using HeadlessPlatform::HeadlessPlatform;
        void key_wait_begins(const KeyWait& wait) override { calls.emplace_back(wait.label); }
        std::string read_key() override {
            std::string key = HeadlessPlatform::read_key();
            calls.push_back(key.empty() ? "poll" : "key " + key);
            return key;
        }
        std::vector<std::string> calls;
    };
    Noting platform(0, parse_key_script("ahead:a,b"));
    Console console(platform, directory_.path());
    console.poll_key();
    console.wait_for_any_key(kSomeWait);
    EXPECT_THROW(console.wait_for_any_key(kOtherWait), KeysExhausted);
    // Key a has no label before it because a plain poll took it; b comes after some_wait and one
    // empty look. The last wait finds no key and throws.
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"key a", "some_wait", "poll", "key b",
                                                        "other_wait", "poll"}));
}

TEST_F(ConsoleTest, KeyScreensGoToTheSinkAsTheyAreTakenAndAreNotKept) {
    HeadlessPlatform platform(0, parse_key_script("a,b"));
    std::vector<std::pair<std::size_t, char>> sent;  // key number, the screen's first character
    // The sink gets the key's number, counted from 1, and page 0 as it stood when the key was
    // taken; its first byte is the character at row 1, column 1.
    platform.send_key_screens_to(
        [&](std::size_t number, std::span<const std::uint8_t, kPageShownBytes> page0) {
            sent.emplace_back(number, static_cast<char>(page0[0]));
        });
    Console console(platform, directory_.path());
    console.print_text("1");
    console.wait_for_any_key(kSomeWait);
    EXPECT_EQ(sent, (std::vector<std::pair<std::size_t, char>>{{1, '1'}})) << "sent at once";
    console.locate(1, 1);
    console.print_text("2");
    console.wait_for_any_key(kSomeWait);
    EXPECT_EQ(sent, (std::vector<std::pair<std::size_t, char>>{{1, '1'}, {2, '2'}}));
    EXPECT_EQ(platform.keys_taken(), 2u);
    EXPECT_TRUE(platform.key_screens().empty());
}

TEST(ToneQueue, EachToneWaitsForTheOneBefore) {
    HeadlessPlatform platform(0, {});
    Console console(platform);
    const Micros nine_ticks = std::llround(9 / kTicksPerSecond * 1e6);
    console.play_tone(440, 9);
    EXPECT_EQ(platform.monotonic_now(), 0) << "the first tone returns at once";
    console.play_tone(880, 9);
    EXPECT_EQ(platform.monotonic_now(), nine_ticks) << "the second returns when it starts";
    ASSERT_EQ(platform.tones().size(), 2u);
    EXPECT_EQ(platform.tones()[1].start, nine_ticks);
    // It has to wait for the second tone, which started at nine ticks and ends at twice that.
    console.play_tone(0, 1);  // a timed silence queues like a tone
    EXPECT_EQ(platform.monotonic_now(), 2 * nine_ticks);
    EXPECT_EQ(platform.tones()[2].frequency_hz, 0);
}

TEST(ToneQueue, ZeroDurationStopsAndTinyDurationsDoNothing) {
    HeadlessPlatform platform(0, {});
    Console console(platform);
    console.play_tone(440, 100);
    // Without this stop the next tone would have to wait until the 100 ticks were over.
    console.play_tone(440, 0);  // stops at once, empties the queue
    console.play_tone(500, 2);
    EXPECT_EQ(platform.monotonic_now(), 0) << "after a stop the next tone starts at once";
    console.play_tone(600, 1.0 / 45);
    EXPECT_EQ(platform.tones().size(), 2u) << "below 1/44 tick nothing plays";
    EXPECT_EQ(platform.monotonic_now(), 0) << "and nothing waits";
}

TEST(Clock, TimeOfDayDateAndElapsedAcrossMidnight) {
    Micros start = 0;
    ASSERT_TRUE(parse_utc_text("1991-10-01 23:59:58", start));
    HeadlessPlatform platform(start + 250'000, {});
    Console console(platform);
    EXPECT_EQ(console.date_text(), "10-01-1991");
    EXPECT_EQ(console.time_text(), "23:59:58");
    const float before = console.seconds_since_midnight();
    EXPECT_FLOAT_EQ(before, 86398.25f);
    platform.sleep_until(3'000'000);
    EXPECT_EQ(console.date_text(), "10-02-1991");
    // The second reading is 1.25, past midnight, so the plain difference is negative: 1.25 -
    // 86398.25 = -86397. Adding the day's 86400 seconds gives 3. The tolerance is needed because a
    // float near 86398 moves in steps of about 0.008.
    EXPECT_NEAR(elapsed_seconds(before, console.seconds_since_midnight()), 3.0f, 0.01f);
    Micros bad = 0;
    for (const char* text :
         {"1991-02-29 00:00:00", "1991-13-01 00:00:00", "1991-10-01 24:00:00", "1991-10-01"})
        EXPECT_FALSE(parse_utc_text(text, bad)) << text;
}

TEST(Clock, TheDateStaysTenCellsWideAtTheEndOfTheCalendar) {
    Micros start = 0;
    ASSERT_TRUE(parse_utc_text("9999-12-31 23:59:59", start));
    HeadlessPlatform platform(start, {});
    Console console(platform);
    EXPECT_EQ(console.date_text(), "12-31-9999");
    // Two seconds later the year would be 10000; only its last four digits are shown, so it reads
    // 0000.
    platform.sleep_until(2'000'000);
    EXPECT_EQ(console.date_text(), "01-01-0000");
    EXPECT_EQ(console.time_text(), "00:00:01");
}

TEST(FloorDivision, RoundsDownForEverySign) {
    struct Case {
        std::int64_t numerator, denominator, quotient;
    };
    // C++ division cuts towards zero and gives -3 for -7 / 2, where -4 is wanted; exact results
    // such as -8 / 2 must not be lowered further. Plain division would give 0 in the last case.
    const Case cases[] = {{7, 2, 3},
                          {-7, 2, -4},
                          {7, -2, -4},
                          {-7, -2, 3},
                          {-8, 2, -4},
                          {0, 5, 0},
                          {-1, 86'400'000'000LL, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(floor_div(c.numerator, c.denominator), c.quotient)
            << c.numerator << " / " << c.denominator;
}

TEST_F(ConsoleTest, RecordFileReadsWithoutWritingAndGivesBlanksPastTheEnd) {
    std::vector<std::uint8_t> log(256 + 100, 'x');
    std::copy_n("245       ", 10, log.begin());
    write_file("LOGBOOK.EX", log);
    const auto before = std::filesystem::last_write_time(directory_ / "LOGBOOK.EX");
    console_.open_record_file("logbook.ex", 256, {10, 8, 238});
    console_.read_record(1);
    EXPECT_EQ(console_.record_field(1), "245       ");
    console_.read_record(2);
    EXPECT_EQ(console_.record_field(1), std::string(10, 'x'));
    // Record 2 has just 100 bytes: 10 + 8 fill the first two fields, 82 are left for the third,
    // and 156 blanks bring it to its 238.
    EXPECT_EQ(console_.record_field(3),
              std::string(90 - 8 - 10 + 10, 'x').substr(0, 82) + std::string(156, ' '));
    console_.read_record(9);
    EXPECT_EQ(console_.record_field(2), std::string(8, ' '));
    EXPECT_EQ(console_.last_record_read(), 9);
    EXPECT_EQ(console_.record_count(), 2) << "the short last record counts";
    EXPECT_EQ(fatal_message([&] { console_.read_record(0); }), "Bad record number");
    console_.close_record_file();
    EXPECT_EQ(std::filesystem::file_size(directory_ / "LOGBOOK.EX"), 356u);
    EXPECT_EQ(std::filesystem::last_write_time(directory_ / "LOGBOOK.EX"), before);
    EXPECT_FALSE(std::filesystem::exists(directory_ / "logbook.ex"))
        << "no second file in other case";

    console_.open_record_file("new.ex", 256, {10});
    EXPECT_EQ(std::filesystem::file_size(directory_ / "new.ex"), 0u)
        << "a missing file is created empty";
    EXPECT_EQ(console_.record_count(), 0);
    // An empty file has no records, yet reading one gives blanks instead of an error.
    console_.read_record(1);
    EXPECT_EQ(console_.record_field(1), std::string(10, ' '));
    console_.close_record_file();
    EXPECT_EQ(fatal_message([&] { console_.record_count(); }), "Bad file mode");

    write_file("whole.ex", std::vector<std::uint8_t>(512, 'y'));
    console_.open_record_file("whole.ex", 256, {10});
    EXPECT_EQ(console_.record_count(), 2) << "whole records only";
}

}  // namespace
}  // namespace orva

namespace orva {
namespace {

TEST(Cp437, GlyphsMapBothWays) {
    EXPECT_EQ(unicode_to_cp437(U' '), 32) << "the blank is code 32, not the blank-looking code 0";
    // Code 0 is left out, as it looks blank and a blank maps to 32; code 32 is checked above.
    for (int code = 1; code < 256; ++code) {
        if (code == 32) continue;
        EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(static_cast<std::uint8_t>(code))), code)
            << code;
    }
    EXPECT_EQ(cp437_to_utf8(0xCD), "\u2550");
    EXPECT_EQ(cp437_to_utf8(27), "\u2190") << "ESC shows as its arrow glyph";
    // The euro sign has no place in the table, so the result is empty and not a substitute
    // character.
    EXPECT_FALSE(unicode_to_cp437(U'\u20AC').has_value());
}

}  // namespace
}  // namespace orva
