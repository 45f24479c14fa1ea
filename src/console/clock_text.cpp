/*
 * Turns microseconds since 1970 into date and time text and back by integer arithmetic alone, with
 * no time zone or leap seconds involved. Day counts pass through a pair of inverse calendar
 * functions whose years begin in March; formatting uses one of them, and parsing uses both to
 * reject dates that do not exist.
 */
#include "console/clock_text.hpp"

#include <cstdio>

#include "console/floor_division.hpp"

namespace orva {
namespace {

constexpr long long kMicrosPerDay = 86'400'000'000LL;

// Days since 1970-01-01 of a proleptic Gregorian date, and back (the usual era arithmetic).
long long days_from_civil(long long year, unsigned month, unsigned day) {
    // January and February count with the year before, which puts the leap day at the very end of
    // a year.
    year -= month <= 2;
    const long long era = floor_div(year, 400);
    const auto year_of_era = static_cast<unsigned>(year - era * 400);
    // Months run from March as 0. The -3 wraps in unsigned arithmetic but the sum comes out right:
    // March 1 gives day 0, April 1 gives (153 + 2) / 5 = 31.
    const unsigned day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + static_cast<long long>(day_of_era) - 719468;
}

void civil_from_days(long long days, long long& year, unsigned& month, unsigned& day) {
    days += 719468;
    const long long era = floor_div(days, 146097);
    const auto day_of_era = static_cast<unsigned>(days - era * 146097);
    // Takes the leap days out before dividing; the last term keeps the era's final day, 146096, in
    // year 399 instead of 400.
    const unsigned year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const unsigned day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const unsigned month_index = (5 * day_of_year + 2) / 153;
    day = day_of_year - (153 * month_index + 2) / 5 + 1;
    month = month_index < 10 ? month_index + 3 : month_index - 9;
    year = static_cast<long long>(year_of_era) + era * 400 + (month <= 2);
}

}  // namespace

long long time_of_day_micros(Micros utc) {
    // Rounding the day down keeps times before 1970 from turning negative: -1 gives
    // 86,399,999,999.
    return utc - floor_div(utc, kMicrosPerDay) * kMicrosPerDay;
}

std::string format_date_text(Micros utc) {
    long long year = 0;
    unsigned month = 0, day = 0;
    civil_from_days(floor_div(utc, kMicrosPerDay), year, month, day);
    // The date field is ten cells wide: the year goes round after 9999, as a four-digit calendar
    // does.
    const long long shown_year = year - floor_div(year, 10000) * 10000;
    char text[32];
    std::snprintf(text, sizeof text, "%02u-%02u-%04lld", month, day, shown_year);
    return text;
}

std::string format_time_text(Micros utc) {
    const long long seconds = time_of_day_micros(utc) / 1'000'000;
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

Micros utc_micros(int year, int month, int day, int hour, int minute, int second) {
    const long long days =
        days_from_civil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return ((days * 24 + hour) * 60 + minute) * 60'000'000LL + second * 1'000'000LL;
}

bool parse_utc_text(const std::string& text, Micros& utc) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char tail = 0;
    // The %c catches text left over after the seconds, which would make seven conversions instead
    // of six.
    if (text.size() != 19 || std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month,
                                         &day, &hour, &minute, &second, &tail) != 6)
        return false;
    // Exactly "YYYY-MM-DD HH:MM:SS": digits everywhere else, no sign or blank standing for one.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char separator = i == 4 || i == 7     ? '-'
                               : i == 10            ? ' '
                               : i == 13 || i == 16 ? ':'
                                                    : 0;
        if (separator != 0 ? text[i] != separator : text[i] < '0' || text[i] > '9') return false;
    }
    if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59 || hour < 0 ||
        minute < 0 || second < 0 || year < 1)
        return false;
    long long check_year = 0;
    unsigned check_month = 0, check_day = 0;
    // A day the month lacks comes back changed: 2023-02-30 counts as 2023-03-02, so the comparison
    // fails. utc is written after this last check, so a rejected text leaves it as it was.
    civil_from_days(days_from_civil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)),
                    check_year, check_month, check_day);
    if (check_day != static_cast<unsigned>(day) || check_month != static_cast<unsigned>(month))
        return false;
    utc = utc_micros(year, month, day, hour, minute, second);
    return true;
}

}  // namespace orva
