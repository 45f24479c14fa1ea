// The screens and tones of the guided path against their golden sources in tests/golden.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "console/attribute.hpp"
#include "console/display_memory.hpp"
#include "tests/golden_screens.hpp"

namespace orva::golden {
namespace {

const std::filesystem::path kGoldenFolder = std::filesystem::path(ORVA_SOURCE_DIR) / "tests/golden";

// The grid rows of a source as written, bars included: 25 glyph rows and 25 colour rows.
struct SourceRows {
    // With the left bar at index 0, a 1-based screen column is also its index in the string.
    std::vector<std::string> glyphs;
    std::vector<std::string> colours;
};

// Reads line by line: a heading selects a grid, and the following 25 lines go into it whatever
// they say, so a row can't be taken for a heading. Lines outside the grids are skipped. A source
// cut short gives fewer rows, which the .at() calls of the users turn into an exception.
SourceRows rows_of(const std::string& source) {
    SourceRows rows;
    std::istringstream in(source);
    std::vector<std::string>* grid = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (grid != nullptr && grid->size() < static_cast<std::size_t>(kRows)) {
            grid->push_back(line);
        } else if (line == "glyphs") {
            grid = &rows.glyphs;
        } else if (line == "colours") {
            grid = &rows.colours;
        }
    }
    return rows;
}

// "k = 14 on 1" for each key of the colour row, in the order they first appear on it.
std::string legend_of_row(const std::string& colour_row, const ScreenPage& page, int row) {
    std::string legend;
    std::set<char> seen;
    for (int column = 0; column < kColumns; ++column) {
        // The + 1 steps over the left bar.
        const char key = colour_row.at(static_cast<std::size_t>(column + 1));
        if (!seen.insert(key).second) continue;
        // The colours come from the page, not from the source's own key list: the attribute byte
        // follows the character byte of the first cell that bears this key.
        const std::uint8_t attribute = page[cell_offset(row + 1, column + 1) + 1];
        legend += std::string(legend.empty() ? "" : ", ") + key + " = " +
                  std::to_string(foreground_of(attribute)) + " on " +
                  std::to_string(background_of(attribute)) + (blinks(attribute) ? " blink" : "");
    }
    return legend;
}

// The rows (1-based) where the two pages differ, each as the golden's rows above the screen's;
// empty when the pages are the same.
std::string differing_rows(const std::string& golden_source, const ScreenPage& golden,
                           const ScreenPage& screen) {
    const SourceRows expected = rows_of(golden_source);
    // The screen is turned into a source as well, so that both sides of the report have the same
    // form.
    const SourceRows actual = rows_of(write_image_source("screen.bsv", screen));
    std::string report;
    for (int row = 0; row < kRows; ++row) {
        bool glyphs_differ = false;
        bool colours_differ = false;
        for (int column = 0; column < kColumns; ++column) {
            // Differences are decided on the page bytes, not on the text, so the key letters a
            // source picks for its colours don't matter. The text serves only to show the rows.
            const std::size_t cell = cell_offset(row + 1, column + 1);
            glyphs_differ |= golden[cell] != screen[cell];
            colours_differ |= golden[cell + 1] != screen[cell + 1];
        }
        // A row that differs adds its heading and two lines for each kind of difference: three
        // lines for glyphs or colours alone, five for both.
        if (!glyphs_differ && !colours_differ) continue;
        const auto r = static_cast<std::size_t>(row);
        report += "row " + std::to_string(row + 1) + "\n";
        if (glyphs_differ)
            report +=
                "  golden " + expected.glyphs.at(r) + "\n  screen " + actual.glyphs.at(r) + "\n";
        if (colours_differ)
            report += "  golden " + expected.colours.at(r) + "  " +
                      legend_of_row(expected.colours.at(r), golden, row) + "\n  screen " +
                      actual.colours.at(r) + "  " +
                      legend_of_row(actual.colours.at(r), screen, row) + "\n";
    }
    return report;
}

std::string read_text(const std::filesystem::path& path) {
    // Binary mode keeps line ends as stored. A file that can't be opened gives an empty string,
    // not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The tour along the guided path, run once for all the tests.
const GuidedPathRun& guided_run() {
    // The run happens on the first call and is kept, so the screen and tone tests judge the same
    // run.
    static const GuidedPathRun run = run_guided_path(ORVA_DEMO_DIR);
    return run;
}

TEST(GoldenScreens, EveryPauseOfTheGuidedPathShowsItsGoldenScreen) {
    const std::vector<ScreenPage>& screens = guided_run().screens;
    // Not a stopping assertion: when the tour took too few or too many keys, the pauses both sides
    // have are still compared.
    EXPECT_EQ(screens.size(), kGuidedPath.size()) << "keys the tour took along the guided path";
    for (std::size_t i = 0; i < std::min(screens.size(), kGuidedPath.size()); ++i) {
        const KeyWait& step = *kGuidedPath[i];
        const std::filesystem::path file = kGoldenFolder / golden_file(step);
        SCOPED_TRACE(file.string());
        if (!std::filesystem::exists(file)) {
            ADD_FAILURE() << "no golden screen for the pause \"" << step.label
                          << "\" (scripts/update-golden.sh writes it)";
            continue;
        }
        const std::string source = read_text(file);
        ImageSource golden;
        try {
            // A golden file that doesn't parse fails its own pause, and the loop goes on to the
            // others.
            golden = parse_image_source(source);
        } catch (const SourceError& error) {
            ADD_FAILURE() << error.what();
            continue;
        }
        const std::string report = differing_rows(source, golden.page, screens[i]);
        EXPECT_TRUE(report.empty())
            << "the screen at the pause \"" << step.label
            << "\" differs from its golden screen on these rows "
               "(scripts/update-golden.sh rewrites the golden screens when the "
               "change is meant):\n"
            << report;
    }
}

TEST(GoldenScreens, EveryGoldenFileIsAPauseOfTheGuidedPath) {
    // The tone track lies in the same folder, so it is expected beside the screens.
    std::set<std::string> expected{kTonesFile.string()};
    for (const KeyWait* step : kGuidedPath)
        EXPECT_TRUE(expected.insert(golden_file(*step).string()).second)
            << "two pauses share the label " << step->label;
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(kGoldenFolder))
        found.insert(entry.path().filename().string());
    // Comparing whole sets catches both a pause without a file and a file left over from a pause
    // that no longer exists.
    EXPECT_EQ(found, expected);
}

// Every tone of the guided path, in order, at its time, frequency and length.
TEST(GoldenTones, TheGuidedPathSoundsTheGoldenTrack) {
    const std::string golden = read_text(kGoldenFolder / kTonesFile);
    const std::string sounded = tones_table(guided_run().tones);
    if (golden == sounded) return;
    std::istringstream golden_lines(golden);
    std::istringstream sounded_lines(sounded);
    std::string expected;
    std::string actual;
    // No end condition is needed: each round either reports the first difference, finds an end, or
    // moves on one line.
    for (int line = 1;; ++line) {
        // Both tracks are read in every round, even when one has ended, so that the line number
        // holds for both.
        const bool more_golden = static_cast<bool>(std::getline(golden_lines, expected));
        const bool more_sounded = static_cast<bool>(std::getline(sounded_lines, actual));
        // The marker stands in for a missing line. With 3 golden tones and 4 sounded, round 4
        // compares "(the end)" with the extra tone and reports it; if both end together, the
        // markers match and the test passes.
        if (!more_golden) expected = "(the end)";
        if (!more_sounded) actual = "(the end)";
        if (expected != actual) {
            ADD_FAILURE() << "tone " << line << " of the guided path differs from the golden track "
                          << "(scripts/update-golden.sh rewrites it when the change is meant):\n"
                          << "  golden  " << expected << "\n  sounded " << actual;
            return;
        }
        if (!more_golden || !more_sounded) return;
    }
}

// A screen one cell away from its golden one names that row alone, glyph or colour.
TEST(GoldenScreens, ADifferenceNamesItsRowsOnly) {
    const KeyWait& step = *kGuidedPath.front();
    const std::string source = read_text(kGoldenFolder / golden_file(step));
    const ScreenPage golden = parse_image_source(source).page;
    EXPECT_EQ(differing_rows(source, golden, golden), "");

    ScreenPage glyph = golden;
    // Flipping one bit guarantees a different character, whatever the golden screen has there.
    glyph[cell_offset(12, 41)] ^= 1;
    const std::string glyph_report = differing_rows(source, golden, glyph);
    // rfind with position 0 tests only the start of the report, so row 12 must be the first row
    // named.
    EXPECT_EQ(glyph_report.rfind("row 12\n", 0), 0u) << glyph_report;
    // Three line ends are the heading, the golden row and the screen row; a second row or a colour
    // part would add more.
    EXPECT_EQ(std::count(glyph_report.begin(), glyph_report.end(), '\n'), 3) << glyph_report;

    ScreenPage colour = golden;
    // The last cell of the page, with + 1 for its attribute byte. 0x80 is the blink bit, so
    // exactly one of the two versions of this cell blinks and " blink" shows up in a legend either
    // way.
    colour[cell_offset(25, 80) + 1] ^= 0x80;
    const std::string colour_report = differing_rows(source, golden, colour);
    EXPECT_EQ(colour_report.rfind("row 25\n", 0), 0u) << colour_report;
    EXPECT_NE(colour_report.find(" blink"), std::string::npos) << colour_report;
    EXPECT_EQ(std::count(colour_report.begin(), colour_report.end(), '\n'), 3) << colour_report;
}

}  // namespace
}  // namespace orva::golden
