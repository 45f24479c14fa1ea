// The replay's peak memory for a short and a long key script. Each screen is written as it is
// taken, so 7,200 keys should need no more than twice the memory of 72.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A scratch folder for one run's outputs, removed with everything in it.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "replay-memory-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Runs orvademo-replay on `count` keys (each waits for a key that never moves the tour on) and
// returns its peak resident memory in KiB.
long replay_peak_kib(std::size_t count) {
    const ScratchFolder out;
    std::string keys;
    for (std::size_t i = 0; i < count; ++i) keys += i == 0 ? "x" : ",x";
    std::string program = std::string(ORVA_DEMO_DIR) + "/orvademo-replay";
    std::string keys_option = "--keys", out_option = "--out", out_path = out.path().string();
    std::string dir_option = "--dir", dir_path = ORVA_DEMO_DIR;
    std::vector<char*> arguments = {
        program.data(),  keys_option.data(), keys.data(),     out_option.data(),
        out_path.data(), dir_option.data(),  dir_path.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int error =
        posix_spawn(&child, program.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start " + program);
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child) throw std::runtime_error("lost " + program);
    // Status 3: the keys ran out while the program waited, as they must here.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 3)
        throw std::runtime_error(program + " did not take every key");
    return usage.ru_maxrss;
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
