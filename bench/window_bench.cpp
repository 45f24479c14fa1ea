// The real orvademo --window on a real X server (Xvfb, no window manager): what an idle key wait
// costs, in wakeups a second (context switches of all its threads, the GL driver's included) and
// CPU, at the title with --no-blink, at the notice (nothing blinks there) and, for comparison, at
// the title with its blinking cells turning.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/host_clock.hpp"
#include "run_program.hpp"

namespace orva {
namespace {

// An X server of its own for the benchmark, on the first free display.
class XServer {
  public:
    XServer() {
        int named[2];
        if (pipe(named) != 0) std::abort();
        pid_ = fork();
        if (pid_ < 0) std::abort();
        if (pid_ == 0) {
            close(named[0]);
            // Its notes on the displays it tried are no figure.
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            const std::string fd = std::to_string(named[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(named[1]);
        pollfd watched{named[0], POLLIN, 0};
        // The display's name: a colon, then the number the server writes (up to its newline).
        char name[16] = {':'};
        if (poll(&watched, 1, 10'000) > 0 && read(named[0], name + 1, sizeof name - 2) > 0)
            display_ = std::string(name, std::strcspn(name, "\n"));
        close(named[0]);
    }
    ~XServer() { bench::stop_program(pid_); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

// orvademo --window on the server, with SDL's dummy sound device standing in for one.
class WindowDemo {
  public:
    WindowDemo(const XServer& server, bool blink) {
        setenv("DISPLAY", server.display().c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<std::string> arguments{"./orvademo", "--window"};
        if (!blink) arguments.push_back("--no-blink");
        pid_ = bench::start_program(arguments, ORVA_DEMO_DIR);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    ~WindowDemo() { bench::stop_program(pid_); }
    WindowDemo(const WindowDemo&) = delete;
    WindowDemo& operator=(const WindowDemo&) = delete;

    // A key typed into the window (no window manager: it has the focus under the pointer).
    void type(const char* key) const {
        const pid_t typing =
            bench::start_program({"xdotool", "mousemove", "960", "540", "key", key});
        waitpid(typing, nullptr, 0);
    }

    bench::ProcessUsage usage() const { return bench::process_usage(pid_); }

    bool running() const { return kill(pid_, 0) == 0; }

  private:
    pid_t pid_ = -1;
};

enum class Where { kTitleNoBlink, kNotice, kTitleBlinking };

// Ten seconds at a key wait, once the sound device has had its second of silence.
void BM_WindowIdle(benchmark::State& state, Where where) {
    const XServer server;
    if (server.display().empty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    const WindowDemo demo(server, where != Where::kTitleNoBlink);
    if (where == Where::kNotice) demo.type("a");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    if (!demo.running()) {
        state.SkipWithError("orvademo --window did not start");
        return;
    }
    double wakeups = 0, cpu = 0;
    for (auto _ : state) {
        const bench::ProcessUsage before = demo.usage();
        const Micros begin = monotonic_micros();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const double seconds = static_cast<double>(monotonic_micros() - begin) / 1e6;
        const bench::UsageRate rate = bench::usage_rate(before, demo.usage(), seconds);
        wakeups = rate.wakeups_per_s;
        cpu = rate.cpu_percent;
        state.SetIterationTime(seconds);
    }
    state.counters["wakeups_per_s"] = wakeups;
    state.counters["cpu_percent"] = cpu;
}
BENCHMARK_CAPTURE(BM_WindowIdle, title_no_blink, Where::kTitleNoBlink)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowIdle, notice, Where::kNotice)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowIdle, title_blinking, Where::kTitleBlinking)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orva

BENCHMARK_MAIN();
