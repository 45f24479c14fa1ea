// The screen-image loader against a model of the load address: every byte the header places inside
// the four pages lands there, nothing else in display memory changes, and the count is right.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "console/errors.hpp"
#include "console/screen_image.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orva;
    const std::span<const std::uint8_t> file(data, size);
    std::array<std::uint8_t, kDisplayMemoryBytes> memory{};
    for (std::size_t i = 0; i < memory.size(); ++i)
        memory[i] = static_cast<std::uint8_t>(i * 7 + 3);
    auto expected = memory;

    std::size_t written = 0;
    try {
        written = place_screen_image(file, memory);
    } catch (const FatalError&) {
        if (size >= kScreenImageHeaderBytes) std::abort();  // a whole header always loads
        if (memory != expected) std::abort();
        return 0;
    }
    if (size < kScreenImageHeaderBytes) std::abort();

    const long segment = data[1] | (data[2] << 8);
    const long offset = data[3] | (data[4] << 8);
    const long length = data[5] | (data[6] << 8);
    const long start = segment * 16 + offset - 0xB8000L;
    const long present = static_cast<long>(size - kScreenImageHeaderBytes);
    std::size_t placed = 0;
    for (long i = 0; i < std::min(length, present); ++i) {
        const long address = start + i;
        if (address < 0 || address >= static_cast<long>(kDisplayMemoryBytes)) continue;
        expected[static_cast<std::size_t>(address)] = data[kScreenImageHeaderBytes + i];
        ++placed;
    }
    if (memory != expected || written != placed) std::abort();
    return 0;
}
