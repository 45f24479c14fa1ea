/*
 * Holds the descriptions file to the tour it describes and pins how the parser and the folder
 * lookup take good and bad input. The helpers reduce a description or a screen to lower-case
 * words, so that two tests can measure the text and compare it with what its wait shows. Screen
 * words come from a golden file where there is one, otherwise from a headless run of the tour fed
 * with scripted keys. The later tests leave the shipped file alone and use inline text or scratch
 * folders, comparing error messages in full.
 */
#include "tour/pause_descriptions.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/clock_text.hpp"
#include "console/console.hpp"
#include "console/portable_files.hpp"
#include "console/regular_file.hpp"
#include "platform/headless/headless_platform.hpp"
#include "tests/scratch_folder.hpp"
#include "tour/guided_path.hpp"
#include "tour/program_variables.hpp"
#include "tour/tour.hpp"
#include "tour/tour_waits.hpp"

namespace orva {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps carriage returns and line feeds as they are stored, which the byte checks rely
// on. A file that can't be opened throws, since two unreadable files returned as empty would
// compare equal.
std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream closes on return, so the bytes are flushed before a test reads the folder.
void write_bytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

const FileFolders kDemoFolder{{ORVA_DEMO_DIR}, ORVA_DEMO_DIR};

// What a listener hears and a reader sees: characters, not the bytes of their UTF-8.
std::size_t characters(std::string_view text) {
    // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx). The degree sign C2 B0
    // counts once: C2 & C0 is C0, B0 & C0 is 80.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Sentence ends: a full stop, question or exclamation mark before a blank or the end. (A decimal
// point such as that of 28050.3 has a digit behind it.)
std::size_t sentences(std::string_view text) {
    // Of several marks in a row only the last has a blank or the end behind it, so "Wait... Now
    // press F1." counts two. An abbreviation's full stop before a blank counts as an end too.
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((text[i] == '.' || text[i] == '?' || text[i] == '!') &&
            (i + 1 == text.size() || text[i + 1] == ' '))
            ++count;
    return count;
}

// The words of a text in lower case: its runs of ASCII letters and digits.
std::vector<std::string> words_of(std::string_view text) {
    // Punctuation splits words and is dropped: "F4=CQ 28050.3" gives f4, cq, 28050, 3.
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // beyond ASCII may have. The 0x80 bound keeps the result to ASCII whatever the locale
        // calls a letter.
        if (std::isalnum(static_cast<unsigned char>(c)) != 0 &&
            static_cast<unsigned char>(c) < 0x80) {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    // A word that runs to the end of the text has no separator behind it to push it.
    if (!word.empty()) words.push_back(word);
    return words;
}

// The keys that lead to each wait off the guided path, ending with a key taken there.
std::string keys_to_off_path_wait(std::string_view label) {
    // A wait with neither a golden screen nor keys here throws, so its description is not held to
    // some other wait's screen.
    if (label != waits::kMufChartFromTable.label)
        throw std::runtime_error("no keys known to " + std::string(label));
    std::string keys;
    // With guided_step giving n, this joins the path keys at indices 0 to n - 2: for 4, those at
    // 0, 1 and 2. M then takes the place of the next path key and leaves the path.
    for (std::size_t i = 0; i + 1 < guided_step("wwv_table"); ++i)
        keys += std::string(kGuidedPath[i]->path_key) + ",";
    return keys + "M,ESC";
}

// The words of the screen at a wait, row after row: its golden screen on the path, else the
// screen the tour shows there with the real images.
std::vector<std::string> screen_words(std::string_view label) {
    const fs::path golden =
        fs::path(ORVA_SOURCE_DIR) / "tests/golden" / (std::string(label) + ".txt");
    // No golden file means a wait off the path, so the tour is played up to it from a fixed start
    // time.
    if (!fs::exists(golden)) {
        Micros start = 0;
        EXPECT_TRUE(parse_utc_text("1991-10-01 14:30:00", start));
        HeadlessPlatform platform(start, parse_key_script(keys_to_off_path_wait(label)));
        Console console(platform, fs::path(ORVA_DEMO_DIR));
        ProgramVariables vars;
        // The script stops at the wanted wait, so running out of keys is the expected end of this
        // run.
        try {
            run_tour(console, vars);
        } catch (const KeysExhausted&) {
        }
        // The last key screen is the one at which the final ESC was taken, the wait asked for.
        const auto& page = platform.key_screens().back();
        std::string rows;
        // A cell is a character byte followed by its attribute byte, so steps of two read
        // characters only.
        for (std::size_t cell = 0; cell < page.size(); cell += 2) {
            const auto code = page[cell];
            // Codes outside 0x20 to 0x7F, such as box-drawing characters, turn into blanks and so
            // separate words.
            rows += code < 0x80 && code >= 0x20 ? static_cast<char>(code) : ' ';
            // Ends a row after its 80th cell (index 79: 79 + 1 = 80), so that a word in the last
            // column does not join one in the first column of the next row.
            if ((cell / 2 + 1) % 80 == 0) rows += '\n';
        }
        return words_of(rows);
    }
    const std::string source = read_bytes(golden);
    const std::size_t glyphs = source.find("\nglyphs\n");
    const std::size_t colours = source.find("\ncolours\n");
    if (glyphs == std::string::npos || colours == std::string::npos)
        throw std::runtime_error("no glyphs in the golden screen of " + std::string(label));
    // The marker "\nglyphs\n" is 8 bytes long. Found at 20, with the colours marker at 100, it
    // gives 72 bytes from 28 on. The glyphs must stand before the colours.
    return words_of(std::string_view(source).substr(glyphs + 8, colours - glyphs - 8));
}

// The most words in a row that `a` and `b` share.
std::size_t longest_shared_run(const std::vector<std::string>& a,
                               const std::vector<std::string>& b) {
    // Tries every pair of starting places and counts equal words from there. "the muf chart" and
    // "a muf chart here" give 2; an empty list gives 0.
    std::size_t longest = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j) {
            std::size_t run = 0;
            while (i + run < a.size() && j + run < b.size() && a[i + run] == b[j + run]) ++run;
            longest = std::max(longest, run);
        }
    return longest;
}

// Compares ordered lists, so a label that is missing, extra, doubled or out of place fails. A new
// wait needs its line in the file at the same position as in kEveryWait.
TEST(PauseDescriptions, TheDemoFolderDescribesEveryWaitOfTheTourOnceInItsOrder) {
    // Every wait, on the path or off it, and no label that is no wait's.
    const PauseDescriptions descriptions = read_pause_descriptions(kDemoFolder);
    std::vector<std::string> wait_labels, file_labels;
    for (const KeyWait* wait : waits::kEveryWait) wait_labels.emplace_back(wait->label);
    for (const PauseDescription& description : descriptions.all())
        file_labels.push_back(description.label);
    EXPECT_EQ(file_labels, wait_labels);
    for (const KeyWait* step : kGuidedPath)
        EXPECT_TRUE(descriptions.find(step->label).has_value()) << step->label;
    EXPECT_TRUE(descriptions.find(waits::kMufChartFromTable.label).has_value());
    // The build's copy is the one in the source tree.
    EXPECT_EQ(read_bytes(fs::path(ORVA_DEMO_DIR) / kPauseDescriptionsFile),
              read_bytes(fs::path(ORVA_SOURCE_DIR) / "assets" / kPauseDescriptionsFile));
}

TEST(PauseDescriptions, EachIsOneToThreeSentencesOfPlainTextUnder300Characters) {
    // The file itself, byte by byte: one tab a line between label and text, no other control.
    const std::string file =
        read_bytes(fs::path(ORVA_SOURCE_DIR) / "assets" / kPauseDescriptionsFile);
    // Stops the test here, because back() on an empty string is undefined.
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.back(), '\n');
    std::size_t line_start = 0;
    while (line_start < file.size()) {
        const std::size_t line_end = file.find('\n', line_start);
        const std::string_view line =
            std::string_view(file).substr(line_start, line_end - line_start);
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 1) << line;
        // Without the cast, UTF-8 bytes could be negative and pass for controls below 0x20. A
        // carriage return is refused here as well.
        EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return (byte < 0x20 && c != '\t') || byte == 0x7F;
        })) << line;
        line_start = line_end + 1;
    }

    std::set<std::string> texts;
    const PauseDescriptions descriptions = read_pause_descriptions(kDemoFolder);
    for (const PauseDescription& description : descriptions.all()) {
        SCOPED_TRACE(description.label);
        const std::string& text = description.text;
        EXPECT_LT(characters(text), 300u) << text;
        EXPECT_GE(sentences(text), 1u) << text;
        EXPECT_LE(sentences(text), 3u) << text;
        EXPECT_NE(text.front(), ' ');
        EXPECT_TRUE(text.back() == '.' || text.back() == '!' || text.back() == '?') << text;
        // insert reports false in second when the same text is already in the set.
        EXPECT_TRUE(texts.insert(text).second) << "said of another pause too: " << text;
    }
}

