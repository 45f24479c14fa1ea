/*
 * Gives a CLI11 app the programs' own help layout and error wording, and turns the way a parse
 * ends into a result. The synopsis is stored in a formatter that CLI11 calls when help is asked
 * for. parse_command_line returns nothing when the program should go on, 0 after printing help or
 * the version on standard output, and the usage error status after one line on standard error.
 */
#include "command_line.hpp"

#include <iostream>
#include <memory>
#include <string_view>
#include <utility>

#include "console/printable_text.hpp"

#ifndef ORVA_VERSION
#define ORVA_VERSION "unknown"
#endif

namespace orva {
namespace {

// The help text: the usage lines first, then the description, the options and the footer.
class HelpFormatter : public CLI::Formatter {
  public:
    explicit HelpFormatter(std::string synopsis) : synopsis_(std::move(synopsis)) {}

    // Both parameters go unused: the text comes from the synopsis alone. "a\nb" gives "Usage: a"
    // and then "b" indented by seven spaces, and an empty synopsis gives an empty string without
    // the label.
    std::string make_usage(const CLI::App*, std::string) const override {
        std::string usage;
        std::string_view rest = synopsis_;
        std::string_view label = "Usage: ";
        while (!rest.empty()) {
            const auto end = rest.find('\n');
            usage += std::string(label) + std::string(rest.substr(0, end)) + "\n";
            label = "       ";
            // The last line has no newline, so npos is tested first: npos + 1 wraps to 0 and the
            // loop would not end.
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

  private:
    std::string synopsis_;
};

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
        // With only "--frob" given and a subcommand required, this names "--frob" rather than the
        // missing subcommand. Passing true also collects the words left over in subcommands.
        const auto extras = app.remaining(true);
        if (!extras.empty()) return "unknown argument \"" + extras.front() + "\"";
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        // CLI11 puts the option's name before the colon: "--font: 1 required TEXT missing" becomes
        // "--font needs a value".
        const auto colon = text.find(": ");
        if (colon != std::string::npos) {
            const std::string name = text.substr(0, colon);
            const std::string_view what = std::string_view(text).substr(colon + 2);
            if (what.starts_with("At Most 1 required")) return name + " given twice";
            if (what.ends_with(" missing")) return name + " needs a value";
        }
    }
    return text;
}

}  // namespace

// CLI11 hands the parent's formatter to a subcommand when it is added, so a subcommand without its
// own synopsis shows its parent's usage lines.
void set_synopsis(CLI::App& app, const std::string& synopsis) {
    auto formatter = std::make_shared<HelpFormatter>(synopsis);
    formatter->column_width(24);
    app.formatter(std::move(formatter));
}

void set_up_command_line(CLI::App& app, const std::string& synopsis) {
    set_synopsis(app, synopsis);
    app.set_version_flag("--version", top_level(app).get_name() + " " + ORVA_VERSION,
                         "Print the version and exit");
}

std::optional<int> parse_command_line(CLI::App& app, int argc, const char* const* argv) {
    try {
        // CLI11 reports help and version requests as exceptions derived from ParseError, so their
        // handlers must stand before the general one.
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

int usage_error(const CLI::App& app, const std::string& message) {
    std::cerr << top_level(app).get_name() << ": " << printable_text(message) << " (see --help)\n";
    return kUsageErrorStatus;
}

CLI::Option* add_aspect_option(CLI::App& app, PixelShape& shape, const std::string& what) {
    return app
        .add_option_function<std::string>(
            "--aspect",
            [&shape](const std::string& name) {
                // The callback runs only when the option is given, after the check, so the other
                // name here is "exact". `shape` is held by reference and must outlive the parse.
                shape = name == "4:3" ? PixelShape::kMonitor : PixelShape::kExact;
            },
            what)
        ->check(CLI::IsMember({"exact", "4:3"}))
        ->type_name("SHAPE");
}

}  // namespace orva
