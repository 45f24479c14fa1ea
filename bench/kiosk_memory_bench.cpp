// A stand's tour on a virtual clock: the viewer in kiosk mode with auto play loops through the
// whole guided path again and again on a stand-in front end that never gets a key. The heap in use
// after the first loops and after many must be the same: a stand runs for days.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstddef>

#include "console/clock_text.hpp"
#include "viewer/viewer.hpp"

namespace orva {
namespace {

// The front end ran the loops it was asked for.
struct LoopsDone {};

// No keys, no devices: the clock jumps to every deadline; each return to the first pause after
// the last ones counts a loop, and the heap is sampled there.
class StandFrontEnd final : public FrontEnd {
  public:
    explicit StandFrontEnd(int loops) : loops_wanted_(loops) {
        parse_utc_text("1991-10-01 14:30:00", utc_start_);
    }

    Micros monotonic_now() override { return now_; }
    Micros utc_now() override { return utc_start_ + now_; }
    void present(std::span<const std::uint8_t, kPageShownBytes>, const CursorState&) override {}
    std::string read_key() override { return {}; }
    void wait_for_key() override { now_ += 500'000; }
    void wait_for_key_until(Micros deadline) override { now_ = std::max(now_, deadline); }
    void sleep_until(Micros deadline) override { now_ = std::max(now_, deadline); }
    void sound_tone(const Tone&) override {}
    void stop_tones() override {}
    void run_command(const std::string&) override {}
    void show_status(const ViewerStatus& status) override {
        if (status.pause == 1 && last_pause_ + 2 >= status.pauses) {
            ++loops_;
            if (loops_ == kSettleLoops) heap_after_settling_ = heap_in_use();
            if (loops_ == loops_wanted_) {
                heap_at_end_ = heap_in_use();
                throw LoopsDone{};
            }
        }
        last_pause_ = status.pause;
    }
    void set_muted(bool) override {}
    std::string sound_problem() const override { return {}; }

    static constexpr int kSettleLoops = 3;
    std::size_t heap_after_settling_ = 0;
    std::size_t heap_at_end_ = 0;
    Micros now_ = 0;

  private:
    static std::size_t heap_in_use() { return mallinfo2().uordblks; }

    int loops_wanted_;
    int loops_ = 0;
    std::size_t last_pause_ = 1;
    Micros utc_start_ = 0;
};

void BM_KioskLoops(benchmark::State& state) {
    const int loops = static_cast<int>(state.range(0));
    for (auto _ : state) {
        StandFrontEnd front_end(loops);
        ViewerOptions options;
        options.auto_delay = 500'000;
        options.kiosk_idle = 30'000'000;
        options.files.search = {ORVA_DEMO_DIR};
        options.files.new_files = ORVA_DEMO_DIR;
        Viewer viewer(front_end, options);
        try {
            viewer.run();
        } catch (const LoopsDone&) {
        }
        state.counters["heap_after_3_loops_bytes"] =
            static_cast<double>(front_end.heap_after_settling_);
        state.counters["heap_at_end_bytes"] = static_cast<double>(front_end.heap_at_end_);
        state.counters["growth_bytes"] = static_cast<double>(front_end.heap_at_end_) -
                                         static_cast<double>(front_end.heap_after_settling_);
        state.counters["virtual_hours"] = static_cast<double>(front_end.now_) / 3.6e9;
    }
}
BENCHMARK(BM_KioskLoops)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace orva

BENCHMARK_MAIN();
