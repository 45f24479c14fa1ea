// The replay's start-up and memory against a build of it without recordings (the same main file
// with none linked): a one-key run (ESC at the title) and the whole guided tour, each timed from
// spawn to exit, with its peak resident memory. The replay may take 1.5 times the bare build's
// time and memory for the one-key run; the video program is measured beside them for reference.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tour/guided_path.hpp"

namespace {

struct RunCost {
    double seconds = 0;
    long peak_kib = 0;
};

// Runs `program` on `keys` with its outputs in a scratch folder, to its end.
RunCost run_replay(const std::string& program, std::string keys) {
    const auto out =
        std::filesystem::temp_directory_path() / ("replay-startup-" + std::to_string(::getpid()));
    std::string path = program, keys_option = "--keys", out_option = "--out",
                out_path = out.string(), dir_option = "--dir", dir_path = ORVA_DEMO_DIR;
    std::vector<char*> arguments = {
        path.data(),     keys_option.data(), keys.data(),     out_option.data(),
        out_path.data(), dir_option.data(),  dir_path.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto began = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int error =
        posix_spawn(&child, path.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start " + program);
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child) throw std::runtime_error("lost " + program);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::filesystem::remove_all(out);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(program + " did not end by itself");
    return {seconds, usage.ru_maxrss};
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
        const RunCost cost = run_replay(program_of(build), keys);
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
