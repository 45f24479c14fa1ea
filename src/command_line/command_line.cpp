#include "command_line/command_line.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string_view>
#include <utility>

#include "command_line/viewer_language.hpp"
#include "console/portable_files.hpp"
#include "console/printable_text.hpp"
#include "console/text_columns.hpp"

#ifndef ORVA_VERSION
#define ORVA_VERSION "unknown"
#endif

namespace orva {
namespace {

constexpr std::size_t kHelpWidth = 80;

// Text wrapped to lines of `width` columns at its blanks, and in text without blanks next to its
// wide characters.
std::string wrapped(std::string_view text, std::size_t width) {
    std::string out;
    std::size_t line = 0;
    while (!text.empty()) {
        const auto blank = text.find(' ');
        std::string_view word = text.substr(0, blank);
        text = blank == std::string_view::npos ? std::string_view{} : text.substr(blank + 1);
        for (;;) {
            const std::size_t columns = text_columns(word);
            const std::size_t gap = line > 0 ? 1 : 0;
            if (line + gap + columns <= width) {
                if (gap) out += ' ';
                out += word;
                line += gap + columns;
                break;
            }
            // A word with wide characters fills the line and goes on on the next.
            const std::size_t room = width > line + gap ? width - line - gap : 0;
            const std::size_t fits = line_break_within(word, room);
            if (fits > 0 && fits < word.size()) {
                if (gap) out += ' ';
                out += word.substr(0, fits);
                word.remove_prefix(fits);
            } else if (line == 0) {
                // A word wider than a line that cannot be broken stands alone.
                out += word;
                line = columns;
                break;
            }
            out += '\n';
            line = 0;
        }
    }
    return out;
}

// The help text: the usage lines first, then the description, the options and the footer, in
// the words of the catalogue the program was started with.
class HelpFormatter : public CLI::Formatter {
  public:
    HelpFormatter(std::string synopsis, const MessageCatalogue& words)
        : synopsis_(std::move(synopsis)), words_(words) {
        label("Positionals", std::string(words.tr("Positionals")));
        label("REQUIRED", std::string(words.tr("REQUIRED")));
    }

    const MessageCatalogue& words() const { return words_; }

    std::string make_usage(const CLI::App*, std::string) const override {
        std::string usage;
        std::string_view rest = synopsis_;
        std::string first_label(words_.tr("Usage: "));
        std::string other_label(text_columns(first_label), ' ');
        // A label wider than the English one that would push a usage line past the help's width
        // stands on a line of its own, the usages indented as the English ones are.
        std::size_t widest = 0;
        for (std::string_view lines = synopsis_; !lines.empty();) {
            const auto end = lines.find('\n');
            widest = std::max(widest, text_columns(lines.substr(0, end)));
            lines = end == std::string_view::npos ? std::string_view{} : lines.substr(end + 1);
        }
        if (text_columns(first_label) + widest > kHelpWidth) {
            while (!first_label.empty() && first_label.back() == ' ') first_label.pop_back();
            usage = first_label + "\n";
            first_label = other_label = std::string(std::string_view("Usage: ").size(), ' ');
        }
        std::string_view label = first_label;
        while (!rest.empty()) {
            const auto end = rest.find('\n');
            usage += std::string(label) + std::string(rest.substr(0, end)) + "\n";
            label = other_label;
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        }
        return usage;
    }

    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override {
        if (mode == CLI::AppFormatMode::Sub) return make_expanded(app);
        std::string description = make_description(app);
        if (!description.empty()) description = "\n" + description;
        return make_usage(app, name) + description + make_positionals(app) +
               make_groups(app, mode) + make_subcommands(app, mode) + "\n" + make_footer(app);
    }

    // The groups' names in the viewer's words: CLI11's own group of options, and the
    // subcommands'.
    static constexpr std::string_view kGroupNames[] = {to_translate("Options"),
                                                       to_translate("Subcommands")};
    std::string make_group(std::string group, bool is_positional,
                           std::vector<const CLI::Option*> opts) const override {
        return CLI::Formatter::make_group(std::string(words_.tr(group)), is_positional,
                                          std::move(opts));
    }

