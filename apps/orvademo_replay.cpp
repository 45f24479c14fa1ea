// Runs the demonstration on the headless platform: scripted keys, a virtual clock, and every
// screen, tone and command written to a directory. Built three ways: with every recording but the
// video, which it hands over to the video program (ORVA_REPLAY_RECORDINGS 1, orvademo-replay);
// with the video too (2, orvademo-replay-video); with none, to measure what they cost (0).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "command_line/command_line.hpp"
#include "console/clock_text.hpp"
#include "console/console.hpp"
#include "console/errors.hpp"
#include "console/printable_text.hpp"
#include "data_folders/data_folders.hpp"
#include "platform/headless/headless_output.hpp"
#include "platform/headless/headless_platform.hpp"
#include "tour/guided_path.hpp"
#include "tour/program_variables.hpp"
#include "tour/tour.hpp"
#if ORVA_REPLAY_RECORDINGS
#include "recording/output_collisions.hpp"
#include "recording/recording_options.hpp"
#include "recording/recording_platform.hpp"
#include "recording/video_program.hpp"
#endif
#if ORVA_REPLAY_RECORDINGS == 2
#include "recording/video_recorder.hpp"
#endif

namespace {

// Plays the tour from a list of scripted keys on a platform without a terminal and saves what it
// produced, or prints the guided path and stops. run first checks the options, clock, keys and,
// where recordings are built in, their length and output places, so a bad command line is refused
// before any file is made. Then come the recordings, the output folder, the platform and the
// console, each needing what was made before it. The tour reports how it ended by exception; run
// turns that into an exit status after writing the final output.
constexpr const char* kSynopsis =
    "orvademo-replay --keys KEYS --out DIR [--clock \"YYYY-MM-DD HH:MM:SS\"]\n"
    "                [--dir RUNDIR] [--pause SECONDS] [--wav FILE]\n"
    "                [--video FILE [--scale N] [--aspect SHAPE]] [--cast FILE]\n"
    "                [--captions FILE] [--descriptions FILE [--wav-spoken]]\n"
    "                [--lang CODE]\n"
    "orvademo-replay --guided-path";
constexpr std::string_view kDescription = orva::to_translate(
    "Runs the demonstration without a terminal: scripted keys, a virtual clock, and\n"
    "every screen, tone and print command written to DIR (NNNN.bsv at each key taken,\n"
    "final.bsv, tones.tsv, commands.txt), and on request recorded as a WAV file, a\n"
    "video, an asciicast, captions and the pauses' descriptions (a video then has a\n"
    "second sound track with them spoken). --guided-path prints the tour's guided\n"
    "path instead: one line per pause, its key, label, chapter and chapter title,\n"
    "separated by tabs.");
constexpr std::string_view kFooter = orva::to_translate(
    "KEYS is a comma-separated list: a character types itself, or ESC, ENTER, SPACE,\n"
    "TAB, BKSP, F1..F12, UP, DOWN, LEFT, RIGHT, PGUP, PGDN, HOME, END, INS, DEL,\n"
    "ALT-x, COMMA (names in any case, blanks after the commas allowed); a key written\n"
    "ahead:KEY is typed at once instead of after the program has waited for it.\n"
    "Exit status: 0 when the program ended by itself, 3 when the keys ran out, 1 on a\n"
    "fatal error, 2 on a bad command line.");
// These values are promised to users in kFooter, so change both together. The status for a bad
// command line is not here; it comes from orva::usage_error and orva::kUsageErrorStatus.
constexpr int kEndedByItself = 0;
constexpr int kFatal = 1;
constexpr int kKeysRanOut = 3;

struct Options {
    std::string keys;
    std::filesystem::path out;
    // add_options quotes this value in the help text before parsing can overwrite it, so the help
    // follows any change made here.
    std::string clock = "1991-10-01 14:30:00";
    // Stays empty without --dir, which leaves the choice of folder to orva::find_file_folders.
    std::optional<std::filesystem::path> run_directory;
#if ORVA_REPLAY_RECORDINGS
    orva::RecordingOptions recording;
#endif
    bool guided_path = false;
};

void add_options(CLI::App& app, Options& options) {
    const orva::MessageCatalogue& words = orva::words_of(app);
    const auto tr = [&words](std::string_view english) { return std::string(words.tr(english)); };
    orva::set_up_command_line(app, kSynopsis);
    app.description(orva::help_paragraph(app, kDescription));
    app.footer(orva::help_paragraph(app, kFooter));
    // Not marked as required to the parser, although the help says so: that would make
    // --guided-path on its own an error. run checks --keys and --out itself once that case is out
    // of the way.
    app.add_option("--keys", options.keys, tr("The keys to type, in order (required)"))
        ->type_name("KEYS");
    app.add_option("--out", options.out,
                   tr("Directory the outputs are written to, made if missing (required)"))
        ->type_name("DIR");
    app.add_option(
           "--clock", options.clock,
           words.format("UTC time the virtual clock starts at (default %s)", {options.clock}))
        ->type_name("TIME");
    // A path that is not an existing directory is refused during parsing, before run is called.
    app.add_option("--dir", options.run_directory,
                   tr("Directory of the screen images and other files (default: the current one "
                      "when it holds the images, else the installed ones)"))
        ->check(CLI::ExistingDirectory.description(""))
        ->type_name("RUNDIR");
#if ORVA_REPLAY_RECORDINGS
    orva::add_recording_options(app, options.recording);
#endif
    app.add_flag("--guided-path", options.guided_path,
                 tr("Print the guided path, a pause a line: key, label, chapter, chapter title"));
}

// The guided path for scripts and tests: key, label, chapter and its title, a tab between each.
void print_guided_path() {
    // Chapters are numbered from 1 and kChapters is indexed from 0, so chapter 3 takes its title
    // from element 2. A number outside the table makes at() throw instead of reading past it.
    for (const orva::KeyWait* wait : orva::kGuidedPath)
        std::cout << wait->path_key << '\t' << wait->label << '\t' << wait->chapter << '\t'
                  << orva::kChapters.at(static_cast<std::size_t>(wait->chapter - 1)).title << '\n';
}

// The replay once its command line is read; `argv` as given, for handing a video over.
int run(CLI::App& app, Options& options, [[maybe_unused]] char** argv) {
    if (options.guided_path) {
        // Adds up how often each option was given. --guided-path alone makes 1; with --keys beside
        // it the sum is 2 and the command line is refused.
        std::size_t options_given = 0;
        for (const CLI::Option* option : app.get_options()) options_given += option->count();
        if (options_given != 1)
            return orva::usage_error(
                app, std::string(orva::words_of(app).tr("--guided-path takes no other option")));
        print_guided_path();
        // Flushing first makes a failed write, for instance to a full disk, show up in the exit
        // status instead of being lost at exit.
        return std::cout.flush() ? kEndedByItself : kFatal;
    }
    for (const char* required : {"--keys", "--out"})
        if (app.count(required) == 0)
            return orva::usage_error(app, orva::words_of(app).format("%s is required", {required}));
    orva::Micros clock_start = 0;
    if (!orva::parse_utc_text(options.clock, clock_start))
        return orva::usage_error(
            app, orva::words_of(app).format("--clock wants \"YYYY-MM-DD HH:MM:SS\", not \"%s\"",
                                            {options.clock}));
    std::vector<orva::ScriptedKey> keys;
    // A malformed key list is the user's mistake, so the parser's exception becomes a usage error
    // here and does not leave run.
    try {
        keys = orva::parse_key_script(options.keys);
    } catch (const std::invalid_argument& error) {
        return orva::usage_error(app, std::string("--keys: ") + error.what());
    }
#if ORVA_REPLAY_RECORDINGS
    // The captions and descriptions are in the viewer's language.
    options.recording.request.words = &orva::words_of(app);
    // Keys marked ahead: are typed without a wait, so they are left out of the length check:
    // "A,ahead:B,C" counts as 2. The collision check below takes keys.size(), which is 3 for the
    // same list.
    const auto waited_keys = static_cast<std::size_t>(std::count_if(
        keys.begin(), keys.end(), [](const orva::ScriptedKey& key) { return !key.ahead; }));
    if (const std::string problem = orva::recording_length_problem(options.recording, waited_keys);
        !problem.empty())
        return orva::usage_error(app, problem);
    // Every output's place is known before anything is made: two that would overwrite each other
    // are refused before the run, with nothing written.
    if (const std::string problem =
            orva::colliding_outputs(options.recording.request, options.out, keys.size());
        !problem.empty())
        return orva::usage_error(app, problem);
#endif
    const orva::FileFolders folders = orva::find_file_folders(options.run_directory);
#if ORVA_REPLAY_RECORDINGS == 1
    // Placed after the checks and before any output is made, so a bad command line is refused here
    // and the two programs do not both create the files. argv is passed on as it was given.
    if (options.recording.request.video) return orva::hand_over_to_video_program(argv);
#endif
#if ORVA_REPLAY_RECORDINGS
    // The recordings' files are made first, so that a bad path stops the run before it starts.
    orva::Recordings recordings(options.recording.request,
                                orva::RunPlan{clock_start, keys, options.recording.pause(), folders}
#if ORVA_REPLAY_RECORDINGS == 2
                                ,
                                orva::make_video_recorder
#endif
    );
#endif
    // Without a usable folder the tour does not start, and the exit status is the one for a bad
    // command line.
    if (const std::string problem = orva::make_output_folder(options.out, orva::words_of(app));
        !problem.empty()) {
        std::cerr << "orvademo-replay: " << orva::printable_text(problem) << "\n";
        return orva::kUsageErrorStatus;
    }

#if ORVA_REPLAY_RECORDINGS
    // keys is moved away here, so whatever needs the list, such as the counts and the RunPlan
    // above, has to come earlier. recordings is declared before platform and is therefore
    // destroyed after it, which keeps the recorders alive as long as the platform that uses them.
    orva::RecordingPlatform platform(clock_start, std::move(keys), options.recording.pause(),
                                     recordings.recorders());
#else
    orva::HeadlessPlatform platform(clock_start, std::move(keys));
#endif
    // Each screen is written as it is taken, so memory stays flat however long the script.
    platform.send_key_screens_to(
        [&out = options.out](std::size_t number,
                             std::span<const std::uint8_t, orva::kPageShownBytes> page0) {
            // Called during the tour, so screens already taken are on disk even if the run fails
            // later.
            orva::write_key_screen(out, number, page0);
        });
    orva::Console console(platform, folders);
    orva::ProgramVariables vars;
    int status = kEndedByItself;
    std::string fatal_message;
    // Decides the exit status. The tour returning and ProgramEnd both count as a normal end.
    // Running out of keys or a fatal error still goes on to the writing step below, so the output
    // up to that point is kept.
    try {
        orva::run_tour(console, vars);
    } catch (const orva::ProgramEnd&) {
        status = kEndedByItself;
    } catch (const orva::KeysExhausted&) {
        status = kKeysRanOut;
    } catch (const orva::FileNotFound& missing) {
        status = kFatal;
        // The text is built in the viewer's language here, whereas a FatalError's own message is
        // used as it stands.
        fatal_message = missing.text(orva::words_of(app));
    } catch (const orva::FatalError& fatal) {
        status = kFatal;
        fatal_message = fatal.what();
    } catch (const std::exception& failure) {  // a screen that could not be written
        std::cerr << "orvademo-replay: " << orva::printable_text(failure.what()) << "\n";
        // Returns at once, unlike the cases above: after a failure such as an unwritable screen,
        // the final output is not attempted.
        return kFatal;
    }
    try {
        // Page 0 is read after the tour has stopped, so it holds the last screen, whichever way
        // the run ended.
        orva::write_headless_output(options.out, platform, console.page(0));
#if ORVA_REPLAY_RECORDINGS
        // Inside the same try block, so a recording that cannot be completed gives status 1 even
        // when the tour itself ended normally.
        platform.finish_recordings();
#endif
    } catch (const std::exception& failure) {
        std::cerr << "orvademo-replay: " << orva::printable_text(failure.what()) << "\n";
        return kFatal;
    }
#if ORVA_REPLAY_RECORDINGS
    // Spoken descriptions never cover a tone; where a pause is too short for its words, they say
    // so.
    if (const std::size_t cut = recordings.descriptions_cut_short(); cut > 0)
        std::cerr << "orvademo-replay: "
                  << orva::words_of(app).format(
                         "%s of %s spoken descriptions were cut short before the next tone or "
                         "pause; a longer --pause gives them room",
                         {std::to_string(cut), std::to_string(recordings.descriptions_spoken())})
                  << "\n";
#endif
    // A warning only: the problem is printed, but status keeps the value the tour gave it.
    if (!platform.file_problem().empty())
        std::cerr << "orvademo-replay: " << orva::printable_text(platform.file_problem()) << "\n";
    // fatal_message was held back until now, so it appears after the output is written and follows
    // the other notices.
    if (status == kFatal)
        std::cerr << "orvademo-replay: " << orva::printable_text(fatal_message) << "\n";
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Shared by both callbacks by reference: parsing fills it, then run reads it and adds the
    // message catalogue to its recording request.
    Options options;
    return orva::run_program(
        argc, argv, "orvademo-replay", [&](CLI::App& app) { add_options(app, options); },
        [&](CLI::App& app) { return run(app, options, argv); });
}
