// Opens the WWV report window over the cluster screen on the headless platform, for a look at
// it and its MUF chart without touring there: each screen at a key is written as a screen image.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include "console/clock_text.hpp"
#include "console/console.hpp"
#include "console/errors.hpp"
#include "platform/headless_output.hpp"
#include "platform/headless_platform.hpp"
#include "propagation/wwv_report.hpp"
#include "tour/program_variables.hpp"
#include "tour/wwv_samples.hpp"

namespace {

constexpr const char* kUsage =
    "usage: orvademo-wwv OUTDIR [KEYS [\"YYYY-MM-DD HH:MM:SS\" [LATITUDE [LONGITUDE]]]]\n"
    "  runs in the directory of the screen images; KEYS default \"M,ESC\"\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 6) {
        std::cerr << kUsage;
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::string keys = argc > 2 ? argv[2] : "M,ESC";
    const std::string clock = argc > 3 ? argv[3] : "1991-10-01 14:30:00";
    orva::Micros start = 0;
    if (!orva::parse_utc_text(clock, start)) {
        std::cerr << "orvademo-wwv: the clock wants \"YYYY-MM-DD HH:MM:SS\"\n";
        return 2;
    }
    try {
        std::filesystem::create_directories(out);
        orva::HeadlessPlatform platform(start, orva::parse_key_script(keys));
        orva::Console console(platform);
        orva::ProgramVariables vars;
        orva::set_up_wwv_table(vars);
        if (argc > 4) vars.wwv.dx_latitude_text = argv[4];
        if (argc > 5) vars.wwv.dx_longitude_text = argv[5];
        console.load_screen_image("CLUSTER.BSV");
        console.copy_page(0, 2);
        try {
            vars.call_result = orva::show_wwv_report(console, vars.wwv);
        } catch (const orva::KeysExhausted&) {
            std::cerr << "orvademo-wwv: the keys ran out while the window waited\n";
        }
        orva::write_headless_output(out, platform, console.page(0));
    } catch (const std::exception& failure) {
        std::cerr << "orvademo-wwv: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}
