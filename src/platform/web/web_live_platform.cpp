/*
 * Runs the console live in a browser by handing screen, keys, waits and sound to the web_page
 * functions, and keeps only the clocks and the PRINT command for itself. Times are microseconds
 * here and milliseconds in the browser, so they are scaled by 1000 on the way in and out. The
 * monotonic clock stamps frames and decides whether a sleep is needed, while the UTC clock is the
 * browser's date plus a stored offset.
 */
#include "platform/web/web_live_platform.hpp"

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string_view>

#include "console/cp437.hpp"
#include "console/file_lookup.hpp"
#include "platform/web/web_page_bridge.hpp"

namespace orva {
namespace {

// clang-format off
EM_JS(double, js_date_now, (), { return Date.now(); });
// clang-format on

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The file's bytes as Unicode text, PC line ends and the end-of-file mark dropped.
std::string printable_text(const std::filesystem::path& path) {
    const std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path.c_str(), "rb"));
    // A file that cannot be opened gives the empty text, which run_command still passes on to be
    // printed.
    if (!file) return {};
    std::string text;
    for (int c = std::fgetc(file.get()); c != EOF; c = std::fgetc(file.get())) {
        // "A\r\n" comes out as "A\n". A 0x1A is skipped wherever it stands and reading goes on
        // after it.
        if (c == '\r' || c == 0x1A) continue;
        text += c == '\n' ? std::string("\n") : cp437_to_utf8(static_cast<std::uint8_t>(c));
    }
    return text;
}

}  // namespace

WebLivePlatform::WebLivePlatform(std::filesystem::path run_directory)
    : run_directory_(std::move(run_directory)) {}

Micros WebLivePlatform::monotonic_now() {
    return static_cast<Micros>(emscripten_get_now() * 1000.0);
}

void WebLivePlatform::set_utc_start(Micros utc) {
    // Only the difference is stored, so the clock keeps running: a browser at 5,000 ms set to
    // 8,000,000 gives an offset of 3,000,000, and one second later utc_now() reads 9,000,000.
    utc_offset_ = utc - static_cast<Micros>(js_date_now() * 1000.0);
}

Micros WebLivePlatform::utc_now() {
    return static_cast<Micros>(js_date_now() * 1000.0) + utc_offset_;
}

void WebLivePlatform::present(std::span<const std::uint8_t, kPageShownBytes> page0,
                              const CursorState& /*cursor*/) {
    web_page::present(page0.data(), monotonic_now());
}

std::string WebLivePlatform::read_key() {
    return web_page::take_key();
}

void WebLivePlatform::wait_for_key() {
    web_page::wait(-1, true);
}

void WebLivePlatform::sleep_until(Micros deadline) {
    // A deadline already reached returns without giving control to the browser. A later one goes
    // over in milliseconds, and with `false` a held key does not end the wait.
    if (deadline > monotonic_now()) web_page::wait(static_cast<double>(deadline) / 1000.0, false);
}

void WebLivePlatform::sound_tone(const Tone& tone) {
    web_page::sound_tone(tone);
}

void WebLivePlatform::stop_tones() {
    web_page::stop_tones();
}

void WebLivePlatform::run_command(const std::string& command_line) {
    constexpr std::string_view kPrint = "PRINT ";
    // Anything but an upper-case "PRINT " at the very start is ignored, as is a file that is not
    // found.
    if (!command_line.starts_with(kPrint)) return;
    const auto path = find_file_any_case(run_directory_, command_line.substr(kPrint.size()));
    if (path) web_page::print_text(printable_text(*path));
}

}  // namespace orva
