#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "console/message_catalogue.hpp"
#include "platform/headless/headless_platform.hpp"

namespace orva {

// Makes the output folder `directory` (and any folder above it) unless it is one already: empty
// when it is there, else "cannot create DIRECTORY: REASON", the reason being the system's.
std::string make_output_folder(const std::filesystem::path& directory,
                               const MessageCatalogue& words = english_catalogue());

// Writes page 0 as it stood when the program took key `number` as `directory`/NNNN.bsv. Throws
// std::runtime_error when the file cannot be written.
void write_key_screen(const std::filesystem::path& directory, std::size_t number,
                      std::span<const std::uint8_t> page0);

// The tones as tones.tsv holds them: a line each, start in ms, Hz and ticks, separated by tabs.
std::string tones_table(const std::vector<RecordedTone>& tones);

// Writes what a headless run produced into `directory`: NNNN.bsv for each screen the platform
// kept (page 0 when the program took key N), final.bsv (`final_page`), tones.tsv (start in ms,
// Hz, ticks) and commands.txt. Throws std::runtime_error when a file cannot be written.
void write_headless_output(const std::filesystem::path& directory, const HeadlessPlatform& platform,
                           std::span<const std::uint8_t> final_page);

}  // namespace orva
