/*
 * Turns what a headless run recorded into files in one folder: screen images, a table of tones and
 * a list of commands. Each of them passes through write_file at the end. The writers don't make
 * the folder themselves, so make_output_folder has to succeed before they are called.
 */
#include "platform/headless/headless_output.hpp"

#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "console/portable_files.hpp"
#include "console/regular_file.hpp"
#include "console/screen_image.hpp"

namespace orva {
namespace {

// Without a format or precision, to_chars gives the shortest text that reads back as the same
// double, whatever the locale: 1.5 stays "1.5". That text fits well within 64 characters, so the
// error code is not looked at.
std::string shortest(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Each output is a new file: never written through a link or into a FIFO or device in the way.
void write_file(const std::filesystem::path& path, const void* data, std::size_t size) {
    write_new_file(path, std::string_view(static_cast<const char*>(data), size));
}

void write_screen(const std::filesystem::path& path, std::span<const std::uint8_t> page0) {
    // The page must hold at least kPageShownBytes, since first() on a shorter span is undefined;
    // bytes beyond that are left out.
    const auto image = encode_screen_image(page0.first(kPageShownBytes));
    write_file(path, image.data(), image.size());
}

}  // namespace

std::string tones_table(const std::vector<RecordedTone>& tones) {
    std::string table;
    // A start of 1'234'500 microseconds becomes "1234.5"; dividing by 1000.0 keeps the fraction.
    // No tones give an empty table, without a heading.
    for (const auto& tone : tones)
        table += shortest(static_cast<double>(tone.start) / 1000.0) + "\t" +
                 std::to_string(tone.frequency_hz) + "\t" + shortest(tone.duration_ticks) + "\n";
    return table;
}

std::string make_output_folder(const std::filesystem::path& directory,
                               const MessageCatalogue& words) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    // Kept apart from `error`, so that the reason below can tell a failed creation from a failed
    // check.
    std::error_code not_there;
    if (!error && std::filesystem::is_directory(directory, not_there)) return {};
    const std::string reason = error       ? error.message()
                               : not_there ? not_there.message()
                                           : std::string(words.tr("it is not a folder"));
    return words.format("cannot create %s: %s", {path_text(directory), reason});
}

void write_key_screen(const std::filesystem::path& directory, std::size_t number,
                      std::span<const std::uint8_t> page0) {
    char name[32];
    // Pads to four digits but never cuts: 7 gives "0007.bsv", 12345 gives "12345.bsv".
    std::snprintf(name, sizeof name, "%04zu.bsv", number);
    write_screen(directory / name, page0);
}

void write_headless_output(const std::filesystem::path& directory, const HeadlessPlatform& platform,
                           std::span<const std::uint8_t> final_page) {
    const auto& screens = platform.key_screens();
    // Keys count from 1, the vector from 0. With a key screen sink set, screens aren't kept and
    // this writes none for them.
    for (std::size_t i = 0; i < screens.size(); ++i) write_key_screen(directory, i + 1, screens[i]);
    write_screen(directory / "final.bsv", final_page);
    const std::string tones = tones_table(platform.tones());
    write_file(directory / "tones.tsv", tones.data(), tones.size());
    std::string commands;
    for (const auto& command : platform.commands()) commands += command + "\n";
    write_file(directory / "commands.txt", commands.data(), commands.size());
}

}  // namespace orva
