/*
 * Paints a help box from a constant table picked by screen, then waits for one key. HelpScreen
 * holds what differs between the screens, such as position, title, entries and closing lines, so
 * one drawing routine serves them all. The box goes down first because the texts are printed over
 * its cells. The entries are display text only: the key that closes the box is discarded and
 * starts no command. The colours set last remain on the console, so a caller that prints next
 * without setting its own inherits them.
 */
#include "windows/quick_help.hpp"

#include <span>
#include <string_view>

#include "console/box_drawing.hpp"
#include "console/cga_colours.hpp"
#include "console/cp437.hpp"
#include "console/screen_text.hpp"

namespace orva {
namespace {

constexpr int kKeyForeground = colour::kLightRed;
// The box spans the screen inside its border, with a grey side one column wide.
constexpr Columns kBox = kInsideBorder;
// One column in from each side: the start moves right by 1, so the width falls by 2. The two
// columns left over are the grey sides.
constexpr Columns kBoxInside = {kBox.first + 1, kBox.width - 2};
// Counts the rows below the title bar: a bar on row 9 gives rows 10..23, a bar on row 2 gives rows
// 3..16.
constexpr int kBoxInnerRows = 14;

// One command of a help screen: its key in light red, then what it does.
struct HelpEntry {
    int row;
    // The key starts here and the description follows straight after it. Keys of different lengths
    // can be placed to end together: ESC at 22, INSERT at 19 and C at 24 all put their description
    // at column 25.
    int column;
    std::string_view key;
    std::string_view description;
};

// The spans only view their tables and own nothing, so a table named here must live as long as the
// screen that uses it.
struct HelpScreen {
    int bar_row;  // the grey title bar; the sides and inside follow on the next rows
    ScreenText title;
    std::span<const HelpEntry> entries;
    // One colour for all descriptions of a screen; the key colour is the same on every screen.
    int description_foreground;
    std::span<const ScreenText> closing;
    int bottom_bar_row;  // 0: the box has no bottom bar
};

constexpr std::string_view kTitle = "QUICK HELP SCREEN";

constexpr HelpEntry kDatabaseEntries[] = {
    {12, 5, "P", " -Search database by prefix"},
    {12, 41, "I", " -Import contest logs to database"},
    {13, 5, "C", " -Search database by country"},
    {13, 41, "R", " -Run the DX cluster mode"},
    {14, 5, "S", " -Scroll through the database"},
    {14, 41, "o", " -Return to opening screen"},
    {15, 5, "X", " -Exit the program"},
    {15, 41, "ALT-L", " -Load PEPPYLOG"},
};

// These name a foreground alone and rely on the light blue background still being set when they
// are drawn.
constexpr ScreenText kDatabaseClosing[] = {
    {17, 10, "Prefix or country search can be either UPPER or LOWER case.",
     Colours{colour::kLightCyan}},
    {18, 10, "Mouse control-Place cursor over Highlighted letter and click.",
     Colours{colour::kLightCyan}},
    {20, 15, "LEFT Button is SELECT and RIGHT Button is ESCAPE", Colours{colour::kLightRed}},
    {23, 30, "ANY KEY TO RETURN", Colours{colour::kYellow}},
};

// The entries use rows 10..23, the full inside of this box. A new one needs a free place beside
// the others, as there is no row left below.
constexpr HelpEntry kClusterEntries[] = {
    {10, 5, "W", " -Sends SH/WWV & loads table"},
    {11, 5, "V", " -Displays WWV table and MUF"},
    {12, 5, "D", " -Sends SH/DX & loads table"},
    {13, 5, "T", " -Changes to the terminal screen"},
    {14, 5, "k", " -Opens a one line XMIT window"},
    {15, 5, "B", " -Finds the bearing of DX prefix"},
    {16, 5, "L", " -Changes to the logging mode"},
    {17, 5, "S", " -Sets various alert tones"},
    {18, 5, glyph_text<glyph::kUpArrow>, " -Moves cursor up DX spots"},
    {19, 5, glyph_text<glyph::kDownArrow>, " -Moves cursor down DX spots"},
    {20, 5, "R", " -Rotates Antenna to Bearing "},
    {21, 5, glyph_text<glyph::kLeftArrow, " or ", glyph::kRightArrow>,
     glyph_text<" -Left OR Right 10 ", glyph::kDegree>},
    {22, 5, "INSERT", " -Previous Cluster Activity"},
    {23, 30, "ALT-L ", "-Load PEPPYLOG"},
    {10, 41, "PgUp", " -Moves cursor to top DX spot"},
    {11, 41, "PgDn", " -Moves cursor to bottom spot"},
    {12, 44, "/", " -Reverses the DX spot search"},
    {13, 44, "a", " -Blanks screen when no spots"},
    {14, 44, "p", " -Opens disk file for all spots"},
    {15, 44, "o", " -Allows spotting without logging"},
    {16, 44, "N", " -Opens window listing missed DX"},
    {17, 44, "M", " -Opens another command line"},
    {18, 44, "g", " -Returns Maidenhead Grid Square"},
    {19, 44, "i", " -Change Radio to frequency"},
    {20, 44, "<ENTER>", " - Change Radio AND Rotate"},
    {21, 44, "ALT-N", " -Notepad"},
    {22, 44, "ALT-R", " -Enter Rotator Bearing"},
};

// Starts on row 4 because the title takes row 3, the first inside row.
constexpr HelpEntry kTerminalEntries[] = {
    {4, 22, "ESC", " -Returns to Cluster operating screen"},
    {5, 19, "INSERT", " -Previous Cluster Activity"},
    {6, 22, "ALT", " -Hold ALT key and press following;"},
    {7, 24, "C", " -Activates the disk file BUFFER.TXT"},
    {8, 24, "R", " -Reads BUFFER.TXT or any other file"},
    {9, 24, "K", " -Kills the file BUFFER.TXT"},
    {10, 24, "W", " -Clears the communications window"},
    {11, 24, "P", " -Changes the communications port"},
    {12, 24, "t", " -Allows printing of incoming communications"},
    {13, 24, "D", " -Dumb terminal mode-no DX trapping"},
    {14, 24, "m", " -Drops a cluster COMMAND window"},
    {15, 24, "L", " -Load PEPPYLOG"},
};

// Row 16 is the last inside row of this box, right above the bottom bar.
constexpr ScreenText kTerminalClosing[] = {
    {16, 30, "ANY KEY TO RETURN", Colours{colour::kYellow, colour::kLightBlue}},
};

constexpr HelpEntry kStatusEntries[] = {
    {12, 15, "W", " -Enter the STATE code for status"},
    {13, 15, "C", " -Enter the CQ ZONE for status"},
    {14, 15, "I", " -Enter the ITU ZONE for status"},
    {15, 15, "O", " -Enter the RUSSIAN call ie. -UK4Q- for status"},
    {16, 15, "A", " -Enter the Continent abbreviation "},
    {17, 15, "N", " -Reports on NEEDED stations in any database"},
    {18, 15, "u", " -Enter the CUSTOM name and search for status"},
    {19, 15, "D", " -Shell to DOS "},
};

constexpr ScreenText kStatusClosing[] = {
    {23, 30, "ANY KEY TO RETURN", Colours{colour::kYellow}},
};

// The lower box has its title on the grey bar; the upper one inside, on its first row.
constexpr ScreenText kLowerTitle = {9, 30, kTitle, Colours{colour::kBlack, colour::kLightGrey}};
// This title lies below the bar, so it names the blue of the inside as its background, not the
// bar's grey.
constexpr ScreenText kUpperTitle = {3, 30, kTitle,
                                    Colours{colour::kLightMagenta, colour::kLightBlue}};

constexpr HelpScreen kDatabaseHelp = {
    9, kLowerTitle, kDatabaseEntries, colour::kLightCyan, kDatabaseClosing, 0};
// With no closing texts, the console is left in the light cyan on light blue of the last
// description.
constexpr HelpScreen kClusterHelp = {9, kLowerTitle, kClusterEntries, colour::kLightCyan, {}, 0};
// The bar on row 2 and 14 inner rows end at row 16, so the bottom bar goes on row 17. A change to
// kBoxInnerRows means moving that number too.
constexpr HelpScreen kTerminalHelp = {
    2, kUpperTitle, kTerminalEntries, colour::kLightCyan, kTerminalClosing, 17};
constexpr HelpScreen kStatusHelp = {9, kLowerTitle, kStatusEntries, colour::kYellow, kStatusClosing,
                                    0};

const HelpScreen& help_screen_for(HelpScreenOf screen_of) {
    switch (screen_of) {
        case HelpScreenOf::kClusterSpots:
            return kClusterHelp;
        case HelpScreenOf::kTerminal:
            return kTerminalHelp;
        case HelpScreenOf::kStatus:
            return kStatusHelp;
        case HelpScreenOf::kDatabase:
            break;
    }
    // Reached for the database screen and for any value without a case of its own, so the function
    // always has a screen to return.
    return kDatabaseHelp;
}

// Leaves black on light grey set; after the terminal help these are the colours the caller finds.
void draw_bar(Console& console, int row) {
    console.set_color(colour::kBlack, colour::kLightGrey);
    blank_band(console, row, row, kBox);
}

// The bar and the rows below it grey from side to side, then their inside blue.
void draw_help_box(Console& console, int bar_row) {
    const int last_row = bar_row + kBoxInnerRows;
    console.set_color(colour::kBlack, colour::kLightGrey);
    blank_band(console, bar_row, last_row, kBox);
    // std::nullopt leaves the foreground alone; blanks show only the background.
    console.set_color(std::nullopt, colour::kLightBlue);
    // Starting one row lower keeps the title bar grey.
    blank_band(console, bar_row + 1, last_row, kBoxInside);
}

}  // namespace

double show_quick_help(Console& console, HelpScreenOf screen_of, const KeyWait& wait) {
    const HelpScreen& screen = help_screen_for(screen_of);
    // A narrower view set by the caller is dropped here and not put back.
    console.set_view_rows();
    draw_help_box(console, screen.bar_row);
    draw_text(console, screen.title);
    // The lower title leaves a light grey background behind, and without this line its entries
    // would be printed on grey. The magenta is replaced before the first key is printed.
    console.set_color(colour::kLightMagenta, colour::kLightBlue);
    for (const HelpEntry& entry : screen.entries) {
        console.locate(entry.row, entry.column);
        // A single argument changes the foreground only, so key and description both stay on light
        // blue.
        console.set_color(kKeyForeground);
        console.print_text(entry.key);
        console.set_color(screen.description_foreground);
        console.print_text(entry.description);
    }
    draw_texts(console, screen.closing);
    // This comes after the closing texts because draw_bar changes both colours, and a text naming
    // only a foreground would then appear on grey.
    if (screen.bottom_bar_row != 0) draw_bar(console, screen.bottom_bar_row);
    // Any key closes the help, ESC too.
    console.wait_for_any_key(wait);
    return 0;
}

}  // namespace orva
