// The replay's peak memory for a short and a long key script. Each screen is written as it is
// taken, so 7,200 keys should need no more than twice the memory of 72.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "run_program.hpp"
#include "tests/scratch_folder.hpp"

namespace {

// Runs orvademo-replay on `count` keys (each waits for a key that never moves the tour on) and
// returns its peak resident memory in KiB.
long replay_peak_kib(std::size_t count) {
    const orva::testing::ScratchFolder out("replay-memory");
    std::string keys;
    for (std::size_t i = 0; i < count; ++i) keys += i == 0 ? "x" : ",x";
    const std::string program = std::string(ORVA_DEMO_DIR) + "/orvademo-replay";
    const auto run = orva::bench::run_program(
        {program, "--keys", keys, "--out", out.path().string(), "--dir", ORVA_DEMO_DIR});
    // Status 3: the keys ran out while the program waited, as they must here.
    if (run.exit_status != 3) throw std::runtime_error(program + " did not take every key");
    return run.peak_kib;
}

void BM_ReplayPeakMemory(benchmark::State& state) {
    long short_kib = 0, long_kib = 0;
    for (auto _ : state) {
        short_kib = replay_peak_kib(72);
        long_kib = replay_peak_kib(7200);
    }
    state.counters["peak_KiB_72_keys"] = static_cast<double>(short_kib);
    state.counters["peak_KiB_7200_keys"] = static_cast<double>(long_kib);
    state.counters["ratio"] = static_cast<double>(long_kib) / static_cast<double>(short_kib);
    if (long_kib > 2 * short_kib)
        state.SkipWithError("7,200 keys took more than twice the memory of 72");
}
BENCHMARK(BM_ReplayPeakMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
