// Opens the WWV report window over the cluster screen on the headless platform, for a look at
// it and its MUF chart without touring there: each screen at a key is written as a screen image.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "command_line/command_line.hpp"
#include "console/clock_text.hpp"
#include "console/console.hpp"
#include "console/errors.hpp"
#include "console/printable_text.hpp"
#include "data_folders/data_folders.hpp"
#include "platform/headless/headless_output.hpp"
#include "platform/headless/headless_platform.hpp"
#include "propagation/wwv_report.hpp"
#include "tour/program_variables.hpp"
#include "tour/tour_waits.hpp"
#include "tour/wwv_samples.hpp"

namespace {

// The brackets nest because the positional arguments are told apart by their order alone: a
// LATITUDE needs KEYS and TIME before it.
constexpr const char* kSynopsis =
    "orvademo-wwv [--dir DIR] [--lang CODE]\n"
    "             OUTDIR [KEYS [TIME [LATITUDE [LONGITUDE]]]]";
constexpr std::string_view kDescription = orva::to_translate(
    "Opens the WWV report window over the cluster screen without a terminal and\n"
    "writes the screen at each key taken (NNNN.bsv), the final screen and the tones\n"
    "to OUTDIR.");

// What the command line leaves out keeps the value given here; a latitude or longitude left unset
// leaves the WWV table's own text alone.
struct Options {
    std::filesystem::path out;
    std::string keys = "M,ESC";
    std::string clock = "1991-10-01 14:30:00";
    std::optional<std::string> latitude, longitude;
    std::optional<std::filesystem::path> data_directory;
};

// Ties each argument to a field of `options`, which parsing fills in later, so the object has to
// outlive the parsing. The help texts quote the defaults from the same fields, so this has to run
// before they change.
void add_options(CLI::App& app, Options& options) {
    const orva::MessageCatalogue& words = orva::words_of(app);
    const auto tr = [&words](std::string_view english) { return std::string(words.tr(english)); };
    orva::set_up_command_line(app, kSynopsis);
    app.description(orva::help_paragraph(app, kDescription));
    app.add_option("OUTDIR", options.out,
                   tr("Directory the screens are written to (made if missing)"))
        ->required()
        ->type_name("");
    app.add_option("KEYS", options.keys,
                   words.format("The keys to type (default %s)", {options.keys}))
        ->type_name("");
    app.add_option("TIME", options.clock,
                   words.format("Virtual clock's UTC start, YYYY-MM-DD HH:MM:SS (default %s)",
                                {options.clock}))
        ->type_name("");
    app.add_option("LATITUDE", options.latitude, tr("DX latitude as the window shows it"))
        ->type_name("");
    app.add_option("LONGITUDE", options.longitude, tr("DX longitude as the window shows it"))
        ->type_name("");
    // A path that is not an existing directory is refused while parsing; OUTDIR has no such check
    // because it may still have to be made.
    app.add_option("--dir", options.data_directory,
                   tr("Directory of the screen images (default: the current one when it holds the "
                      "images, else the installed ones)"))
        ->check(CLI::ExistingDirectory.description(""))
        ->type_name("DIR");
}

// Checks the clock and the keys before anything is built, so that a usage error leaves no output
// folder behind.
int run(CLI::App& app, const Options& options) {
    orva::Micros start = 0;
    if (!orva::parse_utc_text(options.clock, start))
        return orva::usage_error(
            app, std::string(orva::words_of(app).tr("the clock wants \"YYYY-MM-DD HH:MM:SS\"")));
    std::vector<orva::ScriptedKey> keys;
    try {
        keys = orva::parse_key_script(options.keys);
    } catch (const std::invalid_argument& error) {
        return orva::usage_error(app, std::string("KEYS: ") + error.what());
    }
    // Declared before the console, which works through it and so has to be destroyed first.
    orva::HeadlessPlatform platform(start, std::move(keys));
    orva::Console console(platform, orva::find_file_folders(options.data_directory));
    orva::ProgramVariables vars;
    orva::set_up_wwv_table(vars);
    // The given texts go in after the table's set-up, so that it cannot write over them.
    if (options.latitude) vars.wwv.dx_latitude_text = *options.latitude;
    if (options.longitude) vars.wwv.dx_longitude_text = *options.longitude;
    console.load_screen_image("CLUSTER.BSV");
    console.copy_page(0, 2);
    // Running out of keys does not fail the program: it is reported on stderr, the output is still
    // written and the exit status is 0.
    try {
        orva::show_wwv_report(console, vars.wwv, orva::waits::kWwvReportOfV);
    } catch (const orva::KeysExhausted&) {
        std::cerr << "orvademo-wwv: "
                  << orva::words_of(app).tr("the keys ran out while the window waited") << "\n";
    }
    // An empty text means that the folder is ready; any other goes up to run_program as an
    // exception.
    if (const std::string problem = orva::make_output_folder(options.out); !problem.empty())
        throw std::runtime_error(problem);
    orva::write_headless_output(options.out, platform, console.page(0));
    return 0;
}

}  // namespace

// Both callbacks share one `options`: the first ties it to the arguments, the second reads what
// parsing put there.
int main(int argc, char** argv) {
    Options options;
    return orva::run_program(
        argc, argv, "orvademo-wwv", [&](CLI::App& app) { add_options(app, options); },
        [&](CLI::App& app) { return run(app, options); });
}
