#pragma once

#include <string>

#include "console/platform.hpp"

namespace orva {

// Microseconds since midnight UTC of a time given in microseconds since 1970-01-01 00:00 UTC.
long long time_of_day_micros(Micros utc);

// "MM-DD-YYYY" (the year's last four digits) and "HH:MM:SS" of a UTC time: always ten and eight
// characters.
std::string format_date_text(Micros utc);
std::string format_time_text(Micros utc);

// Microseconds since 1970 of a UTC date and time; nullopt-free: the caller checks ranges.
Micros utc_micros(int year, int month, int day, int hour, int minute, int second);

// Parses "YYYY-MM-DD HH:MM:SS"; false when the text is not a real date and time.
bool parse_utc_text(const std::string& text, Micros& utc);

}  // namespace orva
