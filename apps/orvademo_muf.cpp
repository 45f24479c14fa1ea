// orvademo-muf: the hour-by-hour MUF of one path, as the MUF chart computes it.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "propagation/muf_model.hpp"

namespace {

constexpr const char* kUsage =
    "Usage: orvademo-muf --home LAT,LON --dx LAT,LON --date MM-DD (--flux SFI | --ssn R) "
    "[--hour H]\n"
    "Prints the maximum usable frequency of the short path from home to DX for each UTC hour\n"
    "0..23 (or only hour H) as \"HH  MHz\".\n"
    "  LAT,LON  decimal degrees, either with hemisphere letters (41.7N,71.4W) or signed with\n"
    "           north and east positive (41.7,-71.4); latitude -90..90, longitude -180..180.\n"
    "           The DX station may not be on a pole, nor the two stations at one place.\n"
    "  MM-DD    month and day (02-29 is accepted; the model has no year)\n"
    "  SFI      solar flux index, 50..500, turned into a sunspot number\n"
    "  R        sunspot number, 0..500\n"
    "  H        UTC hour, 0..23\n";

constexpr float kMinFlux = 50, kMaxFlux = 500;
constexpr float kMinSunspots = 0, kMaxSunspots = 500;

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// A plain decimal number: optional sign, digits with an optional point, nothing else.
std::optional<float> parse_decimal(std::string_view text, bool allow_sign) {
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
    if (count == 0 || points > 1) return std::nullopt;
    // from_chars takes no leading '+'.
    if (text.front() == '+') text.remove_prefix(1);
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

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
                       const std::string& what) {
    const std::string original(text);
    float sign = 1;
    bool lettered = false;
    if (!text.empty()) {
        const char last = text.back();
        if (last == positive || last == positive + ('a' - 'A')) {
            lettered = true;
        } else if (last == negative || last == negative + ('a' - 'A')) {
            lettered = true;
            sign = -1;
        }
    }
    if (lettered) text.remove_suffix(1);
    const auto value = parse_decimal(text, !lettered);
    if (!value) {
        const bool signed_and_lettered =
            lettered && !text.empty() && (text[0] == '-' || text[0] == '+');
        throw UsageError(what + " " + quoted(original) + " is not a number" +
                         (signed_and_lettered ? " (a hemisphere letter takes no sign)" : ""));
    }
    const float degrees = sign * *value;
    if (std::fabs(degrees) > limit)
        throw UsageError(what + " is out of range -" + std::to_string(int(limit)) + ".." +
                         std::to_string(int(limit)));
    return degrees;
}

struct Station {
    float latitude;   // radians, north positive
    float longitude;  // radians, west positive as the model takes it
};

Station parse_station(std::string_view text, const std::string& option) {
    const auto comma = text.find(',');
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos)
        throw UsageError(option + " needs LAT,LON, got " + quoted(text));
    const float north = parse_coordinate(text.substr(0, comma), 'N', 'S', 90, option + " latitude");
    const float east =
        parse_coordinate(text.substr(comma + 1), 'E', 'W', 180, option + " longitude");
    return {orva::muf_radians(north), orva::muf_radians(-east)};
}

struct Date {
    int month, day;
};

Date parse_date(std::string_view text) {
    const auto dash = text.find('-');
    std::optional<int> month, day;
    if (dash != std::string_view::npos) {
        month = parse_whole(text.substr(0, dash), 2);
        day = parse_whole(text.substr(dash + 1), 2);
    }
    if (!month || !day) throw UsageError("--date needs MM-DD, got " + quoted(text));
    // February has 29 days here: the model knows no year.
    constexpr int kDaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (*month < 1 || *month > 12) throw UsageError("--date month must be 01..12");
    if (*day < 1 || *day > kDaysInMonth[*month - 1])
        throw UsageError("--date " + quoted(text) + " is not a day of the year");
    return {*month, *day};
}

float parse_in_range(std::string_view text, float low, float high, const std::string& option) {
    const auto value = parse_decimal(text, true);
    if (!value) throw UsageError(option + " " + quoted(text) + " is not a number");
    if (*value < low || *value > high)
        throw UsageError(option + " must be in " + std::to_string(int(low)) + ".." +
                         std::to_string(int(high)));
    return *value;
}

struct Request {
    Station home, dx;
    Date date;
    float sunspot_number;
    std::optional<int> hour;
};

// Returns nothing when --help was asked for.
std::optional<Request> parse_arguments(int argc, char** argv) {
    std::optional<std::string_view> home, dx, date, flux, ssn, hour;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help") return std::nullopt;
        std::optional<std::string_view>* slot = option == "--home"   ? &home
                                                : option == "--dx"   ? &dx
                                                : option == "--date" ? &date
                                                : option == "--flux" ? &flux
                                                : option == "--ssn"  ? &ssn
                                                : option == "--hour" ? &hour
                                                                     : nullptr;
        if (slot == nullptr) throw UsageError("unknown argument " + quoted(option));
        if (slot->has_value()) throw UsageError(std::string(option) + " given twice");
        if (i + 1 >= argc) throw UsageError(std::string(option) + " needs a value");
        *slot = std::string_view(argv[++i]);
    }
    if (!home) throw UsageError("--home is missing");
    if (!dx) throw UsageError("--dx is missing");
    if (!date) throw UsageError("--date is missing");
    if (flux && ssn) throw UsageError("give either --flux or --ssn, not both");
    if (!flux && !ssn) throw UsageError("--flux or --ssn is missing");

    Request request{parse_station(*home, "--home"), parse_station(*dx, "--dx"), parse_date(*date),
                    0, std::nullopt};
    request.sunspot_number =
        flux ? orva::sunspot_from_flux(parse_in_range(*flux, kMinFlux, kMaxFlux, "--flux"))
             : parse_in_range(*ssn, kMinSunspots, kMaxSunspots, "--ssn");
    if (hour) {
        const auto value = parse_whole(*hour, 2);
        if (!value || *value > 23) throw UsageError("--hour must be a whole hour 0..23");
        request.hour = value;
    }
    if (const auto problem = orva::muf_path_problem(request.home.latitude, request.home.longitude,
                                                    request.dx.latitude, request.dx.longitude))
        throw UsageError(std::string(*problem));
    return request;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const auto request = parse_arguments(argc, argv);
        if (!request) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        for (int hour = 0; hour < 24; ++hour) {
            if (request->hour && *request->hour != hour) continue;
            const float muf =
                orva::predict_muf(request->home.latitude, request->home.longitude,
                                  request->dx.latitude, request->dx.longitude, request->date.month,
                                  request->date.day, float(hour), request->sunspot_number);
            std::printf("%02d  %.2f\n", hour, double{muf});
        }
        return 0;
    } catch (const UsageError& error) {
        std::fprintf(stderr, "orvademo-muf: %s (see --help)\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orvademo-muf: %s\n", error.what());
        return 1;
    }
}
