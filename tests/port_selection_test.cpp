#include "windows/port_selection.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/patterned_screen.hpp"

namespace orva::testing {
namespace {

// One key for each of the walk's thirteen waits: "6" and "1" where the prompt's key is tested,
// anything elsewhere (ESC too, which does not end the program here).
constexpr const char* kWalkKeys = "6,1,ESC,F1,2,3,A,x,ENTER,5,6,ALT-x,q";
constexpr std::size_t kWaits = 13;

// The key screens of the walk, in the order of its waits: page 0 as each key was taken.
enum KeyAt : std::size_t {
    kPortMenu = 1,    // "PRESS 6"
    kOptionsMenu,     // "PRESS 1"
    kRemoteTerminal,  // the baud-rate box for the remote terminal
    kOtherTnc,        // "PRESS 2"
    kOtherTncBaud,    // the baud rate for the other TNC
    kTwoTncSplit,     // the two-TNC split screen
    kSecondPort,      // the second port on leaving the screen
    kBackToOptions,   // "PRESS 3", over the baud-rate box again
    kRadioMenu,       // "PRESS A"
    kRadioBaud,       // the radio's baud rate
    kPrinterPort,     // "PRESS 5", the options menu again
    kRotor,           // "Now PRESS 6."
    kCwKeyboard,      // "Press ANY KEY"
};

// The walk over a patterned talk screen that is on pages 0 and 1, as the talk screen tour leaves
// it.
struct PortRun {
    TourRun run;
    Screen talk;
    PortOptions options;
    double result = -1;

