/*
 * Checks the MUF prediction and the path test that guards it. A few results are compared with
 * fixed values to two decimals; the rest are tested by relation, as a ratio between two similar
 * paths or against a close neighbour, so that one factor of the model shows at a time. Paths are
 * held in radians, and the muf helper passes them on with the sample sunspot number unless a test
 * gives another. The last tests cover the limits of the input, where predict_muf must throw
 * std::invalid_argument.
 */
#include "propagation/muf_model.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace orva {
namespace {

// The sunspot number that sunspot_from_flux gives for a solar flux of 208, as the first test
// confirms.
constexpr float kSampleSunspots = 164.39f;

struct Path {
    float home_lat, home_lon, dx_lat, dx_lon;  // radians, longitude west-positive
};

// Degrees as the chart gives them: latitude north-positive, longitude west-positive.
Path path_in_degrees(float home_lat, float home_lon, float dx_lat, float dx_lon) {
    return {muf_radians(home_lat), muf_radians(home_lon), muf_radians(dx_lat), muf_radians(dx_lon)};
}

// From 41.7 north, 71.4 west to 31.7 north, 35.1 east; the minus sign means east because longitude
// is west-positive.
const Path kSamplePath = path_in_degrees(41.7f, 71.4f, 31.7f, -35.1f);

float muf(const Path& p, int month, int day, float hour, float sunspots = kSampleSunspots) {
    return predict_muf(p.home_lat, p.home_lon, p.dx_lat, p.dx_lon, month, day, hour, sunspots);
}

std::string two_decimals(float value) {
    char text[32];
    // The format rounds to the nearest hundredth and does not cut off, so the expected strings are
    // rounded values.
    std::snprintf(text, sizeof text, "%.2f", double{value});
    return text;
}

TEST(SunspotFromFlux, GivesTheSampleNumberToTwoDecimals) {
    EXPECT_EQ(two_decimals(sunspot_from_flux(208)), "164.39");
    EXPECT_EQ(std::floor(sunspot_from_flux(208)), 164);
    for (float flux : {65.0f, 100.0f, 150.0f, 208.0f, 300.0f}) {
        // The result should already be rounded to hundredths, so 100 times it must be nearly
        // whole. The tolerance is there because a float cannot hold most hundredths exactly: near
        // 164 the error is up to about 8e-6, or 8e-4 after the multiplication.
        const double hundredths = double{sunspot_from_flux(flux)} * 100;
        EXPECT_NEAR(hundredths, std::round(hundredths), 1e-3) << "flux " << flux;
    }
}

// Where these values land on the chart is the chart's own test.
TEST(PredictMuf, ReproducesTheSamplePathToTwoDecimals) {
    struct Case {
        int month, day, hour;
        const char* expected;
    };
    const Case cases[] = {
        {10, 1, 0, "14.78"},  {10, 1, 11, "29.65"}, {10, 1, 15, "32.84"},
        {10, 1, 22, "18.11"}, {6, 21, 12, "30.68"}, {6, 21, 18, "33.85"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(two_decimals(muf(kSamplePath, c.month, c.day, float(c.hour))), c.expected)
            << c.month << "-" << c.day << " hour " << c.hour;
}

double obliquity(double distance, double hop_weight) {
    // The angle is capped at a quarter turn, so from a weighted distance of about 0.628 radians
    // on, q stays 1 and the factor stays at 3.5. Without the cap the sine would fall again for
    // longer paths.
    const double q = std::sin(std::min(2.5 * distance * hop_weight, M_PI / 2));
    return 1 + 2.5 * q * std::sqrt(q);
}

TEST(PredictMuf, OneHopPathIsTakenAtItsMiddleWithFullWeight) {
    // Two equatorial one-hop paths (K = 1) around the same middle: same sun, so their MUFs differ
    // only by the obliquity factor, which takes the whole path length when the hop weight is 1.
    const Path shorter{0, 0.15f, 0, -0.15f}, longer{0, 0.3f, 0, -0.3f};
    // The angles are 1.5 and 0.75, both below the cap, which gives about 3.49 / 2.41 = 1.45.
    const double expected = obliquity(0.6, 1) / obliquity(0.3, 1);
    for (int hour = 0; hour < 24; hour += 3)
        EXPECT_NEAR(muf(longer, 3, 21, float(hour)) / muf(shorter, 3, 21, float(hour)), expected,
                    1e-3 * expected)
            << "hour " << hour;
}

TEST(PredictMuf, StationHemispheresScaleEveryHour) {
    // Moving one station a hair across the equator leaves the path alone but flips the factor.
    constexpr float hair = 1e-4f;
    const float home_lon = muf_radians(71.4f), dx_lon = muf_radians(-35.1f);
    struct Case {
        const char* what;
        Path scaled, reference;
        double ratio;
    };
    const float north_dx = muf_radians(31.7f), south_dx = muf_radians(-31.7f);
    // Each pair differs only in which side of the equator one station is on. Stations on opposite
    // sides give 1.2 times the value for the same side, and a station exactly on the equator gives
    // 1.1. The hair is about 640 metres on the ground, small enough for the 2e-3 tolerance to
    // absorb the change of path.
    const Case cases[] = {
        {"home south of the equator, DX north",
         {-hair, home_lon, north_dx, dx_lon},
         {hair, home_lon, north_dx, dx_lon},
         1.2},
        {"home on the equator, DX north",
         {0, home_lon, north_dx, dx_lon},
         {hair, home_lon, north_dx, dx_lon},
         1.1},
        {"home north of the equator, DX south",
         {hair, home_lon, south_dx, dx_lon},
         {-hair, home_lon, south_dx, dx_lon},
         1.2},
        {"DX on the equator",
         {muf_radians(41.7f), home_lon, 0, dx_lon},
         {muf_radians(41.7f), home_lon, hair, dx_lon},
         1.1},
    };
    for (const Case& c : cases)
        for (int hour = 0; hour < 24; hour += 2)
            EXPECT_NEAR(muf(c.scaled, 10, 1, float(hour)) / muf(c.reference, 10, 1, float(hour)),
                        c.ratio, 2e-3)
                << c.what << ", hour " << hour;
}

TEST(PredictMuf, PolarNightHasNoDailyCycleAndTakesTheRawObliquity) {
    // One short hop near the pole on 21 December: the sun never rises at its middle, and the
    // obliquity factor is 2.5*D*w itself.
    const Path arctic = path_in_degrees(85, 0, 86, 0);
    const double distance = muf_radians(1);
    // One degree is 0.01745 radians, so the product comes to about 0.142 at every hour. The usual
    // form of the factor, which starts from 1, would give a far larger value.
    const double expected = (1 + kSampleSunspots / 250.0) * std::sqrt(6.0) * 2.5 * distance *
                            (1 - 0.1 * std::exp(-8.0)) * 0.8;
    for (int hour = 0; hour < 24; ++hour)
        EXPECT_NEAR(muf(arctic, 12, 21, float(hour)), expected, 1e-3 * expected) << "hour " << hour;
    // Sunlit in June, the same path has a daily cycle.
    EXPECT_GT(std::fabs(muf(arctic, 6, 21, 0) - muf(arctic, 6, 21, 12)), 0.1);
}

TEST(PredictMuf, MiddleOnThePoleGivesAValueInTheRangeOfPathsBesideIt) {
    // Opposite meridians at 72 north put the middle of the path exactly on the pole, 18 degrees
    // from each station. With 179 degrees the middle lies just beside it and gives ordinary values
    // to compare with.
    const Path over_pole = path_in_degrees(72, 0, 72, 180);
    const Path beside_pole = path_in_degrees(72, 0, 72, 179);
    // The starting values lie outside the expected results, so the first hour replaces both.
    float low = 100, high = 0;
    for (int hour = 0; hour < 24; ++hour) {
        low = std::min(low, muf(beside_pole, 3, 21, float(hour)));
        high = std::max(high, muf(beside_pole, 3, 21, float(hour)));
    }
    for (int hour = 0; hour < 24; ++hour) {
        const float value = muf(over_pole, 3, 21, float(hour));
        // Beyond the one percent margin, this pair of checks also catches a NaN, because each
        // comparison with NaN is false.
        EXPECT_GE(value, low * 0.99f) << "hour " << hour;
        EXPECT_LE(value, high * 1.01f) << "hour " << hour;
    }
}

TEST(PredictMuf, PathsJustOverOneHopMatchTheirNeighbour) {
    // Equatorial paths with K from just above 1 (where plain stepping would find no control point)
    // through 1/0.9999 (where its step is tiny): each must match a plain two-point path nearby.
    const auto equatorial = [](double length) {
        // Both stations are on the equator, half the length either side of longitude 0, so the
        // distance in radians is the length itself.
        const float half = float(length / 2);
        return Path{0, half, 0, -half};
    };
    const Path neighbour = equatorial(0.6293);  // K = 1.0006
    // The lengths crowd together because the number of hops passes 1 and then 1/0.9999 within this
    // narrow span. So small a change in length should hardly move the MUF, hence the tolerance of
    // 0.2 percent.
    for (double length : {0.62895, 0.62898, 0.628994, 0.628996, 0.629, 0.62901}) {
        for (int hour = 0; hour < 24; hour += 4) {
            const float expected = muf(neighbour, 10, 1, float(hour));
            EXPECT_NEAR(muf(equatorial(length), 10, 1, float(hour)), expected, 2e-3 * expected)
                << "length " << length << ", hour " << hour;
        }
    }
}

TEST(MufPathProblem, AcceptsOrdinaryPathsAndAHomeStationOnAPole) {
    const Path accepted[] = {
        kSamplePath,
        path_in_degrees(41.7f, 71.4f, 41.8f, 71.4f),  // about 11 km apart
        path_in_degrees(90, 0, 31.7f, -35.1f),
        path_in_degrees(-90, 0, 31.7f, -35.1f),
    };
    for (const Path& p : accepted) {
        EXPECT_FALSE(muf_path_problem(p.home_lat, p.home_lon, p.dx_lat, p.dx_lon).has_value());
        // An accepted path must also get through predict_muf without an exception, so the two
        // functions are held to the same rule. The range check below fails for NaN too.
        const float value = muf(p, 10, 1, 12);
        EXPECT_TRUE(value > 0 && value < 100) << value;
    }
    // On a pole the home longitude means nothing, and the result does not depend on it.
    for (float home_lon : {-100.0f, 0.0f, 71.4f, 170.0f})
        EXPECT_NEAR(muf(path_in_degrees(90, home_lon, 31.7f, -35.1f), 10, 1, 12),
                    muf(path_in_degrees(90, 0, 31.7f, -35.1f), 10, 1, 12), 0.01);
}

TEST(MufPathProblem, RejectsPathsTheModelCannotTake) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float lat = muf_radians(41.7f), lon = muf_radians(71.4f);
    struct Case {
        const char* what;
        Path path;
    };
    // Only the DX station is refused on a pole; the test above accepts the home station there. The
    // second case adds a full turn to the longitude, so comparing the raw numbers would not find
    // the two places equal. NaN needs its own case because it slips through a plain "greater than"
    // test.
    const Case rejected[] = {
        {"same place", {lat, lon, lat, lon}},
        {"same place a turn round", {lat, lon, lat, lon + 2 * 3.141593f}},
        {"about 1 km apart", path_in_degrees(41.7f, 71.4f, 41.71f, 71.4f)},
        {"DX on the north pole", path_in_degrees(41.7f, 71.4f, 90, 0)},
        {"DX on the south pole", path_in_degrees(41.7f, 71.4f, -90, 10)},
        {"DX beyond a pole", path_in_degrees(41.7f, 71.4f, 91, 0)},
        {"home beyond a pole", path_in_degrees(-95, 71.4f, 31.7f, 0)},
        {"latitude NaN", {nan, lon, 0.5f, 0}},
        {"longitude infinite", {lat, lon, 0.5f, inf}},
    };
    for (const Case& c : rejected) {
        const Path& p = c.path;
        EXPECT_TRUE(muf_path_problem(p.home_lat, p.home_lon, p.dx_lat, p.dx_lon).has_value())
            << c.what;
        EXPECT_THROW(muf(p, 10, 1, 12), std::invalid_argument) << c.what;
    }
}

TEST(PredictMuf, RejectsDatesHoursAndSunspotsOutOfRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int month, day;
        float hour, sunspots;
    };
    // Each case spoils one argument and leaves the others valid, so the exception can be traced to
    // that argument.
    const Case rejected[] = {{0, 1, 12, 100},   {13, 1, 12, 100}, {10, 0, 12, 100},
                             {10, 32, 12, 100}, {10, 1, -1, 100}, {10, 1, 24.5f, 100},
                             {10, 1, nan, 100}, {10, 1, 12, nan}};
    for (const Case& c : rejected)
        EXPECT_THROW(muf(kSamplePath, c.month, c.day, c.hour, c.sunspots), std::invalid_argument)
            << c.month << "-" << c.day << " hour " << c.hour << " R " << c.sunspots;
    // The accepted edges: hour 24 and a sunspot number of 0 are both allowed. 29 February has to
    // pass because the call carries no year to check it against.
    EXPECT_NO_THROW(muf(kSamplePath, 2, 29, 24, 0));
}

}  // namespace
}  // namespace orva
