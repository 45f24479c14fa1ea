// The log book scene over a fuzzed log book: it never reads below record 1 (that would end the run
// with "Bad record number"), shows at most the newest ten entries, and writes only where the log
// screen's listing, window and command bar go.
#include <array>
#include <cstdint>
#include <cstdlib>

#include "console/console.hpp"
#include "console/errors.hpp"
#include "fuzz/write_bytes.hpp"
#include "platform/headless/headless_platform.hpp"
#include "tests/scratch_folder.hpp"
#include "tour/log_book.hpp"
#include "tour/program_variables.hpp"

namespace {

// Rows the scene may write on: the record number (2), the entries (6..15), the window over them
// (10..16), the comment (20, 21) and the command bar (25).
bool row_written_by_scene(int row) {
    return row == 2 || (row >= 6 && row <= 16) || row == 20 || row == 21 || row == 25;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const orva::testing::ScratchFolder scratch("orva-fuzz-log-book",
                                                      orva::testing::memory_scratch_root());
    orva::fuzz::write_bytes(scratch.path() / "logbook.ex", data, size);

    orva::HeadlessPlatform platform(0, {});
    orva::Console console(platform, scratch.path());
    std::array<std::array<std::uint8_t, orva::kPageBytes>, orva::kPageCount> before{};
    for (int page = 0; page < orva::kPageCount; ++page) {
        const auto bytes = console.page(page);
        std::copy(bytes.begin(), bytes.end(), before[static_cast<std::size_t>(page)].begin());
    }
    orva::ProgramVariables vars;
    try {
        orva::show_log_book(console, vars);
    } catch (const orva::FatalError&) {
        std::abort();  // a log book of any content is listed without a fatal error
    }
    for (int page = 1; page < orva::kPageCount; ++page) {
        const auto bytes = console.page(page);
        if (!std::equal(bytes.begin(), bytes.end(), before[static_cast<std::size_t>(page)].begin()))
            std::abort();
    }
    const auto page0 = console.page(0);
    for (int row = 1; row <= orva::kRows; ++row) {
        if (row_written_by_scene(row)) continue;
        const auto at = static_cast<std::size_t>((row - 1) * 2 * orva::kColumns);
        if (!std::equal(page0.begin() + static_cast<long>(at),
                        page0.begin() + static_cast<long>(at + 2 * orva::kColumns),
                        before[0].begin() + static_cast<long>(at)))
            std::abort();
    }
    return 0;
}