    explicit PortRun(const std::string& keys = kWalkKeys, PortOptions given = {})
        : run(keys), options(std::move(given)) {
        talk = load_patterned_screen(run);
        run.console().copy_page(0, 1);
        result = select_ports(run.console(), options, waits::kPortSelection);
    }
    Screen page(int number) {
        Screen screen;
        std::copy_n(run.console().page(number).begin(), kPageShownBytes, screen.bytes.begin());
        return screen;
    }
};

bool in_box(int row, int column) {
    return row >= 3 && row <= 17 && column >= 30 && column <= 47;
}
bool in_foot(int row, int column) {
    return row >= 22 && row <= 24 && column >= 2 && column <= 79;
}
bool in_split(int row, int column) {
    return row >= 2 && row <= 10 && column >= 2 && column <= 79;
}

TEST(PortSelection, WalksEveryStepAndLeavesTheCwKeyboardSplitScreen) {
    PortRun walk;
    EXPECT_EQ(walk.result, 0);
    // Every key was taken and none more was waited for after the CW keyboard split screen.
    EXPECT_EQ(walk.run.keys_taken(), kWaits);
    EXPECT_FALSE(walk.run.platform().keys_left());

    PortOptions expected;
    expected.remote_terminal_on = 1;
    EXPECT_EQ(walk.options.remote_terminal_on, expected.remote_terminal_on);
    EXPECT_EQ(walk.options.printer_on, 0) << "lighting rotor and CW keyboard changes nothing";
    EXPECT_EQ(walk.options.cw_keyboard_on, 0);
    EXPECT_EQ(walk.options.rotor_on, 0);
    EXPECT_EQ(walk.options.dx_port, 0);
    EXPECT_EQ(walk.options.baud_rate_text, "");

    Console& console = walk.run.console();
    EXPECT_EQ(console.view_top(), 1);
    EXPECT_EQ(console.view_bottom(), 25);
    EXPECT_FALSE(console.cursor().visible);
    EXPECT_EQ(console.cursor().start_line, 0);
    EXPECT_EQ(console.cursor().stop_line, 6);

    // Page 1 is only read; page 3 keeps the options menu, page 2 the baud-rate box before the
    // split.
    EXPECT_EQ(walk.page(1).bytes, walk.talk.bytes);
    EXPECT_EQ(walk.page(3).bytes, walk.run.at_key(kOptionsMenu).bytes);
    EXPECT_EQ(walk.page(2).bytes, walk.run.at_key(kOtherTncBaud).bytes);

    // Menus stay in the box and the foot; split screens in rows 2..10 and the foot.  Row 1, row 25
    // and the outer columns never change, so nothing scrolled.
    for (std::size_t key = 1; key <= kWaits; ++key) {
        SCOPED_TRACE(key);
        const bool split = key == kTwoTncSplit || key == kSecondPort;
        const auto allowed = [&](int row, int column) {
            return in_foot(row, column) || (split ? in_split(row, column) : in_box(row, column));
        };
        EXPECT_EQ(changed_cells(walk.talk, walk.run.at_key(key), allowed),
                  std::vector<std::string>{});
    }
    const Screen last = walk.run.final_screen();
    const auto split_allowed = [](int row, int column) {
        return in_split(row, column) || in_foot(row, column);
    };
    EXPECT_EQ(changed_cells(walk.talk, last, split_allowed), std::vector<std::string>{});
    EXPECT_EQ(last.text(2, 2, 5), "F4=CQ");
    EXPECT_EQ(last.character(3, 28), 157);
    EXPECT_EQ(last.text(22, 2, 27), "We now see the split screen");
}

// Keys that are not the prompt's at a key-tested wait: swallowed, the menu stays as it was, and
// the prompt's key then goes on to the next screen.
struct SwallowCase {
    std::size_t wait;  // the key screen of the tested wait: kPortMenu or kOptionsMenu
    const char* keys;
    std::size_t swallowed;
};

constexpr SwallowCase kSwallowCases[] = {
    {kPortMenu, "ESC,6,1,a,a,a,a,a,a,a,a,a,a,a", 1},
    {kPortMenu, "1,6,1,a,a,a,a,a,a,a,a,a,a,a", 1},
    {kPortMenu, "x,6,1,a,a,a,a,a,a,a,a,a,a,a", 1},
    {kPortMenu, "F1,6,1,a,a,a,a,a,a,a,a,a,a,a", 1},
    {kPortMenu, "ENTER,5,ESC,6,1,a,a,a,a,a,a,a,a,a,a,a", 3},
    {kOptionsMenu, "6,ESC,1,a,a,a,a,a,a,a,a,a,a,a", 1},
    {kOptionsMenu, "6,6,1,a,a,a,a,a,a,a,a,a,a,a", 1},
    {kOptionsMenu, "6,x,1,a,a,a,a,a,a,a,a,a,a,a", 1},
    {kOptionsMenu, "6,F1,1,a,a,a,a,a,a,a,a,a,a,a", 1},
    {kOptionsMenu, "6,2,3,ENTER,1,a,a,a,a,a,a,a,a,a,a,a", 3},
};

TEST(PortSelection, KeyTestedWaitsSwallowEveryOtherKey) {
    for (const SwallowCase& c : kSwallowCases) {
        SCOPED_TRACE(c.keys);
        PortRun walk(c.keys);
        const Screen menu = walk.run.at_key(c.wait);
        if (c.wait == kPortMenu) {
            EXPECT_EQ(menu.text(14, 34, 9), "6-OPTIONS");
        } else {
            EXPECT_EQ(menu.text(7, 32, 13), "1-REMOTE TERM");
        }
        for (std::size_t key = c.wait + 1; key <= c.wait + c.swallowed; ++key)
            EXPECT_EQ(walk.run.at_key(key).bytes, menu.bytes) << key;
        const Screen next = walk.run.at_key(c.wait + c.swallowed + 1);
        if (c.wait == kPortMenu) {
            EXPECT_EQ(next.text(7, 32, 13), "1-REMOTE TERM");
        } else {
            EXPECT_EQ(next.text(11, 34, 10), "BAUD  RATE");
        }
        EXPECT_EQ(walk.run.keys_taken(), kWaits + c.swallowed);
        EXPECT_EQ(walk.options.remote_terminal_on, 1);
    }
}

TEST(PortSelection, WaitsForSixAndOneAndNothingElse) {
    // Without the "6" the walk never gets past the port menu; without a "1" never past the options.
    for (const char* keys : {"ESC,1,x,F1,ENTER", "6,ESC,6,x,F1,ENTER"}) {
        SCOPED_TRACE(keys);
        TourRun run(keys);
        run.console().copy_page(0, 1);
        PortOptions options;
        EXPECT_THROW(select_ports(run.console(), options, waits::kPortSelection), KeysExhausted);
        EXPECT_EQ(options.remote_terminal_on, 0);
    }
}

// The port menu highlights the baud entry equal to the rate text; "1-COM1" is always highlighted.
struct BaudCase {
    const char* baud_rate_text;
    int highlighted_row;  // 0: none
};

TEST(PortSelection, PortMenuHighlightsTheCurrentBaudRate) {
    const BaudCase cases[] = {
        {"", 0}, {"9600", 11}, {"4800", 12}, {"2400", 13}, {"1200", 0}, {"9600 ", 0}, {" 4800", 0},
    };
    for (const BaudCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.baud_rate_text + "\"");
        PortOptions given;
        given.baud_rate_text = c.baud_rate_text;
        PortRun walk(kWalkKeys, given);
        const Screen menu = walk.run.at_key(kPortMenu);
        EXPECT_TRUE(menu.has_attribute(6, 36, 6, attr(12, 1)));
        for (int row = 11; row <= 13; ++row)
            EXPECT_TRUE(menu.has_attribute(row, 36, 6, attr(row == c.highlighted_row ? 12 : 14, 1)))
                << row;
        EXPECT_EQ(walk.options.baud_rate_text, c.baud_rate_text);
    }
}

// The printer port's options: the CW keyboard takes the port from the printer.
struct OptionCase {
    double printer_on;
    double cw_keyboard_on;
    double rotor_on;
    bool printer_lit;
    bool rotor_lit;
    bool cw_keyboard_lit;
};

TEST(PortSelection, OptionsMenuHighlightsTheOptionsThatAreOn) {
    const OptionCase cases[] = {
        {0, 0, 0, false, false, false}, {1, 0, 0, true, false, false},
        {1, 1, 0, false, false, true},  {0, 1, 0, false, false, true},
        {0, 0, 1, false, true, false},  {1, 0, 1, true, true, false},
        {2, 0, 2, false, false, false}, {1, 2, 0, false, false, false},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.printer_on) + " " + std::to_string(c.cw_keyboard_on) + " " +
                     std::to_string(c.rotor_on));
        PortOptions given;
        given.printer_on = c.printer_on;
        given.cw_keyboard_on = c.cw_keyboard_on;
        given.rotor_on = c.rotor_on;
        PortRun walk(kWalkKeys, given);
        const auto colour = [](bool lit) { return attr(lit ? 12 : 14, 9); };
        const Screen menu = walk.run.at_key(kOptionsMenu);
        EXPECT_TRUE(menu.has_attribute(13, 32, 9, colour(c.printer_lit)));
        EXPECT_TRUE(menu.has_attribute(14, 32, 15, colour(c.rotor_lit)));
        EXPECT_TRUE(menu.has_attribute(15, 32, 13, colour(c.cw_keyboard_lit)));
        // The options come back from page 3 as they were; the rotor and CW keyboard are lit anyway.
        EXPECT_TRUE(
            walk.run.at_key(kPrinterPort).has_attribute(15, 32, 13, colour(c.cw_keyboard_lit)));
        EXPECT_TRUE(walk.run.at_key(kCwKeyboard).has_attribute(14, 32, 15, colour(true)));
        EXPECT_TRUE(walk.run.at_key(kCwKeyboard).has_attribute(15, 32, 13, colour(true)));
        EXPECT_EQ(walk.options.printer_on, c.printer_on);
        EXPECT_EQ(walk.options.cw_keyboard_on, c.cw_keyboard_on);
        EXPECT_EQ(walk.options.rotor_on, c.rotor_on);
    }
}

