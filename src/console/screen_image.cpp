/*
 * Builds screen image files and copies them back into display memory. Encoding writes the header
 * fields low byte first and then the data. Placing decodes the header, turns its segment and
 * offset into a position relative to the start of display memory, and copies the bytes that land
 * inside.
 */
#include "console/screen_image.hpp"

#include "console/errors.hpp"

namespace orva {
namespace {

// Low byte first: 0xB800 goes out as 00 B8.
void put_word(std::vector<std::uint8_t>& out, std::uint16_t word) {
    out.push_back(static_cast<std::uint8_t>(word & 0xFF));
    out.push_back(static_cast<std::uint8_t>(word >> 8));
}

// The caller must have made sure that at + 1 lies inside the bytes; nothing is checked here.
std::uint16_t get_word(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

}  // namespace

std::vector<std::uint8_t> encode_screen_image(std::span<const std::uint8_t> data,
                                              ScreenImageHeader header) {
    std::vector<std::uint8_t> out;
    out.reserve(kScreenImageHeaderBytes + data.size());
    out.push_back(header.identifier);
    put_word(out, header.segment);
    put_word(out, header.offset);
    put_word(out, static_cast<std::uint16_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

bool decode_screen_image_header(std::span<const std::uint8_t> file, ScreenImageHeader& header) {
    if (file.size() < kScreenImageHeaderBytes) return false;
    header.identifier = file[0];
    header.segment = get_word(file, 1);
    header.offset = get_word(file, 3);
    header.length = get_word(file, 5);
    return true;
}

std::size_t place_screen_image(std::span<const std::uint8_t> file,
                               std::span<std::uint8_t, kDisplayMemoryBytes> display_memory) {
    ScreenImageHeader header;
    if (!decode_screen_image_header(file, header)) throw FatalError(kBadFileMode);
    // The load address is segment:offset; display memory starts at B800:0000.
    const long display_start = static_cast<long>(kColourTextSegment) * 16;
    // A segment counts units of 16 bytes, so B900:0000 is 0xB9000, which is 0x1000 bytes into
    // display memory. B800:1000 reaches the same place.
    const long load_start = static_cast<long>(header.segment) * 16 + header.offset;
    // This cannot wrap below zero, because the header was decoded only if the file is long enough
    // for it.
    const std::size_t present = file.size() - kScreenImageHeaderBytes;
    // The smaller count wins: a header length of 4000 with 1000 bytes present copies 1000, and
    // bytes beyond the header's length are ignored.
    const std::size_t count = header.length < present ? header.length : present;
    std::size_t written = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const long address = load_start + static_cast<long>(i) - display_start;
        // Skips the byte and goes on, since an image that loads below display memory may still
        // reach into it with later bytes.
        if (address < 0 || address >= static_cast<long>(kDisplayMemoryBytes)) continue;
        display_memory[static_cast<std::size_t>(address)] = file[kScreenImageHeaderBytes + i];
        ++written;
    }
    return written;
}

}  // namespace orva