    // A constraint between options is said in the option's own words, not as CLI11's "Needs:".
    std::string make_option_opts(const CLI::Option* option) const override {
        std::string opts = CLI::Formatter::make_option_opts(option);
        const auto needs = opts.find(" " + get_label("Needs") + ":");
        if (needs == std::string::npos) return opts;
        const auto excludes = opts.find(" " + get_label("Excludes") + ":", needs);
        return opts.erase(needs,
                          excludes == std::string::npos ? std::string::npos : excludes - needs);
    }

    // Descriptions wrapped to fit 80 columns beside the options' column.
    std::string make_option_desc(const CLI::Option* option) const override {
        std::string description = option->get_description();
        for (const CLI::Option* needed : option->get_needs())
            if (description.find(needed->get_name()) == std::string::npos)
                description += words_.format(" (only with %s)", {needed->get_name()});
        return wrapped(description, kHelpWidth - get_column_width());
    }

  private:
    std::string synopsis_;
    const MessageCatalogue& words_;
};

// A flag given a value ("--help=1", "--mute=yes"): CLI11 would take it.
std::optional<std::string> flag_with_value(const CLI::App& app, int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") break;
        const auto equals = argument.find('=');
        if (!argument.starts_with("--") || equals == std::string_view::npos) continue;
        const std::string name(argument.substr(0, equals));
        for (const CLI::Option* option : app.get_options())
            if (option->get_expected_max() == 0 && option->check_lname(name.substr(2)))
                return words_of(app).format("%s takes no value", {name});
    }
    return std::nullopt;
}

// An option whose value may be left out, given an empty one ("--auto ''", "--auto="): CLI11 takes
// both as the option given alone, which would be its default. Refused with the option's own check,
// so that the message is the one a wrong value gets.
std::optional<std::string> empty_optional_value(CLI::App& app, int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") break;
        if (!argument.starts_with("--")) continue;
        const auto equals = argument.find('=');
        const bool empty = equals == std::string_view::npos ? i + 1 < argc && *argv[i + 1] == '\0'
                                                            : equals + 1 == argument.size();
        if (!empty) continue;
        const std::string name(argument.substr(
            2, equals == std::string_view::npos ? std::string_view::npos : equals - 2));
        for (CLI::Option* option : app.get_options()) {
            if (option->get_expected_min() != 0 || option->get_expected_max() == 0 ||
                !option->check_lname(name))
                continue;
            std::string problem;
            try {
                std::string empty_value;
                problem = (*option->get_validator())(empty_value);
            } catch (const CLI::OptionNotFound&) {
                // Without a check of its own the option still takes no empty value.
            }
            if (problem.empty())
                problem = std::string(words_of(app).tr("takes a value or none, not \"\""));
            return "--" + name + ": " + problem;
        }
    }
    return std::nullopt;
}

const CLI::App& top_level(const CLI::App& app) {
    const CLI::App* top = &app;
    while (top->get_parent() != nullptr) top = top->get_parent();
    return *top;
}

// CLI11's wording for the usual mistakes, said the way the programs have always said them (the
// texts matched are CLI11 2.1's; tests/command_line_test.sh notices when they change).
std::string describe(const CLI::ParseError& error, const CLI::App& app) {
    const std::string text = error.what();
    // A word not understood is the first thing to name, even when something required is missing.
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr ||
        dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
        const auto extras = app.remaining(true);
        if (!extras.empty())
            return words_of(app).format("unknown argument \"%s\"", {extras.front()});
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        const auto colon = text.find(": ");
        if (colon != std::string::npos) {
            const std::string name = text.substr(0, colon);
            const std::string_view what = std::string_view(text).substr(colon + 2);
            if (what.starts_with("At Most 1 required"))
                return words_of(app).format("%s given twice", {name});
            if (what.ends_with(" missing")) return words_of(app).format("%s needs a value", {name});
        }
    }
    return text;
}

}  // namespace

const MessageCatalogue& words_of(const CLI::App& app) {
    const auto formatter =
        std::dynamic_pointer_cast<const HelpFormatter>(top_level(app).get_formatter());
    return formatter ? formatter->words() : english_catalogue();
}

