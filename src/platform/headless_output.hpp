#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/headless_platform.hpp"

namespace orva {

// Writes what a headless run produced into `directory`: NNNN.bsv (page 0 when the program took
// key N), final.bsv (`final_page`), tones.tsv (start in ms, Hz, ticks) and commands.txt.
// Throws std::runtime_error when a file cannot be written.
void write_headless_output(const std::filesystem::path& directory, const HeadlessPlatform& platform,
                           std::span<const std::uint8_t> final_page);

}  // namespace orva
