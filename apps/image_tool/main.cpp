// orvabsv: compiles the readable sources of the screen images into .BSV files, and shows any
// .BSV file on a terminal, as a PNG picture or as a source again.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/screen_image.hpp"
#include "image_source.hpp"
#include "png_render.hpp"
#include "terminal_text.hpp"
#include "unifont.hpp"

namespace {

// Status 1 means the work itself failed, status 2 that the command was written wrongly.
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

constexpr const char* kUsage =
    "usage: orvabsv compile SOURCE.txt OUTPUT.BSV\n"
    "       orvabsv show FILE.BSV [--colours 24|256|16]\n"
    "       orvabsv png FILE.BSV OUTPUT.png [--font UNIFONT.hex] [--scale 1..4]\n"
    "       orvabsv decompile FILE.BSV [SOURCE.txt]\n";

// A type of its own, so that main can tell a wrongly written command from failed work. It derives
// from std::exception through std::runtime_error, so main has to catch it before the general
// handler.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string read_text_file(const std::string& path) {
    // Binary mode keeps the bytes as they are in the file, line ends included, on Windows too.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open file");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw std::runtime_error(path + ": cannot read file");
    return text;
}

// Positional arguments and the value of each "--name VALUE" option allowed for the command.
struct Arguments {
    // Kept in the order given. The commands index into this list, so each calls expect_count
    // first.
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;

    // Gives nothing for an option left out, so that each command chooses its own default.
    std::optional<std::string> option(const std::string& name) const {
        const auto found = options.find(name);
        if (found == options.end()) return std::nullopt;
        return found->second;
    }
};

// Sorts the words in one pass: "a.BSV --scale 2 b.png" gives the positional words a.BSV and b.png,
// and "--scale" with the value "2". Options may therefore stand before, between or after the
// positional words.
Arguments split_arguments(const std::vector<std::string>& words,
                          const std::set<std::string>& allowed) {
    Arguments arguments;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Searching backwards from position 0 can match only at the start, so "a--b" is
        // positional, and so is a word with a single dash.
        if (word.rfind("--", 0) != 0) {
            arguments.positional.push_back(word);
            continue;
        }
        if (!allowed.contains(word)) throw UsageError("unknown option " + word);
        if (arguments.options.contains(word)) throw UsageError(word + " given twice");
        if (i + 1 >= words.size()) throw UsageError(word + " needs a value");
        // The increment also steps over the value, which would otherwise be taken as a positional
        // word on the next turn. The test above makes sure that there is one.
        arguments.options[word] = words[++i];
    }
    return arguments;
}

void expect_count(const Arguments& arguments, std::size_t low, std::size_t high) {
    const std::size_t count = arguments.positional.size();
    if (count < low || count > high) throw UsageError("wrong number of arguments");
}

void compile(const Arguments& arguments) {
    expect_count(arguments, 2, 2);
    const std::string& source_path = arguments.positional[0];
    orva::ImageSource source;
    try {
        source = orva::parse_image_source(read_text_file(source_path));
    } catch (const orva::SourceError& error) {
        // The parser is given only text and does not know the path, so it is added here. Errors
        // from reading name the path already and pass through.
        throw std::runtime_error(source_path + ": " + error.what());
    }
    // The output is not touched until the source has been read and parsed, so a mistake in the
    // source leaves an earlier output file as it was.
    const auto file = orva::encode_screen_image(source.page);
    orva::write_file_whole(
        arguments.positional[1],
        std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
}

void show(const Arguments& arguments) {
    expect_count(arguments, 1, 1);
    orva::ColourDepth depth = orva::ColourDepth::kTrueColour;
    if (const auto value_given = arguments.option("--colours")) {
        const std::string& value = *value_given;
        if (value == "256") {
            depth = orva::ColourDepth::k256;
        } else if (value == "16") {
            depth = orva::ColourDepth::k16;
        } else if (value != "24") {
            // "24" also reaches this test, and passes without an assignment because the depth
            // starts as true colour.
            throw UsageError("--colours takes 24, 256 or 16");
        }
    }
    std::cout << orva::terminal_text(orva::read_screen_image_file(arguments.positional[0]), depth)
              << std::flush;
}

void png(const Arguments& arguments) {
    expect_count(arguments, 2, 2);
    const auto page = orva::read_screen_image_file(arguments.positional[0]);
    int factor = 1;
    if (const auto scale = arguments.option("--scale")) {
        // The length is tested first, so that an empty value is not indexed. "3" gives '3' - '0' =
        // 3, while "0", "5" and "12" are refused.
        if (scale->size() != 1 || (*scale)[0] < '1' || (*scale)[0] > '4')
            throw UsageError("--scale takes 1, 2, 3 or 4");
        factor = (*scale)[0] - '0';
    }
    const auto font =
        orva::load_unifont_cp437(arguments.option("--font").value_or(orva::kDefaultUnifontPath));
    // A page is 640 x 400 pixels when drawn, so a factor of 2 writes a picture of 1280 x 800.
    orva::write_png(orva::scale_picture(orva::render_screen(page, font), factor),
                    arguments.positional[1]);
}

void decompile(const Arguments& arguments) {
    expect_count(arguments, 1, 2);
    const std::filesystem::path input = arguments.positional[0];
    // Only the last part of the path goes into the source: "pictures/TITLE.BSV" gives "TITLE.BSV".
    // It is checked before the image is read.
    const std::string name = input.filename().string();
    if (!orva::is_image_name(name))
        throw std::runtime_error(input.string() + ": file name cannot stand on an 'image' line");
    const std::string text = orva::write_image_source(name, orva::read_screen_image_file(input));
    if (arguments.positional.size() == 2) {
        orva::write_file_whole(arguments.positional[1], text);
    } else {
        std::cout << text << std::flush;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (!words.empty() && (words[0] == "--help" || words[0] == "help")) {
        std::cout << kUsage;
        return 0;
    }
    try {
        if (words.empty()) throw UsageError("no command given");
        const std::string& command = words[0];
        const std::vector<std::string> rest(words.begin() + 1, words.end());
        if (command == "compile") {
            // An empty set allows no options, so any word starting with "--" is refused.
            compile(split_arguments(rest, {}));
        } else if (command == "show") {
            show(split_arguments(rest, {"--colours"}));
        } else if (command == "png") {
            png(split_arguments(rest, {"--font", "--scale"}));
        } else if (command == "decompile") {
            decompile(split_arguments(rest, {}));
        } else {
            throw UsageError("unknown command " + command);
        }
    } catch (const UsageError& error) {
        std::cerr << "orvabsv: " << error.what() << " (orvabsv --help lists the commands)\n";
        return kUsageError;
    } catch (const std::exception& error) {
        std::cerr << "orvabsv: " << error.what() << "\n";
        return kFailed;
    }
    return 0;
}
