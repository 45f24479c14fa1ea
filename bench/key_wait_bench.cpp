// The terminal front end's key waits, run on a pseudo-terminal: how much CPU an idle key wait
// uses, and how long a key takes from the terminal to the program's reply on the screen.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>

#include "console/console.hpp"
#include "platform/host_clock.hpp"
#include "platform/terminal/terminal_platform.hpp"
#include "tour/tour_waits.hpp"

namespace orva {
namespace {

// A pseudo-terminal with the demonstration's console on its far side: the program thread echoes
// every key it waits for onto row 1 until it reads "q"; this side plays the terminal.
class Rig {
  public:
    Rig() {
        winsize size{};
        size.ws_row = 30;
        size.ws_col = 100;
        if (openpty(&terminal_, &program_side_, nullptr, nullptr, &size) != 0) std::abort();
        setenv("TERM", "xterm-256color", 0);
        program_ = std::thread([this] { run_program(); });
        drain_until_quiet(300'000);
    }
    ~Rig() {
        type("q");
        program_.join();
        close(terminal_);
        close(program_side_);
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    void type(const std::string& bytes) {
        if (write(terminal_, bytes.data(), bytes.size()) < 0) std::abort();
    }

    // Waits for the program's next output; returns when it came (0 after 2 s without).
    Micros wait_for_output() {
        pollfd watched{terminal_, POLLIN, 0};
        if (poll(&watched, 1, 2000) <= 0) return 0;
        const Micros arrived = monotonic_micros();
        drain_until_quiet(2'000);
        return arrived;
    }

    void drain_until_quiet(Micros quiet) {
        std::array<char, 65536> buffer{};
        pollfd watched{terminal_, POLLIN, 0};
        while (poll(&watched, 1, static_cast<int>(quiet / 1000)) > 0)
            if (read(terminal_, buffer.data(), buffer.size()) <= 0) break;
    }

    // CPU and wall time of the program's last key wait.
    std::pair<Micros, Micros> last_wait() {
        std::lock_guard lock(mutex_);
        return {wait_cpu_, wait_wall_};
    }

  private:
    void run_program() {
        try {
            TerminalOptions options;
            options.input_fd = program_side_;
            options.output_fd = program_side_;
            options.sound = false;
            TerminalPlatform platform(options);
            Console console(platform);
            int count = 0;
            for (;;) {
                const Micros cpu_before = clock_micros(CLOCK_THREAD_CPUTIME_ID);
                const Micros wall_before = monotonic_micros();
                const std::string key = console.wait_for_any_key(orva::waits::kTitle);
                {
                    std::lock_guard lock(mutex_);
                    wait_cpu_ = clock_micros(CLOCK_THREAD_CPUTIME_ID) - cpu_before;
                    wait_wall_ = monotonic_micros() - wall_before;
                }
                if (key == "q") break;
                console.locate(1, 1 + count++ % 70);
                console.print_text(key);
                console.present();
            }
        } catch (...) {
            std::abort();
        }
    }

    int terminal_ = -1;
    int program_side_ = -1;
    std::thread program_;
    std::mutex mutex_;
    Micros wait_cpu_ = 0;
    Micros wait_wall_ = 0;
};

// Key typed at the terminal until the program's echo of it arrives back at the terminal. A lone
// ESC also waits out the pause that tells it from the start of an escape sequence.
void BM_KeyToScreenLatency(benchmark::State& state, const std::string& key) {
    Rig rig;
    Micros worst = 0;
    for (auto _ : state) {
        rig.drain_until_quiet(1'000);
        const Micros typed = monotonic_micros();
        rig.type(key);
        const Micros shown = rig.wait_for_output();
        if (shown == 0) {
            state.SkipWithError("no echo from the program");
            break;
        }
        worst = std::max(worst, shown - typed);
        state.SetIterationTime(static_cast<double>(shown - typed) / 1e6);
    }
    state.counters["worst_ms"] = static_cast<double>(worst) / 1000.0;
}
BENCHMARK_CAPTURE(BM_KeyToScreenLatency, letter, std::string("x"))
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeyToScreenLatency, esc, std::string("\x1b"))
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);

// A key wait with no key for a second: the CPU the program thread uses meanwhile.
void BM_IdleKeyWaitCpu(benchmark::State& state) {
    Rig rig;
    double worst_percent = 0;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        rig.type("x");
        rig.wait_for_output();
        const auto [cpu, wall] = rig.last_wait();
        const double percent = 100.0 * static_cast<double>(cpu) / static_cast<double>(wall);
        worst_percent = std::max(worst_percent, percent);
        state.SetIterationTime(static_cast<double>(cpu) / 1e6);
    }
    state.counters["cpu_percent_worst"] = worst_percent;
}
BENCHMARK(BM_IdleKeyWaitCpu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orva

BENCHMARK_MAIN();
