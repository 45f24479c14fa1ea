/*
 * Builds a chapter list box in memory and splices it into the movie box at the end of a finished
 * file. add_mp4_chapter_list walks the top-level boxes by their headers and loads just the last
 * one; with_user_data rebuilds that box around the new one, and the result goes back to the old
 * offset. Sizes found in the bytes are checked against what remains before they are used. The
 * descriptor must still be open, so this has to run before NewOutputFile::commit() closes it.
 */
#include "recording/mp4_chapter_list.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "console/portable_files.hpp"

namespace orva {
namespace {

constexpr std::size_t kBoxHeaderBytes = 8;
constexpr std::size_t kLargeBoxHeaderBytes = 16;
constexpr std::uint64_t kLargestSmallBox = 0xFFFF'FFFF;
constexpr std::size_t kMostChapters = 255;
constexpr std::size_t kLongestTitle = 255;
constexpr std::int64_t kChapterTicksPerMicro = 10;  // the list counts time in 100 ns

void put_u32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xFF);
}

void put_u64(std::string& out, std::uint64_t value) {
    put_u32(out, static_cast<std::uint32_t>(value >> 32));
    put_u32(out, static_cast<std::uint32_t>(value & 0xFFFF'FFFF));
}

// The caller must make sure that `at + count` lies within `bytes`. The cast to unsigned char keeps
// a byte such as 0x80 from being sign-extended over the bytes already shifted in.
std::uint64_t get_big_endian(std::string_view bytes, std::size_t at, std::size_t count) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::string box_of(std::string_view type, std::string_view content) {
    std::string box;
    put_u32(box, static_cast<std::uint32_t>(kBoxHeaderBytes + content.size()));
    box += type;
    box += content;
    return box;
}

struct BoxPlace {
    std::size_t at = 0;
    std::size_t size = 0;
    std::string_view type;
};

// The boxes that fill `bytes` exactly, each with a 32-bit size; none at all when they do not.
// A movie box and its children are small: a 64-bit or open-ended size there is no box of ours.
std::optional<std::vector<BoxPlace>> boxes_in(std::string_view bytes) {
    std::vector<BoxPlace> boxes;
    for (std::size_t at = 0; at < bytes.size();) {
        if (bytes.size() - at < kBoxHeaderBytes) return std::nullopt;
        const std::uint64_t size = get_big_endian(bytes, at, 4);
        // A size counts its own header, so less than 8 is refused; that also turns away the
        // special values 0 and 1 and keeps the loop moving. Comparing with the bytes left, rather
        // than adding to `at`, cannot overflow.
        if (size < kBoxHeaderBytes || size > bytes.size() - at) return std::nullopt;
        boxes.push_back({at, static_cast<std::size_t>(size), bytes.substr(at + 4, 4)});
        at += static_cast<std::size_t>(size);
    }
    return boxes;
}

// Reads exactly `count` bytes at `offset`; false at a failure or the end of the file.
bool read_at(int fd, std::int64_t offset, std::size_t count, std::string& bytes) {
    bytes.assign(count, '\0');
    for (std::size_t done = 0; done < count;) {
        const std::int64_t got = read_at_offset(fd, bytes.data() + done, count - done,
                                                offset + static_cast<std::int64_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // The end of the file sets no errno, so EIO is put there for a caller that reports
            // strerror(errno).
            if (got == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

std::string chapter_list_box(std::span<const VideoChapter> chapters) {
    const std::size_t count = std::min(chapters.size(), kMostChapters);
    std::string content;
    put_u32(content, 0x0100'0000);  // version 1, no flags
    put_u32(content, 0);            // reserved
    content += static_cast<char>(count);
    for (const VideoChapter& chapter : chapters.first(count)) {
        // A negative start becomes 0, since the unsigned cast would turn it into a huge time. A
        // start of 1.5 s is 1'500'000 microseconds and is stored as 15'000'000.
        put_u64(content, static_cast<std::uint64_t>(std::max<Micros>(chapter.start, 0) *
                                                    kChapterTicksPerMicro));
        const std::string_view title =
            std::string_view(chapter.title)
                .substr(0, std::min(chapter.title.size(), kLongestTitle));
        content += static_cast<char>(title.size());
        content += title;
    }
    return box_of("chpl", content);
}

// The enclosing sizes are recomputed from the inside out: a 108-byte movie box without user data
// and a 30-byte `box` give a 38-byte user data box and a 146-byte movie box. The first user data
// box takes the addition; the other children are copied byte for byte in their order.
std::string with_user_data(std::string_view moov, std::string_view box) {
    const auto outer = boxes_in(moov);
    if (!outer || outer->size() != 1 || outer->front().type != "moov") return {};
    const std::string_view children_bytes = moov.substr(kBoxHeaderBytes);
    const auto children = boxes_in(children_bytes);
    if (!children) return {};
    std::string content;
    bool added = false;
    for (const BoxPlace& child : *children) {
        const std::string_view bytes = children_bytes.substr(child.at, child.size);
        if (child.type == "udta" && !added) {
            std::string user_data(bytes.substr(kBoxHeaderBytes));
            user_data += box;
            content += box_of("udta", user_data);
            added = true;
        } else {
            content += bytes;
        }
    }
    if (!added) content += box_of("udta", box);
    // box_of narrows sizes to 32 bits, so a longer result is given up here. The user data box is
    // part of `content`, so this one test covers it too.
    if (kBoxHeaderBytes + content.size() > kLargestSmallBox) return {};
    return box_of("moov", content);
}

void add_mp4_chapter_list(NewOutputFile& file, std::span<const VideoChapter> chapters) {
    const int fd = file.descriptor();
    struct stat status {};
    if (::fstat(fd, &status) != 0) file.fail(std::strerror(errno));
    const std::int64_t file_size = status.st_size;
    // The top-level boxes, to the last one; the media data's may have a 64-bit size.
    std::int64_t last_at = -1, last_size = 0;
    std::string last_type, header;
    for (std::int64_t at = 0; at < file_size; at += last_size) {
        const auto header_bytes =
            static_cast<std::size_t>(std::min<std::int64_t>(kLargeBoxHeaderBytes, file_size - at));
        if (header_bytes < kBoxHeaderBytes || !read_at(fd, at, header_bytes, header))
            file.fail("the video's boxes cannot be read to add its chapters");
        std::uint64_t size = get_big_endian(header, 0, 4);
        // Size 1 means that the real size is in the 8 bytes after the type. With fewer than 16
        // bytes left it stays 1 and is refused below.
        if (size == 1 && header_bytes == kLargeBoxHeaderBytes) size = get_big_endian(header, 8, 8);
        if (size == 0) size = static_cast<std::uint64_t>(file_size - at);
        if (size < kBoxHeaderBytes || size > static_cast<std::uint64_t>(file_size - at))
            file.fail("the video's boxes cannot be read to add its chapters");
        last_at = at;
        last_size = static_cast<std::int64_t>(size);
        last_type = header.substr(4, 4);
    }
    if (last_type != "moov" || static_cast<std::uint64_t>(last_size) > kLargestSmallBox)
        file.fail("the video's movie box is not where its chapters can be added");
    std::string moov;
    if (!read_at(fd, last_at, static_cast<std::size_t>(last_size), moov))
        file.fail(std::strerror(errno));
    const std::string updated = with_user_data(moov, chapter_list_box(chapters));
    if (updated.empty()) file.fail("the video's movie box is not where its chapters can be added");
    // The new box is longer than the one it replaces, so it covers all the old bytes and the file
    // needs no truncation.
    file.write_at(last_at, updated);
}

}  // namespace orva