// The screen's own texts reach the viewer anyway (a screen reader hears the rows that changed):
// a description explains them instead of saying them again.
TEST(PauseDescriptions, NoneRepeatsFiveWordsOfItsScreenInARow) {
    const PauseDescriptions descriptions = read_pause_descriptions(kDemoFolder);
    for (const PauseDescription& description : descriptions.all()) {
        const std::vector<std::string> screen = screen_words(description.label);
        // Guards against an empty pass: a screen that yielded no words would share nothing with
        // any description.
        EXPECT_GT(screen.size(), 5u) << description.label << ": no screen to hold it to";
        const auto shared = longest_shared_run(words_of(description.text), screen);
        // Four shared words in a row pass, five fail. Letter case and punctuation make no
        // difference, since both sides went through words_of.
        EXPECT_LT(shared, 5u) << description.label << ": " << description.text;
    }
}

TEST(PauseDescriptions, AMalformedLineIsNamedByItsNumberAndWhatIsWrong) {
    struct Case {
        std::string text, message;
    };
    const std::string good = "title\tThe title.\n";
    // The bytes C2 9B are well-formed UTF-8 for a C1 control, so that case tests the control rule
    // and not the encoding. Its literal is split because the C and 1 after it would be read as
    // more hex digits of the escape.
    for (const Case& c : std::vector<Case>{
             {good + "notice", "d.tsv line 2: no tab between the label and the description"},
             {good + "\n", "d.tsv line 2: an empty line"},
             {good + "\tA pause.\n", "d.tsv line 2: no label before the tab"},
             {good + "a pause\tA pause.\n",
              "d.tsv line 2: the label \"a pause\" holds a blank or a character outside ASCII"},
             {good + "caf\xc3\xa9\tA pause.\n",
              "d.tsv line 2: the label \"caf\xc3\xa9\" holds a blank or a character outside ASCII"},
             {good + "notice\t\n", "d.tsv line 2: the description of notice is empty"},
             {good + "notice\t   \n", "d.tsv line 2: the description of notice is empty"},
             {good + "notice\tOne.\tTwo.\n",
              "d.tsv line 2: the description of notice holds a second tab"},
             {good + "notice\tA \x1b[2Jclear screen.\n",
              "d.tsv line 2: the description of notice holds a control character or a byte that "
              "is not UTF-8"},
             {good + "notice\tA \xc2\x9b"
                     "C1 control.\n",
              "d.tsv line 2: the description of notice holds a control character or a byte that "
              "is not UTF-8"},
             {good + "notice\tLatin-1 caf\xe9.\n",
              "d.tsv line 2: the description of notice holds a control character or a byte that "
              "is not UTF-8"},
             {good + "notice\tWritten on DOS.\r\n",
              "d.tsv line 2: ends in a carriage return; lines end in a line feed alone"},
             {good + "notice\tA pause.\ntitle\tAgain.\n",
              "d.tsv line 3: a second description of title (the first is on line 1)"},
             {"", "d.tsv: no descriptions"},
         }) {
        SCOPED_TRACE(c.message);
        try {
            PauseDescriptions::parse(c.text, "d.tsv");
            // Reached only if the parser accepted the text, as a refusal jumps to the handler.
            ADD_FAILURE() << "taken: " << c.text;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
    // The file's name is shown with its control characters escaped.
    try {
        PauseDescriptions::parse("notice", "odd\x1b]0;name.tsv");
        ADD_FAILURE() << "taken";
    } catch (const std::runtime_error& error) {
        // The std::string is needed here: two plain C strings would be compared by address, not by
        // content.
        EXPECT_EQ(std::string(error.what()),
                  "odd\\e]0;name.tsv line 1: no tab between the label and the description");
    }
}

TEST(PauseDescriptions, AnyLabelIsTakenAndFoundAsWritten) {
    // A wait off the guided path, text in UTF-8 beyond ASCII, and no line feed after the last line.
    const PauseDescriptions descriptions = PauseDescriptions::parse(
        "title\tThe title screen.\nbranch.wwv-2\tThe WWV table, 208 \xc2\xb0 \xe2\x95\x94.\n"
        "muf_chart\tThe MUF chart.",
        "d.tsv");
    // Must stop the test on a mismatch, as all()[1] is indexed below.
    ASSERT_EQ(descriptions.all().size(), 3u);
    EXPECT_EQ(descriptions.find("title"), "The title screen.");
    EXPECT_EQ(descriptions.find("branch.wwv-2"), "The WWV table, 208 \xc2\xb0 \xe2\x95\x94.");
    EXPECT_EQ(descriptions.find("muf_chart"), "The MUF chart.");
    EXPECT_EQ(descriptions.all()[1].label, "branch.wwv-2");
    // Lookup is exact: a different case, an empty label or a trailing blank finds nothing.
    for (const std::string_view missing : {"Title", "notice", "", "title "})
        EXPECT_FALSE(descriptions.find(missing).has_value()) << missing;
}

TEST(PauseDescriptions, TheFileIsTheFirstOfTheFoldersInAnyLetterCase) {
    const testing::ScratchFolder empty("empty"), holder("holder"), odd("odd");
    write_bytes(holder / "Descriptions.TSV", "title\tFound in the second folder.\n");

    // The first folder has no such file, so the search must go on to the second and match the name
    // there despite its capitals.
    const auto found =
        read_pause_descriptions(FileFolders{{empty.path(), holder.path()}, empty.path()});
    EXPECT_EQ(found.find("title"), "Found in the second folder.");

    const FileFolders nowhere{{empty.path()}, empty.path()};
    try {
        read_pause_descriptions(nowhere);
        ADD_FAILURE() << "found in an empty folder";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), file_not_found_text(nowhere, kPauseDescriptionsFile));
    }

    // A folder in its place is refused, not passed over for the file further on.
    fs::create_directory(odd / "descriptions.tsv");
    // The holder folder still has a readable file, so passing over the directory would succeed and
    // reach the failure below.
    try {
        read_pause_descriptions(FileFolders{{odd.path(), holder.path()}, odd.path()});
        ADD_FAILURE() << "read through a folder";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), path_text(odd / "descriptions.tsv") + ": " +
                                    describe_problem(FileProblem::kNotRegular, 0));
    }
}

}  // namespace
}  // namespace orva
