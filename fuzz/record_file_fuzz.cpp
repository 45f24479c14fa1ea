// The record file reader over a fuzzed file and layout, against a model of the file's bytes: a
// field is its bytes of the record, blank past the end of the file, for any record number.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/errors.hpp"
#include "console/record_file.hpp"
#include "fuzz/write_bytes.hpp"
#include "tests/scratch_folder.hpp"

namespace {

// Input: record length (1 byte), field count (1 byte), the widths (1 byte each), four record
// numbers (8 bytes each), then the file.
struct Layout {
    int length = 1;
    std::vector<int> widths;
    std::vector<long> records;
    std::string file;
};

bool read_layout(const std::uint8_t* data, std::size_t size, Layout& layout) {
    std::size_t at = 0;
    if (size < 2) return false;
    layout.length = data[at++] % 64 + 1;
    const int count = data[at++] % 9;
    int left = layout.length;
    for (int i = 0; i < count; ++i) {
        if (at >= size) return false;
        const int width = data[at++] % (left + 1);
        layout.widths.push_back(width);
        left -= width;
    }
    for (int i = 0; i < 4; ++i) {
        if (at + 8 > size) return false;
        unsigned long long bits = 0;
        std::memcpy(&bits, data + at, 8);
        at += 8;
        // Small numbers most of the time, so that records inside the file are read.
        const long number = i < 3 ? static_cast<long>(bits % 300) : static_cast<long>(bits >> 1);
        layout.records.push_back(number);
    }
    layout.file.assign(reinterpret_cast<const char*>(data + at), size - at);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const orva::testing::ScratchFolder scratch("orva-fuzz-record-file",
                                                      orva::testing::memory_scratch_root());
    Layout layout;
    if (!read_layout(data, size, layout)) return 0;
    const auto path = scratch.path() / "RECORDS.DAT";
    orva::fuzz::write_bytes(path, reinterpret_cast<const std::uint8_t*>(layout.file.data()),
                            layout.file.size());

    orva::RecordFile file(orva::FileFolders{{scratch.path()}, scratch.path()}, "records.dat",
                          layout.length, layout.widths);
    const long count = file.record_count();
    const auto length = static_cast<std::size_t>(layout.length);
    if (static_cast<std::size_t>(count) != (layout.file.size() + length - 1) / length) std::abort();
    for (const long record : layout.records) {
        try {
            file.read(record);
        } catch (const orva::FatalError& error) {
            if (record >= 1 || std::strcmp(error.what(), orva::kBadRecordNumber) != 0) std::abort();
            continue;
        }
        if (record < 1 || file.last_record_read() != record) std::abort();
        // The record's bytes from the file, blanks past its end.
        std::string expected(length, ' ');
        const auto index = static_cast<unsigned long long>(record - 1);
        if (index < static_cast<unsigned long long>(count)) {
            const std::string bytes =
                layout.file.substr(static_cast<std::size_t>(index) * length, length);
            expected.replace(0, bytes.size(), bytes);
        }
        std::size_t at = 0;
        for (int i = 0; i < file.field_count(); ++i) {
            const auto width = static_cast<std::size_t>(layout.widths[static_cast<std::size_t>(i)]);
            if (file.field(i + 1) != expected.substr(at, width)) std::abort();
            at += width;
        }
    }
    return 0;
}
