#include "windows/port_selection.hpp"

#include <span>
#include <string>
#include <string_view>

#include "console/screen_text.hpp"
#include "windows/split_screen.hpp"

namespace orva {
namespace {

constexpr auto I = How::kInline;
constexpr auto L = How::kLine;
constexpr int K = kKeepColour;

constexpr int kSelected = 12;
constexpr int kUnselected = 14;

// The double-ruled box: frame on columns 30 and 47, rows 3 and 17; inside columns 31..46.
constexpr int kBoxTopRow = 3;
constexpr int kBoxBottomRow = 17;
constexpr int kBoxLeftColumn = 30;
constexpr int kBoxRightColumn = 47;
constexpr int kInsideColumn = kBoxLeftColumn + 1;
constexpr int kInsideWidth = kBoxRightColumn - kBoxLeftColumn - 1;
constexpr int kBoxFirstRow = 4;
constexpr int kBoxLastRow = 16;
constexpr int kLowerBoxFirstRow = 11;
constexpr int kLowerBoxLastRow = 15;

// The three explanation rows at the foot of the screen.
constexpr int kFootFirstRow = 22;
constexpr int kFootLastRow = 24;

// Display pages: 1 holds the clean talk screen; 2 and 3 keep menus to come back to.
constexpr int kVisiblePage = 0;
constexpr int kTalkScreenPage = 1;
constexpr int kBaudBoxPage = 2;
constexpr int kOptionsPage = 3;

// --- The port menu -------------------------------------------------------------------------

constexpr ScreenText kPortMenu[] = {
    {4, 34, 12, K, I, "SELECT PORT"},
    {6, 36, K, K, I, "1-COM1"},
    {7, 36, 14, K, I, "2-COM2"},
};

constexpr ScreenText kBaudHeading = {9, 31, 14, K, I, "SELECT BAUD RATE"};

struct BaudEntry {
    int row;
    std::string_view rate;
    std::string_view text;
};

constexpr BaudEntry kBaudEntries[] = {
    {11, "9600", "3-9600"},
    {12, "4800", "4-4800"},
    {13, "2400", "5-2400"},
};
constexpr int kBaudEntryColumn = 36;

constexpr ScreenText kPortMenuClosing[] = {
    {14, 34, 14, K, I, "6-OPTIONS"},
    {16, 32, 11, K, I, "<ENTER>  <ESC>"},
};

constexpr ScreenText kPortFoot[] = {
    {22, 2, 11, K, L, "Here we may change COM ports on the fly if we like. For now we will select"},
    {23, 2, K, K, L, "options - PRESS 6"},
};

// --- The options menu ----------------------------------------------------------------------

// The COM port the cluster uses and the one it leaves free.
constexpr ScreenText kPortsWithClusterOnCom1[] = {
    {4, 32, 12, K, I, "COM1:  DX-PORT"},
    {6, 34, K, K, I, "COM2: IS ?"},
};
constexpr ScreenText kPortsWithClusterOnCom2[] = {
    {4, 32, 12, K, I, "COM2:  DX-PORT"},
    {6, 34, K, K, I, "COM1: IS ?"},
};

constexpr ScreenText kFreePortOptions[] = {
    {7, 32, 14, K, I, "1-REMOTE TERM"},
    {8, 32, K, K, I, "2-OTHER TNC"},
    {9, 32, K, K, I, "3-RADIO CONTROL"},
};

constexpr ScreenText kPrinterPortHeading = {11, 34, 12, K, I, "LPT1 is ?"};

constexpr int kOptionColumn = 32;
constexpr int kPrinterRow = 13;
constexpr int kRotorRow = 14;
constexpr int kCwKeyboardRow = 15;
constexpr std::string_view kPrinterText = "4-PRINTER";
constexpr std::string_view kRotorText = "5-ROTOR CONTROL";
constexpr std::string_view kCwKeyboardText = "6-CW KEYBOARD";

constexpr ScreenText kMenuKeys = {16, 32, 11, K, I, "<ENTER>  <ESC>"};

constexpr ScreenText kOptionsFoot[] = {
    {22, 2, 11, K, L,
     "Here we see that we have options for our unused COM port and options for our "},
    {23, 2, K, K, L, "Printer port.  Let us select - 1 - for remote terminal. PRESS 1"},
};

// --- Remote terminal and other TNC ---------------------------------------------------------

constexpr ScreenText kBaudRateBox[] = {
    {11, 34, 12, K, I, "BAUD  RATE"},
    {12, 32, 14, K, I, "4-9600  5-4800"},
    {13, 32, K, K, I, "6-2400  7-1200"},
    {14, 32, K, K, I, "8-600   9-300"},
};

constexpr ScreenText kRemoteTerminalFoot = {
    22, 2, 11,
    K,  L, "We would select the baud rate and all the DX information would be sent to the"};
constexpr ScreenText kRemoteTerminalPrompt = {23, 2, K, K, L, "terminal. PRESS any KEY"};

constexpr ScreenText kOtherTncFoot = {22, 2, K,
                                      K,  L, "OR we could select 2-Other TNC so lets -PRESS 2"};
constexpr ScreenText kOtherTncBaudFoot = {
    23, 2, K, K, L, "We would then again select the baud rate for the other TNC.  PRESS ANY KEY"};

constexpr ScreenText kTwoTncFoot[] = {
    {22, 2, K, K, L, "We are now in split screen mode with TWO tnc's active.  We are connected to"},
    {23, 2, K, K, L, "the cluster on COM 1 amd we could operate RTTY on COM 2.  The top window"},
    {24, 2, K, K, L,
     "would show the RTTY input and the remaining portions show the cluster activity"},
};

constexpr ScreenText kSecondPortFoot[] = {
    {22, 2, K, K, L, "If we return to the CLUSTER screen the second port is turned off until"},
    {23, 2, K, K, L, "we return to this screen.  The program tells you on the CLUSTER status line"},
    {24, 2, K, K, L, "whatever options you may have active."},
};

constexpr ScreenText kRadioOptionFoot = {22, 2, K,
                                         K,  L, "Let us now select the RADIO option PRESS 3."};

// --- The radio menu ------------------------------------------------------------------------

constexpr ScreenText kRadioHeading = {4, 33, K, K, I, "SELECT RADIO"};

constexpr ScreenText kRadios[] = {
    {6, 32, 14, K, I, "A-Yaesu 757GX"},
    {7, 32, K, K, I, "B-Kenwood TS440"},
    {8, 32, K, K, I, " -Kenwood TS940"},
    {9, 32, K, K, I, " "},
};

constexpr ScreenText kRadioFoot = {23, 2, K, K, L, "Now PRESS A for the Yaesu 757 radio"};

constexpr ScreenText kRadioBaudFoot[] = {
    {22, 2, K, K, L, "We would again select the RADIO baud rate and the radio is now ready"},
    {23, 2, K, K, L, "to receive frequency data -PRESS ANY KEY"},
};

// --- Rotor and CW keyboard -----------------------------------------------------------------

constexpr ScreenText kPrinterPortFoot[] = {
    {22, 2, K, K, L, "We could also activate the printer here OR activate ROTOR control"},
    {23, 2, K, K, L, "and the CW keyboard PRESS 5"},
};

constexpr ScreenText kRotorChosen[] = {
    {kRotorRow, kOptionColumn, 12, K, I, kRotorText},
    {24, 2, 11, K, L, "Now PRESS 6."},
};

constexpr ScreenText kCwKeyboardChosen = {kCwKeyboardRow, kOptionColumn, 12, K, I, kCwKeyboardText};

constexpr ScreenText kLastPrompt = {22, 35, K, K, L, "Press ANY KEY"};

// --- Drawing helpers -----------------------------------------------------------------------

void draw_one(Console& console, const ScreenText& text) {
    draw_texts(console, std::span(&text, 1));
}

int highlight(bool selected) {
    return selected ? kSelected : kUnselected;
}

void draw_inside_row(Console& console, int row, char character) {
    console.locate(row, kInsideColumn);
    console.print_text(std::string(kInsideWidth, character));
}

void draw_divider(Console& console, int row) {
    draw_inside_row(console, row, '\xCD');
}

void clear_box_rows(Console& console, int first_row, int last_row) {
    for (int row = first_row; row <= last_row; ++row) draw_inside_row(console, row, ' ');
}

void clear_foot(Console& console) {
    blank_rows_inside_border(console, kFootFirstRow, kFootLastRow);
}

// Takes keys until the one the prompt asks for; every other key is swallowed, ESC too.
void wait_for_key(Console& console, std::string_view wanted) {
    while (console.wait_for_any_key() != wanted) {
    }
}

void draw_box(Console& console) {
    const auto draw_frame_row = [&](int row, char left, char inside, char right) {
        console.locate(row, kBoxLeftColumn);
        console.print_text(std::string(1, left) + std::string(kInsideWidth, inside) +
                           std::string(1, right));
    };
    draw_frame_row(kBoxTopRow, '\xC9', '\xCD', '\xBB');
    for (int row = kBoxFirstRow; row <= kBoxLastRow; ++row)
        draw_frame_row(row, '\xBA', ' ', '\xBA');
    draw_frame_row(kBoxBottomRow, '\xC8', '\xCD', '\xBC');
    for (int row : {5, 8, 15}) draw_divider(console, row);
}

void draw_port_menu(Console& console, const PortOptions& port_options) {
    draw_texts(console, kPortMenu);
    console.set_color(15);
    draw_divider(console, 10);
    draw_one(console, kBaudHeading);
    for (const BaudEntry& entry : kBaudEntries) {
        console.set_color(highlight(port_options.baud_rate_text == entry.rate));
        console.locate(entry.row, kBaudEntryColumn);
        console.print_text(entry.text);
    }
    draw_texts(console, kPortMenuClosing);
    draw_texts(console, kPortFoot);
}

void draw_options_menu(Console& console, const PortOptions& port_options) {
    console.set_color(14, 9);
    clear_box_rows(console, kBoxFirstRow, kBoxLastRow);
    draw_divider(console, 5);
    // Any other port number names neither port.
    if (port_options.dx_port == 0) draw_texts(console, kPortsWithClusterOnCom1);
    if (port_options.dx_port == 2) draw_texts(console, kPortsWithClusterOnCom2);
    draw_texts(console, kFreePortOptions);
    draw_divider(console, 10);
    draw_one(console, kPrinterPortHeading);
    console.set_color(14);
    draw_divider(console, 12);
    // The printer and the CW keyboard share the printer port; the keyboard wins.
    const ScreenText printer_port_options[] = {
        {kPrinterRow, kOptionColumn,
         highlight(port_options.printer_on == 1 && port_options.cw_keyboard_on == 0), K, I,
         kPrinterText},
        {kRotorRow, kOptionColumn, highlight(port_options.rotor_on == 1), K, I, kRotorText},
        {kCwKeyboardRow, kOptionColumn, highlight(port_options.cw_keyboard_on == 1), K, I,
         kCwKeyboardText},
    };
    draw_texts(console, printer_port_options);
    draw_one(console, kMenuKeys);
    draw_texts(console, kOptionsFoot);
}

void draw_baud_rate_box(Console& console) {
    console.set_color(14, 9);
    clear_box_rows(console, kLowerBoxFirstRow, kLowerBoxLastRow);
    draw_texts(console, kBaudRateBox);
}

void show_foot(Console& console, std::span<const ScreenText> texts) {
    console.set_color(11, 9);
    clear_foot(console);
    draw_texts(console, texts);
}

}  // namespace

double select_ports(Console& console, PortOptions& port_options) {
    console.set_cursor(0, 0, 6);
    console.set_view_rows();
    console.set_color(15, 1);
    draw_box(console);
    draw_port_menu(console, port_options);
    wait_for_key(console, "6");

    draw_options_menu(console, port_options);
    console.copy_page(kVisiblePage, kOptionsPage);
    wait_for_key(console, "1");
    port_options.remote_terminal_on = 1;

    draw_baud_rate_box(console);
    draw_one(console, kRemoteTerminalFoot);
    blank_rows_inside_border(console, 23, 23);
    draw_one(console, kRemoteTerminalPrompt);
    console.wait_for_any_key();
    clear_foot(console);
    draw_one(console, kOtherTncFoot);
    console.wait_for_any_key();
    draw_one(console, kOtherTncBaudFoot);
    console.wait_for_any_key();

    console.copy_page(kVisiblePage, kBaudBoxPage);
    console.copy_page(kTalkScreenPage, kVisiblePage);
    draw_two_tnc_split_screen(console, port_options);
    show_foot(console, kTwoTncFoot);
    console.wait_for_any_key();
    show_foot(console, kSecondPortFoot);
    console.wait_for_any_key();
    console.copy_page(kBaudBoxPage, kVisiblePage);
    show_foot(console, std::span(&kRadioOptionFoot, 1));
    console.wait_for_any_key();

    clear_box_rows(console, kBoxFirstRow, kBoxLastRow);
    draw_one(console, kRadioHeading);
    console.set_color(14);
    draw_divider(console, 5);
    draw_one(console, kMenuKeys);
    draw_texts(console, kRadios);
    draw_one(console, kRadioFoot);
    console.wait_for_any_key();
    draw_baud_rate_box(console);
    draw_texts(console, kRadioBaudFoot);
    console.wait_for_any_key();

    console.copy_page(kOptionsPage, kVisiblePage);
    console.set_color(14, 9);
    clear_foot(console);
    draw_texts(console, kPrinterPortFoot);
    console.wait_for_any_key();
    draw_texts(console, kRotorChosen);
    console.wait_for_any_key();
    draw_one(console, kCwKeyboardChosen);
    clear_foot(console);
    draw_one(console, kLastPrompt);
    console.wait_for_any_key();

    console.copy_page(kTalkScreenPage, kVisiblePage);
    draw_cw_keyboard_split_screen(console);
    return 0;
}

}  // namespace orva
