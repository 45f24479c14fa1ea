// The bounded file reader takes memory for the file it reads, not for the largest file it would
// take: every allocation of this program is watched, so the test sees what a read asks for.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>

#include "console/regular_file.hpp"
#include "tests/scratch_folder.hpp"

namespace {

std::atomic<std::size_t> largest_allocation{0};

void* allocate(std::size_t size) {
    std::size_t seen = largest_allocation.load();
    while (size > seen && !largest_allocation.compare_exchange_weak(seen, size)) {
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace orva {
namespace {

TEST(BoundedFileMemory, AReadTakesRoomForTheFileNotForTheLimit) {
    const testing::ScratchFolder scratch("bounded-memory");
    const auto path = scratch.path() / "small";
    std::ofstream(path) << std::string(1000, 'x');
    largest_allocation = 0;
    EXPECT_EQ(read_bounded_file(path, std::size_t{16} << 20), std::string(1000, 'x'));
    EXPECT_LT(largest_allocation.load(), std::size_t{64} << 10);
}

TEST(BoundedFileMemory, AFileWhoseSizeReadsZeroIsStillReadWhole) {
    // /proc's files are regular files of size 0 whose text comes when read.
    const std::string status = read_bounded_file("/proc/self/status", std::size_t{1} << 20);
    EXPECT_NE(status.find("Name:"), std::string::npos);
    EXPECT_NE(status.find("VmRSS:"), std::string::npos) << "read past its first bytes";
    EXPECT_THROW(read_bounded_file("/proc/self/status", 10), std::runtime_error)
        << "more than the limit is refused even when the size said 0";
}

}  // namespace
}  // namespace orva
