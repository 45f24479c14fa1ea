/*
 * Turns text readings of the system clock into coloured times on a screen image that is already
 * drawn. The hour is taken as a number, shifted by a fixed offset and wrapped into 0..23, while
 * the minutes are copied as text, so an offset can only be whole hours. The hour also picks each
 * zone's foreground. Nothing is kept between calls, so a later time appears only when
 * show_world_time is called again.
 */
#include "propagation/world_time.hpp"

#include <string>

#include "console/cga_colours.hpp"
#include "console/screen_text.hpp"

namespace orva {
namespace {

// The local clock runs four hours behind the system clock.
constexpr int kLocalOffsetHours = -4;
constexpr int kZoneRow = 2;
constexpr int kDateRow = 8;
constexpr int kClockRow = 9;
constexpr int kZoneBackground = colour::kRed;

struct Zone {
    // Kept non-negative so that one subtraction of 24 wraps the sum: 19 puts a zone five hours
    // behind UTC, and 14 UTC gives 33, then 9.
    int hours_added;
    int column;
};

// In the order they are drawn, not by column.
constexpr Zone kZones[] = {
    {19, 49}, {18, 42}, {17, 35}, {16, 28}, {14, 21}, {9, 7}, {10, 14}, {6, 70}, {3, 63}, {0, 56},
};

// The clock is read afresh at every use; these take one reading each.
int clock_hour(Console& console) {
    return std::stoi(console.time_text().substr(0, 2));
}
std::string clock_minutes(Console& console) {
    return console.time_text().substr(3, 2);
}
std::string colon_and_minutes(Console& console) {
    return console.time_text().substr(2, 3);
}

// A two-digit hour: a leading zero from its own picture below 10.
void print_hour(Console& console, int hour) {
    if (hour < 10) {
        console.print_formatted("#", 0);
        console.print_formatted("#", hour);
    } else {
        console.print_formatted("##", hour);
    }
}

std::string two_digit_text(int hour) {
    const std::string digits = std::to_string(hour);
    if (hour < 10) return std::string(1, '0').append(digits, digits.size() - 1);
    return digits.substr(digits.size() - 2);
}

}  // namespace

// Hours 6 and 18 are the two grey ones; a value outside 0..23 falls through to black.
int gray_line_foreground(int zone_hour) {
    if (zone_hour >= 0 && zone_hour <= 5) return colour::kBlack;
    if (zone_hour > 5 && zone_hour <= 6) return colour::kLightGrey;
    if (zone_hour > 6 && zone_hour <= 17) return colour::kWhite;
    if (zone_hour > 17 && zone_hour <= 18) return colour::kLightGrey;
    return colour::kBlack;
}

double show_world_time(Console& console) {
    const int hour = clock_hour(console);
    int local_hour = hour + kLocalOffsetHours;
    // One addition is enough, as the offset is less than a day: 2 UTC gives -2, then 22.
    if (local_hour < 0) local_hour += 24;

    console.set_color(colour::kLightCyan, colour::kBlack);
    console.locate(kClockRow, 35);
    console.set_cursor(0);
    print_hour(console, hour);
    // Column 37 keeps the image's separator.
    draw_text(console, {kClockRow, 38, clock_minutes(console), kKeep});

    console.locate(kClockRow, 61);
    print_hour(console, local_hour);
    draw_text(console, {kClockRow, 64, clock_minutes(console) + " ", kKeep});

    draw_text(console, {kDateRow, 45, console.date_text(), Colours{colour::kYellow, colour::kRed}});

    // One hour reading serves all the zones, which keeps them in step with each other; the minutes
    // are read again for each zone.
    const int zone_base_hour = clock_hour(console);
    for (const Zone& zone : kZones) {
        int zone_hour = zone_base_hour + zone.hours_added;
        if (zone_hour > 23) zone_hour -= 24;
        console.set_color(gray_line_foreground(zone_hour), kZoneBackground);
        console.locate(kZoneRow, zone.column);
        console.print_formatted("\\   \\", two_digit_text(zone_hour) + colon_and_minutes(console));
        console.print_line();
    }

    console.set_color(colour::kYellow, colour::kBlack);
    return 0;
}

}  // namespace orva
