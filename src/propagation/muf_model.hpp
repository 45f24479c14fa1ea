#pragma once

#include <optional>
#include <string_view>

namespace orva {

// Sunspot number from the solar flux index, rounded to two decimals (208 gives 164.39).
float sunspot_from_flux(float solar_flux);

// Why predict_muf cannot take this path, or nothing when it can. Angles in radians, latitude
// north-positive, longitude WEST-positive. Rejected: a non-finite angle, a latitude beyond a pole,
// a DX station on a pole, and stations too close together (under about 1.6 km) to resolve a path.
std::optional<std::string_view> muf_path_problem(float home_latitude, float home_longitude,
                                                 float dx_latitude, float dx_longitude);

// Maximum usable frequency in MHz (at most 100) of the short great-circle path between the home
// and the DX station on the given month (1..12) and day (1..31) at UTC hour 0..24, for sunspot
// number R. Throws std::invalid_argument for a path muf_path_problem rejects or an argument out
// of range, since the model's numbers would be meaningless there.
float predict_muf(float home_latitude, float home_longitude, float dx_latitude, float dx_longitude,
                  int month, int day, float utc_hour, float sunspot_number);

// Degrees to the model's radians, by the model's own value of pi.
float muf_radians(float degrees);

}  // namespace orva
