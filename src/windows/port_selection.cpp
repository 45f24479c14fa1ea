/*
 * Plays a fixed walk through a port menu, an options menu and a radio menu, moving forward as keys
 * arrive without branching on a choice. Texts and positions sit in constant tables, small helpers
 * draw them, and select_ports runs the steps in their one order. Colours travel between steps
 * through the console: a text marked kKeep takes whatever was set before it, so moving one draw
 * can recolour later ones. Whole screens are parked on two display pages and copied back later.
 * The settings decide which entries are highlighted.
 */
#include "windows/port_selection.hpp"

#include <span>
#include <string>
#include <string_view>

#include "console/box_drawing.hpp"
#include "console/cga_colours.hpp"
#include "console/display_pages.hpp"
#include "console/screen_text.hpp"
#include "windows/split_screen.hpp"

namespace orva {
namespace {

// These are foregrounds only: highlight() picks one and the background stays as already set.
constexpr int kSelected = colour::kLightRed;
constexpr int kUnselected = colour::kYellow;

// The double box of the menus: frame on rows 3 and 17, columns 30 and 47.
constexpr Box kMenuBox = {3, 30, 17, 47};
// Columns holds a first column and a width: 30 + 1 = 31 and 47 - 30 - 1 = 16, so this is columns
// 31..46. Blanking it leaves the sides of the frame standing.
constexpr Columns kMenuInside = {kMenuBox.left_column + 1,
                                 kMenuBox.right_column - kMenuBox.left_column - 1};
// Rows 4..16, the box without its top and bottom frame lines.
constexpr int kBoxFirstRow = kMenuBox.top_row + 1;
constexpr int kBoxLastRow = kMenuBox.bottom_row - 1;
// Rows 11..15 are the part the baud rates replace. Row 16 is left out so that the <ENTER> and
// <ESC> line survives.
constexpr int kLowerBoxFirstRow = 11;
constexpr int kLowerBoxLastRow = 15;

// The three explanation rows at the foot of the screen.
constexpr int kFootFirstRow = 22;
constexpr int kFootLastRow = 24;

// Display pages: the clean talk screen, and two menus to come back to.
constexpr int kTalkScreenPage = kCleanScreenPage;
// Keeps the box with the baud rates in it while the split screen has the shown page.
constexpr int kBaudBoxPage = kReturnScreenPage;
// Filled before option 1 is taken, so it still has the printer, rotor and keyboard rows that the
// baud rates later blank on the shown page.
constexpr int kOptionsPage = kSparePage;

// --- The port menu -------------------------------------------------------------------------

constexpr ScreenText kPortMenu[] = {
    {4, 34, "SELECT PORT", Colours{colour::kLightRed}},
    {6, 36, "1-COM1", kKeep},
    {7, 36, "2-COM2", Colours{colour::kYellow}},
};

constexpr ScreenText kBaudHeading = {9, 31, "SELECT BAUD RATE", Colours{colour::kYellow}};

// The rate is compared with the setting; the text is what the menu shows, with the menu digit in
// front.
struct BaudEntry {
    int row;
    std::string_view rate;
    std::string_view text;
};

// Only an exact text match is highlighted: "4800" lights row 12, while "1200" lights none of the
// three.
constexpr BaudEntry kBaudEntries[] = {
    {11, "9600", "3-9600"},
    {12, "4800", "4-4800"},
    {13, "2400", "5-2400"},
};
constexpr int kBaudEntryColumn = 36;

constexpr ScreenText kPortMenuClosing[] = {
    {14, 34, "6-OPTIONS", Colours{colour::kYellow}},
    {16, 32, "<ENTER>  <ESC>", Colours{colour::kLightCyan}},
};

constexpr ScreenText kPortFoot[] = {
    {22, 2, "Here we may change COM ports on the fly if we like. For now we will select", kLine,
     Colours{colour::kLightCyan}},
    {23, 2, "options - PRESS 6", kLine, kKeep},
};

// --- The options menu ----------------------------------------------------------------------

// The COM port the cluster uses and the one it leaves free.
constexpr ScreenText kPortsWithClusterOnCom1[] = {
    {4, 32, "COM1:  DX-PORT", Colours{colour::kLightRed}},
    {6, 34, "COM2: IS ?", kKeep},
};
constexpr ScreenText kPortsWithClusterOnCom2[] = {
    {4, 32, "COM2:  DX-PORT", Colours{colour::kLightRed}},
    {6, 34, "COM1: IS ?", kKeep},
};

// The first entry sets its own yellow, so the list looks the same even when neither port heading
// was drawn.
constexpr ScreenText kFreePortOptions[] = {
    {7, 32, "1-REMOTE TERM", Colours{colour::kYellow}},
    {8, 32, "2-OTHER TNC", kKeep},
    {9, 32, "3-RADIO CONTROL", kKeep},
};

constexpr ScreenText kPrinterPortHeading = {11, 34, "LPT1 is ?", Colours{colour::kLightRed}};

// The menu and the later highlight texts share these positions and strings, so a chosen option is
// repainted in red exactly over its earlier version.
constexpr int kOptionColumn = 32;
constexpr int kPrinterRow = 13;
constexpr int kRotorRow = 14;
constexpr int kCwKeyboardRow = 15;
constexpr std::string_view kPrinterText = "4-PRINTER";
constexpr std::string_view kRotorText = "5-ROTOR CONTROL";
constexpr std::string_view kCwKeyboardText = "6-CW KEYBOARD";

constexpr ScreenText kMenuKeys = {16, 32, "<ENTER>  <ESC>", Colours{colour::kLightCyan}};

constexpr ScreenText kOptionsFoot[] = {
    {22, 2, "Here we see that we have options for our unused COM port and options for our ", kLine,
     Colours{colour::kLightCyan}},
    {23, 2, "Printer port.  Let us select - 1 - for remote terminal. PRESS 1", kLine, kKeep},
};

// --- Remote terminal and other TNC ---------------------------------------------------------

constexpr ScreenText kBaudRateBox[] = {
    {11, 34, "BAUD  RATE", Colours{colour::kLightRed}},
    {12, 32, "4-9600  5-4800", Colours{colour::kYellow}},
    {13, 32, "6-2400  7-1200", kKeep},
    {14, 32, "8-600   9-300", kKeep},
};

constexpr ScreenText kRemoteTerminalFoot = {
    22, 2, "We would select the baud rate and all the DX information would be sent to the", kLine,
    Colours{colour::kLightCyan}};
constexpr ScreenText kRemoteTerminalPrompt = {23, 2, "terminal. PRESS any KEY", kLine, kKeep};

constexpr ScreenText kOtherTncFoot = {22, 2, "OR we could select 2-Other TNC so lets -PRESS 2",
                                      kLine, kKeep};
constexpr ScreenText kOtherTncBaudFoot = {
    23, 2, "We would then again select the baud rate for the other TNC.  PRESS ANY KEY", kLine,
    kKeep};

// No entry names a colour; show_foot sets light cyan on light blue before drawing them.
constexpr ScreenText kTwoTncFoot[] = {
    {22, 2, "We are now in split screen mode with TWO tnc's active.  We are connected to", kLine,
     kKeep},
    {23, 2, "the cluster on COM 1 amd we could operate RTTY on COM 2.  The top window", kLine,
     kKeep},
    {24, 2, "would show the RTTY input and the remaining portions show the cluster activity", kLine,
     kKeep},
};

constexpr ScreenText kSecondPortFoot[] = {
    {22, 2, "If we return to the CLUSTER screen the second port is turned off until", kLine, kKeep},
    {23, 2, "we return to this screen.  The program tells you on the CLUSTER status line", kLine,
     kKeep},
    {24, 2, "whatever options you may have active.", kLine, kKeep},
};

constexpr ScreenText kRadioOptionFoot = {22, 2, "Let us now select the RADIO option PRESS 3.",
                                         kLine, kKeep};

// --- The radio menu ------------------------------------------------------------------------

constexpr ScreenText kRadioHeading = {4, 33, "SELECT RADIO", kKeep};

constexpr ScreenText kRadios[] = {
    {6, 32, "A-Yaesu 757GX", Colours{colour::kYellow}},
    {7, 32, "B-Kenwood TS440", kKeep},
    {8, 32, " -Kenwood TS940", kKeep},
    {9, 32, " ", kKeep},
};

constexpr ScreenText kRadioFoot = {23, 2, "Now PRESS A for the Yaesu 757 radio", kLine, kKeep};

// Each line is longer than the one it overwrites, 68 characters over 43 on row 22 and 40 over 35
// on row 23, so the foot is not cleared first. A shorter text here could leave an old tail
// visible.
constexpr ScreenText kRadioBaudFoot[] = {
    {22, 2, "We would again select the RADIO baud rate and the radio is now ready", kLine, kKeep},
    {23, 2, "to receive frequency data -PRESS ANY KEY", kLine, kKeep},
};

// --- Rotor and CW keyboard -----------------------------------------------------------------

constexpr ScreenText kPrinterPortFoot[] = {
    {22, 2, "We could also activate the printer here OR activate ROTOR control", kLine, kKeep},
    {23, 2, "and the CW keyboard PRESS 5", kLine, kKeep},
};

// Row 24 lies under the two rows of kPrinterPortFoot, which stay readable.
constexpr ScreenText kRotorChosen[] = {
    {kRotorRow, kOptionColumn, kRotorText, Colours{colour::kLightRed}},
    {24, 2, "Now PRESS 6.", kLine, Colours{colour::kLightCyan}},
};

constexpr ScreenText kCwKeyboardChosen = {kCwKeyboardRow, kOptionColumn, kCwKeyboardText,
                                          Colours{colour::kLightRed}};

// Drawn after kCwKeyboardChosen, so kKeep gives it that text's light red.
constexpr ScreenText kLastPrompt = {22, 35, "Press ANY KEY", kLine, kKeep};

// --- Drawing helpers -----------------------------------------------------------------------

int highlight(bool selected) {
    return selected ? kSelected : kUnselected;
}

void draw_menu_divider(Console& console, int row) {
    draw_divider(console, kMenuBox, row, BoxStyle::kDouble);
}

// The blanks take the current colours, so a caller sets those first.
void clear_box_rows(Console& console, int first_row, int last_row) {
    blank_band(console, first_row, last_row, kMenuInside);
}

void clear_foot(Console& console) {
    blank_band(console, kFootFirstRow, kFootLastRow, kInsideBorder);
}

// Takes keys at `wait` until the one the prompt asks for; every other key is swallowed, ESC too.
void wait_for_key(Console& console, std::string_view wanted, const KeyWait& wait) {
    while (console.wait_for_any_key(wait) != wanted) {
    }
}

// These dividers suit the port menu. The options menu blanks them and draws its own on rows 5, 10
// and 12.
void draw_menu_box(Console& console) {
    draw_box(console, kMenuBox, BoxStyle::kDouble);
    for (int row : {5, 8, 15}) draw_menu_divider(console, row);
}

void draw_port_menu(Console& console, const PortOptions& port_options) {
    draw_texts(console, kPortMenu);
    // kPortMenu ends in yellow; white gives the divider the colour of the frame again.
    console.set_color(colour::kWhite);
    draw_menu_divider(console, 10);
    draw_text(console, kBaudHeading);
    for (const BaudEntry& entry : kBaudEntries) {
        const Colours colours{highlight(port_options.baud_rate_text == entry.rate)};
        draw_text(console, {entry.row, kBaudEntryColumn, entry.text, colours});
    }
    draw_texts(console, kPortMenuClosing);
    draw_texts(console, kPortFoot);
}

// Replaces only the inside of the box, so the frame from draw_menu_box must already be standing.
void draw_options_menu(Console& console, const PortOptions& port_options) {
    console.set_color(colour::kYellow, colour::kLightBlue);
    clear_box_rows(console, kBoxFirstRow, kBoxLastRow);
    draw_menu_divider(console, 5);
    // Any other port number names neither port.
    if (port_options.dx_port == 0) draw_texts(console, kPortsWithClusterOnCom1);
    if (port_options.dx_port == 2) draw_texts(console, kPortsWithClusterOnCom2);
    draw_texts(console, kFreePortOptions);
    draw_menu_divider(console, 10);
    draw_text(console, kPrinterPortHeading);
    // The heading just drawn left light red behind, which the divider would otherwise take.
    console.set_color(colour::kYellow);
    draw_menu_divider(console, 12);
    // The printer and the CW keyboard share the printer port; the keyboard wins.
    const ScreenText printer_port_options[] = {
        {kPrinterRow, kOptionColumn, kPrinterText,
         Colours{highlight(port_options.printer_on == 1 && port_options.cw_keyboard_on == 0)}},
        {kRotorRow, kOptionColumn, kRotorText, Colours{highlight(port_options.rotor_on == 1)}},
        {kCwKeyboardRow, kOptionColumn, kCwKeyboardText,
         Colours{highlight(port_options.cw_keyboard_on == 1)}},
    };
    // The table is built on each call because its colours depend on the settings: printer_on 1
    // with cw_keyboard_on 1 gives a yellow printer and a red keyboard.
    draw_texts(console, printer_port_options);
    draw_text(console, kMenuKeys);
    draw_texts(console, kOptionsFoot);
}

// Serves the options menu and the radio menu alike: whatever stands above row 11, and the key line
// on row 16, stays. It ends in yellow on light blue, which a following kKeep text picks up.
void draw_baud_rate_box(Console& console) {
    console.set_color(colour::kYellow, colour::kLightBlue);
    clear_box_rows(console, kLowerBoxFirstRow, kLowerBoxLastRow);
    draw_texts(console, kBaudRateBox);
}

// The colours come first because both the blanks and the kKeep texts take them. This way the foot
// does not depend on what the screen before it left set.
void show_foot(Console& console, std::span<const ScreenText> texts) {
    console.set_color(colour::kLightCyan, colour::kLightBlue);
    clear_foot(console);
    draw_texts(console, texts);
}

}  // namespace

// The eleven pointers in waits.walk are used once each, in index order, and none may be null.
double select_ports(Console& console, PortOptions& port_options, const PortSelectionWaits& waits) {
    console.set_cursor(0, 0, 6);
    // An earlier screen may have narrowed the view, so it goes back to the whole screen before
    // anything is drawn.
    console.set_view_rows();
    console.set_color(colour::kWhite, colour::kBlue);
    draw_menu_box(console);
    draw_port_menu(console, port_options);
    wait_for_key(console, "6", waits.port_six);

    draw_options_menu(console, port_options);
    console.copy_page(kShownPage, kOptionsPage);
    wait_for_key(console, "1", waits.port_one);
    // This is the one setting the walk writes. The rotor and CW keyboard rows turn red later on
    // the screen alone; rotor_on and cw_keyboard_on keep their values.
    port_options.remote_terminal_on = 1;

    draw_baud_rate_box(console);
    draw_text(console, kRemoteTerminalFoot);
    // The new text on row 23 has 23 characters against 63 in the old one, so the row is blanked
    // first. Row 22 needs no blanking, as its 76 characters cover the old words.
    blank_band(console, 23, 23, kInsideBorder);
    draw_text(console, kRemoteTerminalPrompt);
    console.wait_for_any_key(*waits.walk[0]);
    clear_foot(console);
    draw_text(console, kOtherTncFoot);
    // The text asks for 2, but any key goes on. The same holds for the later prompts that name 3,
    // A, 5 and 6.
    console.wait_for_any_key(*waits.walk[1]);
    draw_text(console, kOtherTncBaudFoot);
    console.wait_for_any_key(*waits.walk[2]);

    // The shown page must be saved before the talk screen is copied over it, or the menu could not
    // come back after the split screen.
    console.copy_page(kShownPage, kBaudBoxPage);
    console.copy_page(kTalkScreenPage, kShownPage);
    draw_two_tnc_split_screen(console, port_options);
    show_foot(console, kTwoTncFoot);
    console.wait_for_any_key(*waits.walk[3]);
    show_foot(console, kSecondPortFoot);
    console.wait_for_any_key(*waits.walk[4]);
    // The copy brings its old foot text back as well, so show_foot has to follow it.
    console.copy_page(kBaudBoxPage, kShownPage);
    show_foot(console, std::span(&kRadioOptionFoot, 1));
    console.wait_for_any_key(*waits.walk[5]);

    // The colours are still the light cyan on light blue from show_foot, and the heading takes
    // them through kKeep.
    clear_box_rows(console, kBoxFirstRow, kBoxLastRow);
    draw_text(console, kRadioHeading);
    console.set_color(colour::kYellow);
    draw_menu_divider(console, 5);
    draw_text(console, kMenuKeys);
    draw_texts(console, kRadios);
    draw_text(console, kRadioFoot);
    console.wait_for_any_key(*waits.walk[6]);
    draw_baud_rate_box(console);
    draw_texts(console, kRadioBaudFoot);
    console.wait_for_any_key(*waits.walk[7]);

    // The radio menu has replaced the inside of the box, so the options menu returns from its
    // saved page. Its old foot comes along and is cleared below.
    console.copy_page(kOptionsPage, kShownPage);
    console.set_color(colour::kYellow, colour::kLightBlue);
    clear_foot(console);
    draw_texts(console, kPrinterPortFoot);
    console.wait_for_any_key(*waits.walk[8]);
    draw_texts(console, kRotorChosen);
    console.wait_for_any_key(*waits.walk[9]);
    draw_text(console, kCwKeyboardChosen);
    clear_foot(console);
    draw_text(console, kLastPrompt);
    console.wait_for_any_key(*waits.walk[10]);

    // select_ports only reads this page, so the talk screen is as the caller supplied it. No wait
    // follows, which leaves the split screen up on return.
    console.copy_page(kTalkScreenPage, kShownPage);
    draw_cw_keyboard_split_screen(console);
    return 0;
}

}  // namespace orva
