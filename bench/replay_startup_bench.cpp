// The replay's start-up and memory against a build of it without recordings (the same main file
// with none linked): a one-key run (ESC at the title) and the whole guided tour, each timed from
// spawn to exit, with its peak resident memory. The replay may take 1.5 times the bare build's
// time and memory for the one-key run; the video program is measured beside them for reference.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "run_program.hpp"
#include "tests/scratch_folder.hpp"
#include "tour/guided_path.hpp"

namespace {

// Runs `program` on `keys` with its outputs in a scratch folder, to its end.
orva::bench::ProgramRun run_replay(const std::string& program, const std::string& keys) {
    const orva::testing::ScratchFolder out("replay-startup");
    const auto run = orva::bench::run_program(
        {program, "--keys", keys, "--out", out.path().string(), "--dir", ORVA_DEMO_DIR});
    if (run.exit_status != 0) throw std::runtime_error(program + " did not end by itself");
    return run;
}

enum class Build { kBare, kReplay, kVideoProgram };
enum class Script { kOneKey, kWholeTour };

std::string program_of(Build build) {
    switch (build) {
        case Build::kBare:
            return ORVA_BARE_REPLAY;
        case Build::kReplay:
            return std::string(ORVA_DEMO_DIR) + "/orvademo-replay";
        case Build::kVideoProgram:
            break;
    }
    return std::string(ORVA_DEMO_DIR) + "/orvademo-replay-video";
}

void replay_start(benchmark::State& state, Build build, Script script) {
    const std::string keys = script == Script::kOneKey ? "ESC" : orva::guided_path_keys();
    double total = 0;
    long peak = 0;
    for (auto _ : state) {
        const auto cost = run_replay(program_of(build), keys);
        state.SetIterationTime(cost.seconds);
        total += cost.seconds;
        peak = std::max(peak, cost.peak_kib);
    }
    state.counters["ms"] = 1e3 * total / static_cast<double>(state.iterations());
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
}

BENCHMARK_CAPTURE(replay_start, one_key_bare, Build::kBare, Script::kOneKey)->UseManualTime();
BENCHMARK_CAPTURE(replay_start, one_key_replay, Build::kReplay, Script::kOneKey)->UseManualTime();
BENCHMARK_CAPTURE(replay_start, one_key_video_program, Build::kVideoProgram, Script::kOneKey)
    ->UseManualTime();
BENCHMARK_CAPTURE(replay_start, whole_tour_bare, Build::kBare, Script::kWholeTour)->UseManualTime();
BENCHMARK_CAPTURE(replay_start, whole_tour_replay, Build::kReplay, Script::kWholeTour)
    ->UseManualTime();
BENCHMARK_CAPTURE(replay_start, whole_tour_video_program, Build::kVideoProgram, Script::kWholeTour)
    ->UseManualTime();

}  // namespace
BENCHMARK_MAIN();
