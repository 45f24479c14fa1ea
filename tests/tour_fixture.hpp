#pragma once

// Runs the tour on the headless platform in a scratch directory, for the tour's tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "console/clock_text.hpp"
#include "console/console.hpp"
#include "console/display_memory.hpp"
#include "console/errors.hpp"
#include "console/screen_image.hpp"
#include "platform/headless/headless_platform.hpp"
#include "tests/scratch_folder.hpp"
#include "tour/framed_window.hpp"
#include "tour/log_book.hpp"
#include "tour/program_variables.hpp"
#include "tour/tour.hpp"
#include "tour/tour_waits.hpp"
#include "tour/wwv_samples.hpp"

namespace orva::testing {

enum class RunEnd { kEndedByItself, kKeysRanOut, kFatal };

// One screen of 80 x 25 cells, with readers by row and column.
struct Screen {
    std::array<std::uint8_t, kPageShownBytes> bytes{};

    std::uint8_t character(int row, int column) const { return bytes[cell_offset(row, column)]; }
    std::uint8_t attribute(int row, int column) const {
        return bytes[cell_offset(row, column) + 1];
    }
    std::string text(int row, int column, std::size_t length) const {
        std::string out;
        for (std::size_t i = 0; i < length; ++i)
            out += static_cast<char>(character(row, column + static_cast<int>(i)));
        return out;
    }
    // Every cell of the text carries `attribute`.
    bool has_attribute(int row, int column, std::size_t length, std::uint8_t attr) const {
        for (std::size_t i = 0; i < length; ++i)
            if (attribute(row, column + static_cast<int>(i)) != attr) return false;
        return true;
    }
    // Page 0 of a console as it stands now.
    static Screen of(const Console& console) {
        Screen screen;
        std::copy_n(console.page(0).begin(), kPageShownBytes, screen.bytes.begin());
        return screen;
    }
};

// The platform may be a HeadlessPlatform that records more of the run.
// The UTC time of a "YYYY-MM-DD HH:MM:SS" text, for a headless platform's clock.
inline Micros utc_at(const std::string& clock) {
    Micros start = 0;
    if (!parse_utc_text(clock, start)) throw std::invalid_argument(clock);
    return start;
}

// Page 0 as it stood when the program took key n (1-based) on a headless platform.
inline Screen screen_at_key(const HeadlessPlatform& platform, std::size_t n) {
    Screen screen;
    const auto& screens = platform.key_screens();
    if (n < 1 || n > screens.size()) {
        ADD_FAILURE() << "no key " << n << " was taken (" << screens.size() << " were)";
        return screen;
    }
    screen.bytes = screens[n - 1];
    return screen;
}

template <typename RunPlatform = HeadlessPlatform>
class BasicTourRun {
  public:
    // Each image is filled with its own letter on attribute 0x17, so that scenes can tell which
    // image stands behind them and which cells the tour wrote.
    static void write_lettered_images(const std::filesystem::path& directory) {
        const std::pair<const char*, char> images[] = {
            {"intro.BSV", 'i'}, {"FILE.BSV", 'f'},    {"MAIN.BSV", 'm'}, {"CLUSTER.BSV", 'c'},
            {"view.bsv", 'v'},  {"ORVALOG.bsv", 'o'}, {"talk.bsv", 't'},
        };
        for (const auto& [name, letter] : images) {
            std::vector<std::uint8_t> page(kPageShownBytes);
            for (std::size_t i = 0; i < page.size(); i += 2) {
                page[i] = static_cast<std::uint8_t>(letter);
                page[i + 1] = image_attribute;
            }
            const auto file = encode_screen_image(page);
            std::ofstream(directory / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(file.data()),
                       static_cast<std::streamsize>(file.size()));
        }
    }

    static constexpr std::uint8_t image_attribute = 0x17;

    explicit BasicTourRun(const std::string& keys, const std::string& clock = "1991-10-01 14:30:00")
        : directory_("tour") {
        write_lettered_images(directory_.path());
        platform_ = std::make_unique<RunPlatform>(utc_at(clock), parse_key_script(keys));
        console_ = std::make_unique<Console>(*platform_, directory_.path());
    }

    RunEnd run() {
        try {
            run_tour(*console_, vars_);
        } catch (const ProgramEnd&) {
            return RunEnd::kEndedByItself;
        } catch (const KeysExhausted&) {
            return RunEnd::kKeysRanOut;
        } catch (const FatalError& error) {
            fatal_message_ = error.what();
            return RunEnd::kFatal;
        }
        return RunEnd::kEndedByItself;
    }

    // Page 0 as it stood when the program took key n (1-based).
    Screen at_key(std::size_t n) const { return screen_at_key(*platform_, n); }
    Screen final_screen() const { return Screen::of(*console_); }
    std::size_t keys_taken() const { return platform_->key_screens().size(); }

    const std::filesystem::path& directory() const { return directory_.path(); }
    Console& console() { return *console_; }
    RunPlatform& platform() { return *platform_; }
    ProgramVariables& vars() { return vars_; }
    const std::string& fatal_message() const { return fatal_message_; }

  private:
    ScratchFolder directory_;
    std::unique_ptr<RunPlatform> platform_;
    std::unique_ptr<Console> console_;
    ProgramVariables vars_;
    std::string fatal_message_;
};

using TourRun = BasicTourRun<>;

// The attribute byte of foreground on background.
constexpr std::uint8_t attr(int foreground, int background) {
    return static_cast<std::uint8_t>(((background % 8) << 4) | (foreground % 16) |
                                     (foreground >= 16 ? 0x80 : 0));
}

// A headless platform that notes each wait the tour begins, by the identity the tour hands the
// console: the screen as it waits there, whether the tour slept (a sound, a delay) on the way to
// it, whether it had to wait for a key there (a key typed ahead is taken at once), and how often
// the same wait began again (a swallowed key).
class WaitNotingPlatform : public HeadlessPlatform {
  public:
    using HeadlessPlatform::HeadlessPlatform;

    struct Seen {
        const KeyWait* wait = nullptr;
        Screen screen;
        bool slept = false;
        bool waited = false;
        int begun = 1;
    };

    void key_wait_begins(const KeyWait& wait) override {
        if (!seen_.empty() && seen_.back().wait == &wait) {
            ++seen_.back().begun;
            return;
        }
        seen_.push_back({&wait, {}, slept_, false, 1});
        slept_ = false;
        screen_due_ = true;
    }
    void present(std::span<const std::uint8_t, kPageShownBytes> page0,
                 const CursorState& cursor) override {
        HeadlessPlatform::present(page0, cursor);
        std::copy(page0.begin(), page0.end(), shown_.bytes.begin());
    }
    std::string read_key() override {
        // The wait's first poll comes after the screen is presented.
        if (screen_due_ && !seen_.empty()) seen_.back().screen = shown_;
        screen_due_ = false;
        return HeadlessPlatform::read_key();
    }
    void wait_for_key() override {
        if (!seen_.empty()) seen_.back().waited = true;
        HeadlessPlatform::wait_for_key();
    }
    void sleep_until(Micros deadline) override {
        slept_ = true;
        HeadlessPlatform::sleep_until(deadline);
    }

    const std::vector<Seen>& seen() const { return seen_; }

  private:
    std::vector<Seen> seen_;
    Screen shown_;
    bool slept_ = false;
    bool screen_due_ = false;
};

using WaitNotingRun = BasicTourRun<WaitNotingPlatform>;

}  // namespace orva::testing
