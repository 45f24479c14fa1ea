// The real orvademo on a pseudo-terminal: what an idle key wait costs (wakeups a second and CPU,
// with no sound device and with SDL's dummy driver standing in for one), how long ESC takes to
// give the terminal back, and how long BKSP and a chapter jump take from the key to the new screen.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "platform/host_clock.hpp"
#include "run_program.hpp"
#include "tour/guided_path.hpp"

namespace orva {
namespace {

// orvademo started in its demo directory on a 100 x 30 pseudo-terminal; this side plays the
// terminal.
class Demo {
  public:
    explicit Demo(const char* audio_driver) {
        winsize size{};
        size.ws_row = 30;
        size.ws_col = 100;
        pid_ = forkpty(&terminal_, nullptr, nullptr, &size);
        if (pid_ < 0) std::abort();
        if (pid_ == 0) {
            setenv("TERM", "xterm-256color", 1);
            setenv("LANG", "C.UTF-8", 1);
            setenv("SDL_AUDIODRIVER", audio_driver, 1);
            bench::become_program({"./orvademo"}, ORVA_DEMO_DIR);
        }
        last_output_ = drain(kQuiet);
    }
    ~Demo() {
        bench::stop_program(pid_);
        close(terminal_);
    }
    Demo(const Demo&) = delete;
    Demo& operator=(const Demo&) = delete;

    void type(const std::string& bytes) {
        if (write(terminal_, bytes.data(), bytes.size()) < 0) std::abort();
    }

    // Quiet for this long, the screen is complete: a little less than a blink's phase, as the
    // program draws each phase of a blinking screen anew.
    static constexpr Micros kQuiet = 250'000;

