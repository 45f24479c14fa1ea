// The clock-text parser (--clock): a text it takes is a real date and time, and the date and time
// the programs show of it give the same text back; any time the clock can reach is shown in ten and
// eight characters, and its text parses back to it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/clock_text.hpp"

namespace {

// "YYYY-MM-DD HH:MM:SS" of the date and time the console shows.
std::string clock_text(orva::Micros utc) {
    const std::string date = orva::format_date_text(utc);  // MM-DD-YYYY
    const std::string time = orva::format_time_text(utc);
    if (date.size() != 10 || time.size() != 8) std::abort();
    return date.substr(6, 4) + "-" + date.substr(0, 5) + " " + time;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    orva::Micros utc = 0;
    if (orva::parse_utc_text(text, utc)) {
        if (utc % 1'000'000 != 0 || clock_text(utc) != text) std::abort();
    }

    // The first eight bytes as a time within the years the parser takes, a century on either side.
    if (size < sizeof(std::int64_t)) return 0;
    std::int64_t raw = 0;
    std::memcpy(&raw, data, sizeof raw);
    const orva::Micros earliest = orva::utc_micros(1, 1, 1, 0, 0, 0) - 36'525LL * 86'400'000'000LL;
    const orva::Micros span =
        orva::utc_micros(10000, 1, 1, 0, 0, 0) - earliest + 36'525LL * 86'400'000'000LL;
    const orva::Micros any = earliest + static_cast<orva::Micros>(static_cast<std::uint64_t>(raw) %
                                                                  static_cast<std::uint64_t>(span));
    const std::string shown = clock_text(any);
    const orva::Micros whole_seconds = any - ((any - earliest) % 1'000'000);
    const bool in_calendar =
        any >= orva::utc_micros(1, 1, 1, 0, 0, 0) && any < orva::utc_micros(10000, 1, 1, 0, 0, 0);
    // Outside years 1 to 9999 the year shown goes round, so only its width is held.
    orva::Micros again = 0;
    if (in_calendar && (!orva::parse_utc_text(shown, again) || again != whole_seconds))
        std::abort();
    return 0;
}
