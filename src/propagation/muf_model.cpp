#include "propagation/muf_model.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

namespace orva {
namespace {

// The model's pi is the single-precision value just above pi; half and double of it are exact.
constexpr float kPi = 3.141593f;
constexpr float kHalfPi = kPi / 2;
constexpr float kTwoPi = 2 * kPi;

// Every named quantity is kept in single precision; the terms of one formula are worked in double.
float store(double value) {
    return static_cast<float>(value);
}

double sgn(double x) {
    return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
}

// The model's arc-cosine, with its own 1.5708 for pi/2, on a value clamped into [-1, 1].
float model_acos(double x) {
    if (x < -1) x = -1;
    if (x > 1) x = 1;
    return store(double{1.5708f} - 2 * std::atan(x / (std::sqrt(1 - x * x) + 1)));
}

float path_cosine(float home_latitude, float home_longitude, float dx_latitude,
                  float dx_longitude) {
    const double lat1 = home_latitude, lat2 = dx_latitude;
    return store(std::sin(lat1) * std::sin(lat2) +
                 std::cos(lat1) * std::cos(lat2) *
                     std::cos(double{dx_longitude} - double{home_longitude}));
}

// Obliquity factor Q of a control point for path length D and hop weight w.
float obliquity_factor(float distance, float hop_weight) {
    float q = store(double{2.5f} * distance * hop_weight);
    if (q > kHalfPi) q = kHalfPi;
    q = store(std::sin(double{q}));
    return store(1 + double{2.5f} * q * std::sqrt(double{q}));
}

struct MufQuery {
    float home_latitude, home_longitude, dx_latitude, dx_longitude;
    int month, day;
    float hour, sunspot_number;
};

// MUF at the control point a fraction f of the path from the DX station.
float control_point_muf(const MufQuery& in, float distance, float hop_weight, float fraction) {
    const double lat1 = in.home_latitude, lat2 = in.dx_latitude;
    const double lon1 = in.home_longitude, lon2 = in.dx_longitude;
    const double dist = distance;

    const float cos_azimuth = store((std::sin(lat1) - std::cos(dist) * std::sin(lat2)) /
                                    (std::sin(dist) * std::cos(lat2)));
    const float d = store(dist * fraction);
    const float sin_point_lat = store(std::cos(double{d}) * std::sin(lat2) +
                                      std::sin(double{d}) * cos_azimuth * std::cos(lat2));
    float cos_longitude_step =
        store((std::cos(double{d}) - double{sin_point_lat} * std::sin(lat2)) /
              (std::sqrt(1 - double{sin_point_lat} * sin_point_lat) * std::cos(lat2)));
    // A point on a pole, or by rounding just past it, gives no number here; it lies on every
    // meridian, so take the DX station's.
    if (std::isnan(cos_longitude_step)) cos_longitude_step = 1;
    const float longitude_step = model_acos(cos_longitude_step);
    float point_lon = store(sgn(std::sin(lon1 - lon2)) * longitude_step + lon2);
    if (point_lon < 0) point_lon = store(double{point_lon} + kTwoPi);
    if (point_lon >= kTwoPi) point_lon = store(double{point_lon} - kTwoPi);
    const float point_lat = store(double{kHalfPi} - model_acos(sin_point_lat));

    const float day_angle =
        store((double{30.4f} * in.month - double{20.4f} + in.day) * double{0.0172f});
    const float sun = store(double{0.409f} * std::cos(double{day_angle}));
    float noon = store(double{3.82f} * point_lon + 12 +
                       double{0.13f} * (std::sin(double{day_angle}) +
                                        double{1.2f} * std::sin(2 * double{day_angle})));
    noon = store(noon - (12 * sgn(noon - 24.0) + 12) * sgn(std::fabs(noon - 24.0)));

    const double sun_elevation_cos = std::cos(double{point_lat} + sun);
    const double t = in.hour;
    float day_length = 0;
    float m_factor = 0;
    const bool sun_rises = sun_elevation_cos > double{-0.26f};
    if (sun_rises) {
        const float g =
            store((std::sin(double{sun}) * std::sin(double{point_lat}) - double{0.26f}) /
                  (std::cos(double{sun}) * std::cos(double{point_lat}) + double{0.001f}));
        day_length =
            store(12 - double{7.639437f} * std::atan(g / std::sqrt(std::fabs(1 - double{g} * g))));
        const double half = day_length / 2.0;
        const float rise =
            store((noon - half) + 12 * (1 - sgn(noon - half)) * sgn(std::fabs(noon - half)));
        const float set = store(
            half + noon - (12 * sgn(half - 24 + noon) + 12) * sgn(std::fabs(half - 24 + noon)));
        const float z = store(std::fabs(sun_elevation_cos));
        float tau = store(double{9.7f} * std::pow(double{z}, double{9.600001f}));
        if (tau <= 0.1f) tau = 0.1f;

        const bool is_day =
            set >= rise ? (t - rise) * (set - t) > 0 : !((t - set) * (rise - t) > 0);
        const float p = store(double{kPi} * tau / day_length);
        const double p_term = double{p} * p + 1;
        if (is_day) {
            const float shifted = t < rise ? store(t + 24) : in.hour;
            const float x = store(double{kPi} * (double{shifted} - rise) / day_length);
            const float e = store((double{rise} - shifted) / tau);
            m_factor =
                store((std::sin(double{x}) + (std::exp(double{e}) - std::cos(double{x})) * p) /
                      p_term * z);
            const float night_floor = store((std::exp(-double{day_length} / tau) + 1) *
                                            std::exp((day_length - 24.0) / 2) / p_term * z * p);
            if (m_factor < night_floor) m_factor = night_floor;
        } else {
            const float shifted = t < set ? store(t + 24) : in.hour;
            const float e = store((double{set} - shifted) / 2);
            m_factor = store((std::exp(-double{day_length} / tau) + 1) * std::exp(double{e}) /
                             p_term * z * p);
        }
    }
    // Without a sunrise the obliquity factor is 2.5*D*w as it stands, or 3.5 beyond pi/2.
    float q_factor = obliquity_factor(distance, hop_weight);
    if (!sun_rises) {
        q_factor = store(double{2.5f} * distance * hop_weight);
        if (q_factor > kHalfPi) q_factor = 3.5f;
    }

    float mu = store((1 + double{in.sunspot_number} / 250) *
                     std::sqrt(6 + 58 * std::sqrt(double{m_factor})) * q_factor);
    mu = store(mu * (1 - double{0.1f} * std::exp((day_length - 24.0) / 3)));
    mu = store(mu * (1 + double{0.1f} * (1 - sgn(lat1) * sgn(lat2))));
    mu = store(mu * (1 - double{0.1f} -
                     double{0.1f} * sgn(std::fabs(std::sin(double{point_lat})) -
                                        std::cos(double{point_lat}))));
    return mu;
}

}  // namespace

float muf_radians(float degrees) {
    return store(double{degrees} * double{kPi / 180});
}

float sunspot_from_flux(float solar_flux) {
    const double f = solar_flux;
    const float r = store(double{1.797429f} * f - double{0.003384356f} * f * f - double{103.7767f} +
                          double{0.000004525515f} * f * f * f);
    return store(std::floor(double{r} * 100 + 0.5) / 100);
}

std::optional<std::string_view> muf_path_problem(float home_latitude, float home_longitude,
                                                 float dx_latitude, float dx_longitude) {
    if (!std::isfinite(home_latitude) || !std::isfinite(home_longitude) ||
        !std::isfinite(dx_latitude) || !std::isfinite(dx_longitude))
        return "a station position is not a finite number";
    if (std::fabs(home_latitude) > kHalfPi || std::fabs(dx_latitude) > kHalfPi)
        return "a station latitude lies beyond a pole";
    // The azimuth divides by cos of the DX latitude; in single precision it is noise at a pole.
    if (std::fabs(dx_latitude) == kHalfPi) return "the DX station is on a pole";
    // Closer than single precision resolves the distance (about 1.6 km), the path has no direction.
    if (path_cosine(home_latitude, home_longitude, dx_latitude, dx_longitude) >= 1)
        return "the home and DX stations are at one place (under about 1.6 km apart)";
    return std::nullopt;
}

float predict_muf(float home_latitude, float home_longitude, float dx_latitude, float dx_longitude,
                  int month, int day, float utc_hour, float sunspot_number) {
    if (const auto problem =
            muf_path_problem(home_latitude, home_longitude, dx_latitude, dx_longitude))
        throw std::invalid_argument("predict_muf: " + std::string(*problem));
    if (month < 1 || month > 12) throw std::invalid_argument("predict_muf: month outside 1..12");
    if (day < 1 || day > 31) throw std::invalid_argument("predict_muf: day outside 1..31");
    if (!(utc_hour >= 0 && utc_hour <= 24))
        throw std::invalid_argument("predict_muf: hour outside 0..24");
    if (!std::isfinite(sunspot_number))
        throw std::invalid_argument("predict_muf: sunspot number not finite");

    const MufQuery query{home_latitude, home_longitude, dx_latitude,   dx_longitude, month,
                         day,           utc_hour,       sunspot_number};
    const float distance =
        model_acos(path_cosine(home_latitude, home_longitude, dx_latitude, dx_longitude));
    float hops = store(double{1.59f} * distance);
    if (hops < 1) hops = 1;
    float hop_weight = store(1.0 / hops);
    // A one-hop path keeps full weight; any longer path weighs each control point by half.
    if (hop_weight != 1) hop_weight = 0.5f;

    const float first = store(1 / (2.0 * hops));
    const float limit = store(1 - 1 / (2.0 * hops));
    const float step = store(double{0.9999f} - 1.0 / hops);
    // At most two points: f0 always, f0 + step while the step is positive and within the limit. For
    // K = 1 and K > 1.0002 that is the stepping loop; for K just above 1 it replaces no point or
    // thousands.
    float muf = store(100);
    auto take = [&](float fraction) {
        const float mu = control_point_muf(query, distance, hop_weight, fraction);
        if (mu <= muf) muf = mu;
    };
    take(first);
    const float second = store(double{first} + step);
    if (step > 0 && second <= limit) take(second);
    return muf;
}

}  // namespace orva