// Which COM port carries the cluster; any other number names neither.
struct DxPortCase {
    double dx_port;
    const char* row4;
    const char* row6;
};

TEST(PortSelection, OptionsMenuNamesTheClusterPort) {
    const DxPortCase cases[] = {
        {0, " COM1:  DX-PORT ", "   COM2: IS ?   "},  {2, " COM2:  DX-PORT ", "   COM1: IS ?   "},
        {1, "                ", "                "},  {3, "                ", "                "},
        {-1, "                ", "                "}, {0.5, "                ", "                "},
    };
    for (const DxPortCase& c : cases) {
        SCOPED_TRACE(c.dx_port);
        PortOptions given;
        given.dx_port = c.dx_port;
        PortRun walk(kWalkKeys, given);
        for (std::size_t key : {std::size_t{kOptionsMenu}, std::size_t{kPrinterPort}}) {
            const Screen menu = walk.run.at_key(key);
            EXPECT_EQ(menu.text(4, 31, 16), c.row4) << key;
            EXPECT_EQ(menu.text(6, 31, 16), c.row6) << key;
        }
        EXPECT_EQ(walk.options.dx_port, c.dx_port);
    }
}

TEST(PortSelection, TwoTncSplitShowsTheCwLabelsWhenTheKeyboardIsOn) {
    PortOptions given;
    given.cw_keyboard_on = 1;
    PortRun walk(kWalkKeys, given);
    const Screen split = walk.run.at_key(kTwoTncSplit);
    EXPECT_EQ(split.text(2, 2, 5), "F4=CQ");
    EXPECT_EQ(split.text(10, 27, 12), "F8-TX Buffer");
    EXPECT_EQ(split.text(3, 13, 5), std::string(5, ' ')) << "no speed scale in this split";
}

}  // namespace
}  // namespace orva::testing
