#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "console/display_memory.hpp"

namespace orva {

// Screen image file: identifier FDh, load segment, load offset and data length (little-endian
// 16-bit words), then the data bytes.
inline constexpr std::size_t kScreenImageHeaderBytes = 7;
inline constexpr std::uint8_t kScreenImageIdentifier = 0xFD;
inline constexpr std::uint16_t kColourTextSegment = 0xB800;

struct ScreenImageHeader {
    std::uint8_t identifier = kScreenImageIdentifier;
    std::uint16_t segment = kColourTextSegment;
    std::uint16_t offset = 0;
    std::uint16_t length = static_cast<std::uint16_t>(kPageShownBytes);
};

// The whole file for `data` loaded at `header` (whose length is taken from data).
std::vector<std::uint8_t> encode_screen_image(std::span<const std::uint8_t> data,
                                              ScreenImageHeader header = {});

// Reads the header; nullopt-like failure is reported by returning false (file shorter than 7
// bytes).
bool decode_screen_image_header(std::span<const std::uint8_t> file, ScreenImageHeader& header);

// Copies an image file's data bytes into display memory at the load address of its header.
// Bytes whose address lies outside the four pages, and bytes the header promises but the file
// lacks, are not written. Returns the number of bytes written. Throws FatalError for a file too
// short to hold a header.
std::size_t place_screen_image(std::span<const std::uint8_t> file,
                               std::span<std::uint8_t, kDisplayMemoryBytes> display_memory);

}  // namespace orva