    // Reads output until none has come for `quiet`; returns when the last of it came.
    Micros drain(Micros quiet) {
        std::array<char, 65536> buffer{};
        pollfd watched{terminal_, POLLIN, 0};
        Micros last = 0;
        while (poll(&watched, 1, static_cast<int>(quiet / 1000)) > 0) {
            const ssize_t count = read(terminal_, buffer.data(), buffer.size());
            if (count <= 0) break;
            answer(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
            last = monotonic_micros();
        }
        return last;
    }

    // Answers the program's question at start as a VT100 does (a terminal that did not would cost
    // it its wait for the answer).
    void answer(std::string_view output) {
        if (output.find("\x1b[c") != std::string_view::npos) type("\x1b[?1;2c");
    }

    // Reads the output as a terminal does, for `duration`.
    void read_for(Micros duration) {
        std::array<char, 65536> buffer{};
        const Micros until = monotonic_micros() + duration;
        for (Micros now = monotonic_micros(); now < until; now = monotonic_micros()) {
            pollfd watched{terminal_, POLLIN, 0};
            if (poll(&watched, 1, static_cast<int>((until - now + 999) / 1000)) > 0 &&
                read(terminal_, buffer.data(), buffer.size()) <= 0)
                break;
        }
    }

    // A key, and the time from typing it to the last of the screen it brought.
    Micros key_to_screen(const std::string& key) {
        drain(50'000);
        const Micros typed = monotonic_micros();
        type(key);
        const Micros shown = drain(kQuiet);
        return shown == 0 ? 0 : shown - typed;
    }

    bench::ProcessUsage usage() const { return bench::process_usage(pid_); }

    // ESC at the title: until the terminal's modes are given back, and until the program ended.
    std::pair<Micros, Micros> end_with_escape() {
        termios modes{};
        const Micros typed = monotonic_micros();
        type("\x1b");
        Micros restored = 0;
        for (;;) {
            drain(0);
            const Micros now = monotonic_micros();
            if (restored == 0 && tcgetattr(terminal_, &modes) == 0 && (modes.c_lflag & ICANON))
                restored = now - typed;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return {restored == 0 ? now - typed : restored, now - typed};
            }
            if (now - typed > 5'000'000) return {0, 0};
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

  private:
    int terminal_ = -1;
    pid_t pid_ = -1;
    Micros last_output_ = 0;
};

// An idle key wait, measured over two seconds once any sound device has had its second of
// silence: at the title, whose "Press any key" blinks (the program draws the blink, so it wakes
// for each of its phases, 3.75 a second), and at the first framed window, where nothing blinks.
void BM_IdleKeyWait(benchmark::State& state, const char* audio_driver, std::size_t pause) {
    Demo demo(audio_driver);
    for (std::size_t step = 1; step < pause; ++step)
        demo.key_to_screen(std::string(orva::kGuidedPath[step - 1]->path_key));
    demo.read_for(1'500'000);
    double wakeups = 0, cpu = 0;
    for (auto _ : state) {
        const bench::ProcessUsage before = demo.usage();
        const Micros start = monotonic_micros();
        demo.read_for(2'000'000);
        const double seconds = static_cast<double>(monotonic_micros() - start) / 1e6;
        const bench::UsageRate rate = bench::usage_rate(before, demo.usage(), seconds);
        wakeups = std::max(wakeups, rate.wakeups_per_s);
        cpu = std::max(cpu, rate.cpu_percent);
        state.SetIterationTime(seconds);
    }
    state.counters["wakeups_per_s"] = wakeups;
    state.counters["cpu_percent"] = cpu;
}
const std::size_t kTitle = orva::guided_step("title");
const std::size_t kWelcome = orva::guided_step("welcome");
BENCHMARK_CAPTURE(BM_IdleKeyWait, no_sound_device_title_blinking, "no-such-driver", kTitle)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IdleKeyWait, no_sound_device_welcome, "no-such-driver", kWelcome)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IdleKeyWait, dummy_sound_device_title_blinking, "dummy", kTitle)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IdleKeyWait, dummy_sound_device_welcome, "dummy", kWelcome)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// The sound device's first second: before the device closes its thread runs through silence.
void BM_SoundDeviceFirstSecond(benchmark::State& state) {
    for (auto _ : state) {
        Demo demo("dummy");
        const bench::ProcessUsage before = demo.usage();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        state.counters["wakeups_per_s"] =
            bench::usage_rate(before, demo.usage(), 0.3).wakeups_per_s;
        state.SetIterationTime(0.3);
    }
}
BENCHMARK(BM_SoundDeviceFirstSecond)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EscToRestoredTerminal(benchmark::State& state, const char* audio_driver) {
    double worst_restored = 0, worst_ended = 0;
    for (auto _ : state) {
        Demo demo(audio_driver);
        const auto [restored, ended] = demo.end_with_escape();
        if (restored == 0) {
            state.SkipWithError("the program did not end");
            break;
        }
        worst_restored = std::max(worst_restored, static_cast<double>(restored) / 1000);
        worst_ended = std::max(worst_ended, static_cast<double>(ended) / 1000);
        state.SetIterationTime(static_cast<double>(restored) / 1e6);
    }
    state.counters["restored_worst_ms"] = worst_restored;
    state.counters["ended_worst_ms"] = worst_ended;
}
BENCHMARK_CAPTURE(BM_EscToRestoredTerminal, no_sound_device, "no-such-driver")
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EscToRestoredTerminal, dummy_sound_device, "dummy")
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// BKSP after a few pauses, and F12 then 9 (the tour run headless to its last chapter): from the
// key to the last of the new screen.
void BM_BackAndChapterJump(benchmark::State& state, bool chapter) {
    Demo demo("no-such-driver");
    // The guided path's first keys are letters, which the terminal sends as they are.
    for (std::size_t pause = 0; pause < 4; ++pause)
        demo.key_to_screen(std::string(orva::kGuidedPath[pause]->path_key));
    double worst = 0;
    for (auto _ : state) {
        Micros latency = 0;
        if (chapter) {
            demo.key_to_screen("\x1b[24~");  // F12
            latency = demo.key_to_screen("9");
            demo.key_to_screen("\x1b[24~");
            demo.key_to_screen("1");
        } else {
            latency = demo.key_to_screen("\x7f");  // BKSP
            demo.key_to_screen("x");
        }
        if (latency == 0) {
            state.SkipWithError("no new screen");
            break;
        }
        worst = std::max(worst, static_cast<double>(latency) / 1000);
        state.SetIterationTime(static_cast<double>(latency) / 1e6);
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK_CAPTURE(BM_BackAndChapterJump, back, false)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BackAndChapterJump, chapter_9, true)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orva

BENCHMARK_MAIN();
