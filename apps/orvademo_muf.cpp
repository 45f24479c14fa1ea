// orvademo-muf: the hour-by-hour MUF of one path, as the MUF chart computes it.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "command_line/command_line.hpp"
#include "propagation/muf_model.hpp"

namespace {

// Turns a home position, a DX position, a date and a solar activity figure from the command line
// into one printed MUF line per UTC hour. The parser binds each option's raw text into Arguments,
// check_arguments converts it into a Request of numbers and radians, and main's loop feeds that to
// orva::predict_muf. The small parsers below report bad text by returning an empty optional, and
// their callers turn that into a UsageError naming the option. Nothing is printed until the whole
// Request has passed its checks.
constexpr const char* kSynopsis =
    "orvademo-muf --home LAT,LON --dx LAT,LON --date MM-DD\n"
    "             (--flux SFI | --ssn R) [--hour H] [--lang CODE]";
constexpr std::string_view kDescription = orva::to_translate(
    "Prints the maximum usable frequency of the short path from home to DX for each\n"
    "UTC hour 0..23 (or only hour H) as \"HH  MHz\".");
constexpr std::string_view kFooter = orva::to_translate(
    "LAT,LON is in decimal degrees, either with hemisphere letters (41.7N,71.4W) or\n"
    "signed with north and east positive (41.7,-71.4); latitude -90..90, longitude\n"
    "-180..180. The DX station may not be on a pole, nor the two stations at one\n"
    "place.");

using orva::UsageError;

constexpr float kMinFlux = 50, kMaxFlux = 500;
constexpr float kMinSunspots = 0, kMaxSunspots = 500;

std::string in_quotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// A plain decimal number (optional sign, digits with an optional point, nothing else): the float
// the model computes with, and the number exactly enough that a range check sees past rounding.
struct Decimal {
    float value;
    // Range checks use this one. For example 90.000001 becomes exactly 90 as a float and would
    // pass a limit of 90, while the double still lies above it and is refused.
    double exact;
};

// The characters are checked by hand first because std::from_chars alone would also take "1e2",
// "inf" and "nan". Forms such as "5." and ".5" pass, since one digit on either side of the point
// is enough.
std::optional<Decimal> parse_decimal(std::string_view text, bool allow_sign) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        if (!allow_sign) return std::nullopt;
        digits.remove_prefix(1);
    }
    std::size_t count = 0, points = 0;
    for (char c : digits) {
        if (c >= '0' && c <= '9') {
            ++count;
        } else if (c == '.') {
            ++points;
        } else {
            return std::nullopt;
        }
    }
    // Refuses the empty text, a lone sign, a lone point and "1.2.3". Past this line the text holds
    // at least one digit, so text.front() below is valid.
    if (count == 0 || points > 1) return std::nullopt;
    // from_chars takes no leading '+'.
    if (text.front() == '+') text.remove_prefix(1);
    Decimal number{0, 0};
    const char* const last = text.data() + text.size();
    const auto as_float = std::from_chars(text.data(), last, number.value);
    const auto as_double = std::from_chars(text.data(), last, number.exact);
    // A number with too many digits for a float passes the character scan but comes back from
    // from_chars as out of range, so it is refused here like malformed text.
    if (as_float.ec != std::errc{} || as_float.ptr != last || as_double.ec != std::errc{} ||
        !std::isfinite(number.value))
        return std::nullopt;
    return number;
}