std::string help_paragraph(const CLI::App& app, std::string_view english) {
    const MessageCatalogue& words = words_of(app);
    const std::string_view text = words.tr(english);
    // English is wrapped by hand; a translation is wrapped here, so that no catalogue need count
    // columns.
    if (text == english) return std::string(english);
    std::string paragraph;
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto end = rest.find("\n\n");
        std::string joined(rest.substr(0, end));
        for (char& c : joined)
            if (c == '\n') c = ' ';
        if (!paragraph.empty()) paragraph += "\n\n";
        paragraph += wrapped(joined, kHelpWidth);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 2);
    }
    return paragraph;
}

void set_synopsis(CLI::App& app, const std::string& synopsis) {
    auto formatter = std::make_shared<HelpFormatter>(synopsis, words_of(app));
    formatter->column_width(24);
    app.formatter(std::move(formatter));
}

void set_up_command_line(CLI::App& app, const std::string& synopsis) {
    set_synopsis(app, synopsis);
    // The options are the same on every system: on Windows too, "/work" is a folder, not an
    // option written /work.
    app.allow_windows_style_options(false);
    const MessageCatalogue& words = words_of(app);
    app.set_help_flag("-h,--help", std::string(words.tr("Print this help message and exit")));
    app.set_version_flag("--version", top_level(app).get_name() + " " + ORVA_VERSION,
                         std::string(words.tr("Print the version and exit")));
    // Read before the rest (lang_option_in), so that the help is in it too; taken here so that
    // the parse accepts it. A language without a catalogue is English, said nowhere.
    app.add_option_function<std::string>(
           "--lang", [](const std::string&) {},
           std::string(words.tr("The language of the viewer's words: de, en, es, fr, it or ja "
                                "(default: from LANGUAGE, LC_ALL, LC_MESSAGES or LANG)")))
        ->type_name("CODE");
}

std::optional<int> parse_command_line(CLI::App& app, int argc, const char* const* argv) {
    if (const auto problem = flag_with_value(app, argc, argv)) return usage_error(app, *problem);
    if (const auto problem = empty_optional_value(app, argc, argv))
        return usage_error(app, *problem);
    try {
        app.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        std::cout << app.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::CallForVersion&) {
        std::cout << app.version() << "\n";
        return 0;
    } catch (const CLI::ParseError& error) {
        return usage_error(app, describe(error, app));
    }
}

CLI::Validator seconds_between(double least, double most, const MessageCatalogue& words) {
    const auto number = [](double value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    };
    return CLI::Validator(
        [least, most, &words, number](const std::string& text) -> std::string {
            char* end = nullptr;
            const double seconds = std::strtod(text.c_str(), &end);
            const bool decimal = text.find_first_not_of("0123456789.+-eE") == std::string::npos;
            return decimal && end != text.c_str() && *end == '\0' && std::isfinite(seconds) &&
                           seconds >= least && seconds <= most
                       ? ""
                       : words.format("takes %s to %s seconds, not \"%s\"",
                                      {number(least), number(most), text});
        },
        "");
}

int usage_error(const CLI::App& app, const std::string& message) {
    std::cerr << top_level(app).get_name() << ": " << printable_text(message)
              << words_of(app).tr(" (see --help)") << "\n";
    return kUsageErrorStatus;
}

int run_program(int argc, const char* const* argv, const std::string& name,
                const std::function<void(CLI::App&)>& add_options,
                const std::function<int(CLI::App&)>& run) {
    use_binary_standard_streams();
    // The viewer's language is known before anything is said, the help included.
    const MessageCatalogue words =
        catalogue_for(languages_asked_for(lang_option_in(argc, argv), process_environment));
    CLI::App app{"", name};
    app.formatter(std::make_shared<HelpFormatter>("", words));
    add_options(app);
    if (const auto stop = parse_command_line(app, argc, argv)) return *stop;
    try {
        return run(app);
    } catch (const UsageError& error) {
        return usage_error(app, error.what());
    } catch (const std::exception& failure) {
        std::cerr << name << ": " << printable_text(failure.what()) << "\n";
        return kFailureStatus;
    }
}

CLI::Option* add_aspect_option(CLI::App& app, PixelShape& shape, const std::string& what) {
    return app
        .add_option_function<std::string>(
            "--aspect",
            [&shape](const std::string& name) {
                shape = name == "4:3" ? PixelShape::kMonitor : PixelShape::kExact;
            },
            what)
        ->check(CLI::IsMember({"exact", "4:3"}).description(""))
        ->type_name("SHAPE");
}

}  // namespace orva
