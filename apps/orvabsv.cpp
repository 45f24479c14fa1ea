// orvabsv: compiles the readable sources of the screen images into .BSV files, and shows any
// .BSV file on a terminal, as a PNG picture or as a source again.
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "command_line/command_line.hpp"
#include "console/portable_files.hpp"
#include "console/printable_text.hpp"
#include "console/regular_file.hpp"
#include "console/screen_image.hpp"
#include "render/image_source.hpp"
#include "render/png_render.hpp"
#include "render/terminal_text.hpp"
#include "render/unifont.hpp"

namespace {

// The lines carry no "Usage:" label, since the help formatter adds it to the first and indents the
// others to match. The spaces on the continuation line come on top of that indent.
constexpr const char* kSynopsis =
    "orvabsv compile SOURCE.txt OUTPUT.BSV\n"
    "orvabsv show FILE.BSV [--colours 24|256|16]\n"
    "orvabsv png FILE.BSV OUTPUT.png [--font UNIFONT.hex] [--scale 1..4]\n"
    "            [--aspect exact|4:3]\n"
    "orvabsv decompile FILE.BSV [SOURCE.txt]";

// Every command's arguments; each command reads its own.
struct Arguments {
    std::string input, output;
    std::string colours = "24";
    std::string font = orva::path_text(orva::default_unifont_path());
    int scale = 1;
    orva::PixelShape aspect = orva::PixelShape::kExact;
};

// The commands, each with the arguments it takes.
struct Commands {
    // The app owns these subcommands, so the pointers are good only while it lives.
    CLI::App *compile, *show, *png, *decompile;
};

// Declares the commands and ties their options to the fields of `arguments`. CLI11 keeps
// references to those fields and writes to them during the parse, so `arguments` must still exist
// then. The subcommands can share fields because a run carries out one command.
Commands add_commands(CLI::App& app, Arguments& arguments) {
    const orva::MessageCatalogue& words = orva::words_of(app);
    const auto tr = [&words](std::string_view english) { return std::string(words.tr(english)); };
    orva::set_up_command_line(app, kSynopsis);
    app.description(orva::help_paragraph(
        app, orva::to_translate(
                 "Compiles the readable sources of the screen images into .BSV files, and shows\n"
                 "any .BSV file (a screen image or a replay's snapshot) on the terminal, as a PNG\n"
                 "picture or as a source again.")));
    // One command has to be given: without it the parse fails, and no command function is reached.
    app.require_subcommand(1);
    Commands commands{};

    commands.compile =
        app.add_subcommand("compile", tr("Compile a readable source into a .BSV image"));
    orva::set_synopsis(*commands.compile, "orvabsv compile SOURCE.txt OUTPUT.BSV");
    // A name without dashes makes a positional argument in CLI11. These are filled in the order
    // they are added, so the input must be declared before the output. The empty type name keeps
    // CLI11's own type word out of the help.
    commands.compile->add_option("SOURCE.txt", arguments.input, tr("The readable source"))
        ->required()
        ->type_name("");
    commands.compile->add_option("OUTPUT.BSV", arguments.output, tr("The image written"))
        ->required()
        ->type_name("");

    commands.show = app.add_subcommand("show", tr("Show an image in the terminal"));
    orva::set_synopsis(*commands.show, "orvabsv show FILE.BSV [--colours 24|256|16]");
    commands.show->add_option("FILE.BSV", arguments.input, tr("The image"))
        ->required()
        ->type_name("");
    // The check refuses other values during the parse, so show needs no error branch of its own.
    // Its description is emptied because the type name already lists the choices.
    commands.show
        ->add_option("--colours", arguments.colours,
                     tr("Colours of the terminal: 24-bit, 256 or 16 (default 24)"))
        ->check(CLI::IsMember({"24", "256", "16"}).description(""))
        ->type_name("24|256|16");

    commands.png = app.add_subcommand("png", tr("Draw an image as a PNG picture"));
    orva::set_synopsis(*commands.png,
                       "orvabsv png FILE.BSV OUTPUT.png [--font UNIFONT.hex] [--scale 1..4]\n"
                       "            [--aspect exact|4:3]");
    commands.png->add_option("FILE.BSV", arguments.input, tr("The image"))
        ->required()
        ->type_name("");
    commands.png->add_option("OUTPUT.png", arguments.output, tr("The picture written"))
        ->required()
        ->type_name("");
    // The help text is made here, before the parse, so the path it shows is the default even when
    // --font is given.
    commands.png
        ->add_option(
            "--font", arguments.font,
            words.format("The glyphs, a GNU Unifont .hex file (default %s)", {arguments.font}))
        ->type_name("UNIFONT.hex");
    // Both ends of the range are allowed, so the scale that png receives is 1, 2, 3 or 4.
    commands.png
        ->add_option("--scale", arguments.scale, tr("Each pixel drawn this many times (default 1)"))
        ->check(CLI::Range(1, 4).description(""))
        ->type_name("1..4");
    orva::add_aspect_option(*commands.png, arguments.aspect,
                            tr("exact (square pixels, the default) or 4:3 (the PC monitor's "
                               "shape, 640 x 480 times the scale)"));

    commands.decompile =
        app.add_subcommand("decompile", tr("Write an image as a readable source again"));
    orva::set_synopsis(*commands.decompile, "orvabsv decompile FILE.BSV [SOURCE.txt]");
    commands.decompile->add_option("FILE.BSV", arguments.input, tr("The image"))
        ->required()
        ->type_name("");
    commands.decompile
        ->add_option("SOURCE.txt", arguments.output,
                     tr("The source written (default: standard output)"))
        ->type_name("");
    // The subcommands' heading in the viewer's words too.
    for (CLI::App* command : {commands.compile, commands.show, commands.png, commands.decompile})
        command->group(tr("Subcommands"));
    return commands;
}

void compile(const Arguments& arguments) {
    orva::ImageSource source;
    try {
        // The read is given a limit, kLongestImageSource, so the size of the input is bounded
        // before any parsing.
        source = orva::parse_image_source(
            orva::read_bounded_file(arguments.input, orva::kLongestImageSource));
    } catch (const orva::SourceError& error) {
        // A SourceError tells what is wrong in the text but not in which file, so the path is put
        // in front. It comes from the command line and goes through printable_text before it is
        // shown.
        throw std::runtime_error(orva::printable_text(arguments.input) + ": " + error.what());
    }
    const auto file = orva::encode_screen_image(source.page);
    orva::write_file_whole(
        arguments.output,
        std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
}

void show(const Arguments& arguments) {
    // Whatever is neither 256 nor 16 is "24" here, either the default or a value the option's
    // check let through.
    const orva::ColourDepth depth = arguments.colours == "256"  ? orva::ColourDepth::k256
                                    : arguments.colours == "16" ? orva::ColourDepth::k16
                                                                : orva::ColourDepth::kTrueColour;
    std::cout << orva::terminal_text(orva::read_screen_image_file(arguments.input), depth)
              << std::flush;
}

void png(const Arguments& arguments) {
    const auto page = orva::read_screen_image_file(arguments.input);
    const auto font = orva::load_unifont_cp437(arguments.font);
    orva::RgbPicture picture =
        orva::scale_picture(orva::render_screen(page, font), arguments.scale);
    // The stretch comes after the scaling: at scale 2 the 640 x 400 page is first 1280 x 800, then
    // 1280 x 960. With the exact shape the scaled picture is written as it is.
    if (arguments.aspect == orva::PixelShape::kMonitor)
        picture = orva::stretch_to_monitor_shape(picture);
    orva::write_png(picture, arguments.output);
}

void decompile(const Arguments& arguments) {
    const std::filesystem::path input = arguments.input;
    const std::string name = input.filename().string();
    // The name becomes part of the source text, so one that cannot stand there is refused before
    // the image is read or any output is written.
    if (!orva::is_image_name(name))
        throw std::runtime_error(orva::printable_text(orva::path_text(input)) +
                                 ": file name cannot stand on an 'image' line");
    const std::string text = orva::write_image_source(name, orva::read_screen_image_file(input));
    if (!arguments.output.empty()) {
        orva::write_file_whole(arguments.output, text);
    } else {
        std::cout << text << std::flush;
    }
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    // The pointers are null until add_commands has run, and the second function below uses them,
    // so the set-up and the parse must both come before it. Both functions capture these locals by
    // reference.
    Commands commands{};
    return orva::run_program(
        argc, argv, "orvabsv", [&](CLI::App& app) { commands = add_commands(app, arguments); },
        [&](CLI::App&) {
            // parsed() is true for the subcommand named on the command line. A command that fails
            // throws, so the 0 below is returned only after success.
            if (commands.compile->parsed()) compile(arguments);
            if (commands.show->parsed()) show(arguments);
            if (commands.png->parsed()) png(arguments);
            if (commands.decompile->parsed()) decompile(arguments);
            return 0;
        });
}