// Takes digits alone, so no sign, blank or point. max_digits also keeps the sum within int: the
// callers pass 2, which accepts "7" and "07" and limits the result to 99.
std::optional<int> parse_whole(std::string_view text, std::size_t max_digits) {
    if (text.empty() || text.size() > max_digits) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// One coordinate in degrees, north- or east-positive, from "41.7N" or "-71.4".
float parse_coordinate(std::string_view text, char positive, char negative, float limit,
                       const std::string& what, const orva::MessageCatalogue& words) {
    // Kept because the hemisphere letter is cut off text below, and the message should quote what
    // the user typed.
    const std::string original(text);
    float sign = 1;
    bool lettered = false;
    if (!text.empty()) {
        const char last = text.back();
        // 'a' - 'A' is the distance from a capital to its small letter, so "41.7n" is read like
        // "41.7N".
        if (last == positive || last == positive + ('a' - 'A')) {
            lettered = true;
        } else if (last == negative || last == negative + ('a' - 'A')) {
            lettered = true;
            sign = -1;
        }
    }
    if (lettered) text.remove_suffix(1);
    // A letter and a sign exclude each other, otherwise "-71.4W" could mean either side. "71.4W"
    // is parsed as 71.4 and gets its minus from sign; "-71.4" has no letter and keeps its own.
    const auto value = parse_decimal(text, !lettered);
    if (!value) {
        const bool signed_and_lettered =
            lettered && !text.empty() && (text[0] == '-' || text[0] == '+');
        throw UsageError(words.format(
            signed_and_lettered ? "%s %s is not a number (a hemisphere letter takes no sign)"
                                : "%s %s is not a number",
            {what, in_quotes(original)}));
    }
    // The limit itself is allowed, so 90 and 180 pass. Testing the magnitude covers both
    // hemispheres at once.
    if (std::fabs(value->exact) > limit)
        throw UsageError(
            words.format("%s is out of range -%s..%s",
                         {what, std::to_string(int(limit)), std::to_string(int(limit))}));
    return sign * value->value;
}

struct Station {
    float latitude;   // radians, north positive
    float longitude;  // radians, west positive as the model takes it
};

Station parse_station(std::string_view text, const std::string& option,
                      const orva::MessageCatalogue& words) {
    // Exactly one comma must be present. Blanks are not skipped, so "41.7, -71.4" gets past this
    // test but fails as a number in parse_coordinate.
    const auto comma = text.find(',');
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos)
        throw UsageError(words.format("%s needs LAT,LON, got %s", {option, in_quotes(text)}));
    const float north = parse_coordinate(text.substr(0, comma), 'N', 'S', 90,
                                         words.format("%s latitude", {option}), words);
    const float east = parse_coordinate(text.substr(comma + 1), 'E', 'W', 180,
                                        words.format("%s longitude", {option}), words);
    // Longitude changes sign here and nowhere else: "71.4W" arrives as -71.4 degrees east and is
    // stored as +71.4 degrees west, in radians.
    return {orva::muf_radians(north), orva::muf_radians(-east)};
}

struct Date {
    int month, day;
};

// Splits at the first dash and allows two digits a side, so "1991-10-01" fails on its four-digit
// month part and gets the MM-DD message.
Date parse_date(std::string_view text, const orva::MessageCatalogue& words) {
    const auto dash = text.find('-');
    std::optional<int> month, day;
    if (dash != std::string_view::npos) {
        month = parse_whole(text.substr(0, dash), 2);
        day = parse_whole(text.substr(dash + 1), 2);
    }
    if (!month || !day)
        throw UsageError(words.format("--date needs MM-DD, got %s", {in_quotes(text)}));
    // February has 29 days here: the model knows no year.
    constexpr int kDaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Must come before the day test, which uses the month as an index into kDaysInMonth.
    if (*month < 1 || *month > 12)
        throw UsageError(std::string(words.tr("--date month must be 01..12")));
    if (*day < 1 || *day > kDaysInMonth[*month - 1])
        throw UsageError(words.format("--date %s is not a day of the year", {in_quotes(text)}));
    return {*month, *day};
}

float parse_in_range(std::string_view text, float low, float high, const std::string& option,
                     const orva::MessageCatalogue& words) {
    // A sign is let through so that "-5" is told the allowed range instead of being called not a
    // number. Both bounds are inclusive.
    const auto value = parse_decimal(text, true);
    if (!value) throw UsageError(words.format("%s %s is not a number", {option, in_quotes(text)}));
    if (value->exact < low || value->exact > high)
        throw UsageError(words.format(
            "%s must be in %s..%s", {option, std::to_string(int(low)), std::to_string(int(high))}));
    return value->value;
}

struct Request {
    Station home, dx;
    Date date;
    float sunspot_number;
    // Empty means all 24 hours.
    std::optional<int> hour;
};

// The options as given, each checked once all are known.
struct Arguments {
    std::string home, dx, date, flux, ssn, hour;
    // Filled by add_options. Their count() tells an option that was left out from one given with
    // empty text, which the strings alone cannot show.
    CLI::Option *home_given, *dx_given, *date_given, *flux_given, *ssn_given, *hour_given;
};

