// A screen image as the programs take it from a run folder: the console finds the file by any
// letter case, reads it and loads it over display memory that holds another image already, and the
// image tool reads it as the page it shows and converts. Both are held to a model of the load
// address: every byte the header places inside the four pages lands there, nothing else changes,
// and the tool takes only a whole image that lies inside display memory, giving the same first
// page.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <stdexcept>

#include "console/console.hpp"
#include "console/errors.hpp"
#include "console/screen_image.hpp"
#include "fuzz/write_bytes.hpp"
#include "platform/headless/headless_platform.hpp"
#include "render/image_source.hpp"
#include "tests/scratch_folder.hpp"

namespace {

using Memory = std::array<std::uint8_t, orva::kDisplayMemoryBytes>;

Memory patterned_memory() {
    Memory memory{};
    for (std::size_t i = 0; i < memory.size(); ++i)
        memory[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return memory;
}

// Display memory after an image file is loaded over `memory`, and the count of bytes placed.
std::size_t model_load(std::span<const std::uint8_t> file, Memory& memory) {
    const long segment = file[1] | (file[2] << 8);
    const long offset = file[3] | (file[4] << 8);
    const long length = file[5] | (file[6] << 8);
    const long start = segment * 16 + offset - 0xB8000L;
    const long present = static_cast<long>(file.size() - orva::kScreenImageHeaderBytes);
    std::size_t placed = 0;
    for (long i = 0; i < std::min(length, present); ++i) {
        const long address = start + i;
        if (address < 0 || address >= static_cast<long>(memory.size())) continue;
        memory[static_cast<std::size_t>(address)] = file[orva::kScreenImageHeaderBytes + i];
        ++placed;
    }
    return placed;
}

Memory console_memory(const orva::Console& console) {
    Memory memory{};
    for (int page = 0; page < orva::kPageCount; ++page) {
        const auto bytes = console.page(page);
        std::copy(bytes.begin(), bytes.end(),
                  memory.begin() + static_cast<long>(page) * orva::kPageBytes);
    }
    return memory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orva;
    static const testing::ScratchFolder scratch("orva-fuzz-screen-image",
                                                testing::memory_scratch_root());
    static const Memory pattern = patterned_memory();
    static const bool pattern_written = [] {
        const auto file = encode_screen_image(pattern);
        fuzz::write_bytes(scratch.path() / "pattern.bsv", file.data(), file.size());
        return true;
    }();
    (void)pattern_written;
    const std::span<const std::uint8_t> file(data, size);
    fuzz::write_bytes(scratch.path() / "SHOT.BSV", data, size);

    HeadlessPlatform platform(0, {});
    Console console(platform, FileFolders{{scratch.path()}, scratch.path()});
    console.load_screen_image("pattern.bsv");
    if (console_memory(console) != pattern) std::abort();
    Memory expected = pattern;
    bool loaded = true;
    try {
        console.load_screen_image("Shot.bsv");
    } catch (const FatalError&) {
        loaded = false;
    }
    if (loaded != (size >= kScreenImageHeaderBytes)) std::abort();  // a whole header always loads
    if (loaded) model_load(file, expected);
    if (console_memory(console) != expected) std::abort();

    // The loader's own count of what it placed, over blank memory.
    Memory blank{};
    Memory direct{};
    if (loaded) {
        const std::size_t placed = model_load(file, blank);
        if (place_screen_image(file, direct) != placed || direct != blank) std::abort();
    }

    // The image tool takes only a whole FDh image inside display memory.
    bool whole = false;
    if (size >= kScreenImageHeaderBytes && data[0] == kScreenImageIdentifier) {
        const long length = data[5] | (data[6] << 8);
        const long start = (data[1] | (data[2] << 8)) * 16L + (data[3] | (data[4] << 8)) - 0xB8000L;
        whole = length <= static_cast<long>(size - kScreenImageHeaderBytes) && start >= 0 &&
                start + length <= static_cast<long>(kDisplayMemoryBytes);
    }
    std::optional<ScreenPage> page;
    try {
        page = read_screen_image_file(scratch.path() / "SHOT.BSV");
    } catch (const std::runtime_error&) {
    }
    if (page.has_value() != whole) std::abort();
    if (!page) return 0;
    if (!std::equal(page->begin(), page->end(), blank.begin())) std::abort();
    return 0;
}
