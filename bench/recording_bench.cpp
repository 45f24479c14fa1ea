// The replay's recordings of the whole guided tour: how many times faster than it plays each
// recording is made, and how large the video is per minute of playing time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "console/console.hpp"
#include "console/errors.hpp"
#include "recording/recording_platform.hpp"
#include "recording/recordings.hpp"
#include "recording/video_recorder.hpp"
#include "tests/scratch_folder.hpp"
#include "tour/guided_path.hpp"
#include "tour/program_variables.hpp"
#include "tour/tour.hpp"

namespace orva {
namespace {

// Each benchmark case makes one kind of recording of the guided tour and reports its speed and
// size. record_tour picks one output file and sets only that output in the request, then per
// iteration builds the recorders, drives the tour through a platform that feeds them, and finishes
// them inside the timed span. The counters are worked out after the loop, from the last
// iteration's times and the file it left.
enum class Made { kMp4, kWebm, kMp4Scaled2, kWav, kCast };

void record_tour(benchmark::State& state, Made made) {
    // Lives outside the loop, so iterations share one path and the file is still there for
    // file_size.
    const testing::ScratchFolder folder("recording-bench");
    RecordingRequest request;
    std::filesystem::path file;
    switch (made) {
        case Made::kMp4:
        case Made::kMp4Scaled2:
            file = folder / "tour.mp4";
            request.video = file;
            // Both MP4 cases share this branch and differ only in scale, 1 or 2.
            request.video_scale = made == Made::kMp4 ? 1 : 2;
            break;
        case Made::kWebm:
            file = folder / "tour.webm";
            request.video = file;
            break;
        case Made::kWav:
            file = folder / "tour.wav";
            request.wav = file;
            break;
        case Made::kCast:
            file = folder / "tour.cast";
            request.cast = file;
            break;
    }
    double playing_seconds = 0, wall_seconds = 0;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        Recordings recordings(
            request,
            RunPlan{0, parse_key_script(guided_path_keys()), HeadlessPlatform::kKeyDelay,
                    FileFolders{{ORVA_DEMO_DIR}, ORVA_DEMO_DIR}},
            make_video_recorder);
        RecordingPlatform platform(0, parse_key_script(guided_path_keys()),
                                   HeadlessPlatform::kKeyDelay, recordings.recorders());
        Console console(platform, ORVA_DEMO_DIR);
        ProgramVariables vars;
        try {
            // The tour ends by throwing ProgramEnd, which is the normal way out; other exceptions
            // leave the benchmark.
            run_tour(console, vars);
        } catch (const ProgramEnd&) {
        }
        playing_seconds = static_cast<double>(platform.run_end()) / 1e6;
        // Comes before the second clock reading, so the finishing work counts towards the wall
        // time.
        platform.finish_recordings();
        wall_seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    }
    state.counters["playing_s"] = playing_seconds;
    // For example, 600 s of playing time recorded in 20 s gives 30.
    state.counters["times_real_time"] = playing_seconds / wall_seconds;
    // Megabytes are 1e6 bytes: 30,000,000 bytes over 600 s gives 3.
    state.counters["MB_per_minute"] =
        static_cast<double>(std::filesystem::file_size(file)) / 1e6 / (playing_seconds / 60);
}

// The reported time averages the three iterations, unlike the counters.
BENCHMARK_CAPTURE(record_tour, mp4, Made::kMp4)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK_CAPTURE(record_tour, webm, Made::kWebm)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK_CAPTURE(record_tour, mp4_scale_2, Made::kMp4Scaled2)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(record_tour, wav, Made::kWav)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK_CAPTURE(record_tour, cast, Made::kCast)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
}  // namespace orva

BENCHMARK_MAIN();