// The parser writes into arguments later, through references kept here, so the object must outlive
// the parse.
void add_options(CLI::App& app, Arguments& arguments) {
    const orva::MessageCatalogue& words = orva::words_of(app);
    const auto tr = [&words](std::string_view english) { return std::string(words.tr(english)); };
    orva::set_up_command_line(app, kSynopsis);
    app.description(orva::help_paragraph(app, kDescription));
    app.footer(orva::help_paragraph(app, kFooter));
    arguments.home_given = app.add_option("--home", arguments.home, tr("Home station's position"))
                               ->type_name("LAT,LON");
    arguments.dx_given =
        app.add_option("--dx", arguments.dx, tr("DX station's position"))->type_name("LAT,LON");
    arguments.date_given =
        app.add_option("--date", arguments.date,
                       tr("Month and day (02-29 is accepted; the model has no year)"))
            ->type_name("MM-DD");
    arguments.flux_given =
        app.add_option("--flux", arguments.flux,
                       tr("Solar flux index, 50..500, turned into a sunspot number"))
            ->type_name("SFI");
    arguments.ssn_given =
        app.add_option("--ssn", arguments.ssn, tr("Sunspot number, 0..500"))->type_name("R");
    arguments.hour_given =
        app.add_option("--hour", arguments.hour, tr("Only this UTC hour, 0..23"))->type_name("H");
}

Request check_arguments(const Arguments& arguments, const orva::MessageCatalogue& words) {
    for (const auto& [given, name] :
         {std::pair{arguments.home_given, "--home"}, std::pair{arguments.dx_given, "--dx"},
          std::pair{arguments.date_given, "--date"}})
        if (given->count() == 0) throw UsageError(words.format("%s is missing", {name}));
    const bool flux = arguments.flux_given->count() > 0, ssn = arguments.ssn_given->count() > 0;
    if (flux && ssn)
        throw UsageError(std::string(words.tr("give either --flux or --ssn, not both")));
    if (!flux && !ssn) throw UsageError(std::string(words.tr("--flux or --ssn is missing")));

    // Braced initialisers run left to right, so with several bad values the home position is
    // reported first, then the DX position, then the date.
    Request request{parse_station(arguments.home, "--home", words),
                    parse_station(arguments.dx, "--dx", words), parse_date(arguments.date, words),
                    0, std::nullopt};
    // Either option ends up as a sunspot number, the one solar input the model is given; a flux is
    // range-checked before it is converted.
    request.sunspot_number =
        flux ? orva::sunspot_from_flux(
                   parse_in_range(arguments.flux, kMinFlux, kMaxFlux, "--flux", words))
             : parse_in_range(arguments.ssn, kMinSunspots, kMaxSunspots, "--ssn", words);
    if (arguments.hour_given->count() > 0) {
        const auto value = parse_whole(arguments.hour, 2);
        // No test below 0 is needed, since parse_whole refuses a minus sign.
        if (!value || *value > 23)
            throw UsageError(std::string(words.tr("--hour must be a whole hour 0..23")));
        request.hour = value;
    }
    // Looks at the two stations together, after each is known to be in range, for paths the model
    // cannot take, such as a DX station on a pole.
    if (const auto problem = orva::muf_path_problem(request.home.latitude, request.home.longitude,
                                                    request.dx.latitude, request.dx.longitude))
        throw UsageError(std::string(*problem));
    return request;
}

}  // namespace

int main(int argc, char** argv) {
    // Both callbacks hold this by reference: the first has it filled during parsing, the second
    // reads it afterwards.
    Arguments arguments;
    return orva::run_program(
        argc, argv, "orvademo-muf", [&](CLI::App& app) { add_options(app, arguments); },
        [&](CLI::App& app) {
            const Request request = check_arguments(arguments, orva::words_of(app));
            for (int hour = 0; hour < 24; ++hour) {
                // With --hour 5 the other 23 turns are skipped and one line is printed, starting
                // "05".
                if (request.hour && *request.hour != hour) continue;
                const float muf =
                    orva::predict_muf(request.home.latitude, request.home.longitude,
                                      request.dx.latitude, request.dx.longitude, request.date.month,
                                      request.date.day, float(hour), request.sunspot_number);
                std::printf("%02d  %.2f\n", hour, double{muf});
            }
            return 0;
        });
}
