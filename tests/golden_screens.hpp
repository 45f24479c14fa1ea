#pragma once

// The golden screens and tones: page 0 at every pause of the guided path, with the real screen
// images, kept as readable image sources in tests/golden/<label>.txt, and every tone of the path
// in tests/golden/tones.tsv as orvademo-replay writes it. The tests compare them; the update
// program (scripts/update-golden.sh) writes them.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/clock_text.hpp"
#include "console/console.hpp"
#include "console/errors.hpp"
#include "platform/headless/headless_output.hpp"
#include "platform/headless/headless_platform.hpp"
#include "render/image_source.hpp"
#include "tour/guided_path.hpp"
#include "tour/program_variables.hpp"
#include "tour/tour.hpp"

namespace orva::golden {

// The clock of every run: the replay's own default.
inline constexpr std::string_view kClock = "1991-10-01 14:30:00";

inline std::filesystem::path golden_file(const KeyWait& step) {
    return std::string(step.label) + ".txt";
}

// The golden tone track's file.
inline const std::filesystem::path kTonesFile = "tones.tsv";

struct GuidedPathRun {
    std::vector<ScreenPage> screens;  // page 0 as it stood at each key the tour took
    std::vector<RecordedTone> tones;
};

// The tour run headless along the guided path in the folder of the compiled screen images.
inline GuidedPathRun run_guided_path(const std::filesystem::path& image_folder) {
    Micros start = 0;
    if (!parse_utc_text(std::string(kClock), start)) throw std::logic_error("bad clock");
    HeadlessPlatform platform(start, parse_key_script(guided_path_keys()));
    Console console(platform, image_folder);
    ProgramVariables vars;
    try {
        run_tour(console, vars);
    } catch (const ProgramEnd&) {
    } catch (const KeysExhausted&) {
    }
    GuidedPathRun run;
    for (const auto& shown : platform.key_screens()) {
        ScreenPage page;
        std::copy(shown.begin(), shown.end(), page.begin());
        run.screens.push_back(page);
    }
    run.tones = platform.tones();
    return run;
}

// The golden source of the screen at `step`: the decompiled page under a remark that names the
// pause.
inline std::string golden_source(const KeyWait& step, const ScreenPage& page) {
    std::string source = write_image_source(std::string(step.label) + ".bsv", page);
    const std::size_t first_line_end = source.find('\n') + 1;
    const std::string remark =
        "# The screen at the pause \"" + std::string(step.label) + "\" of the guided path (" +
        std::to_string(step.chapter) + ". " +
        std::string(kChapters.at(static_cast<std::size_t>(step.chapter - 1)).title) +
        "); scripts/update-golden.sh writes it.\n";
    return source.insert(first_line_end, remark);
}

}  // namespace orva::golden
