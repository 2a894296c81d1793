// Sine and cosine of angles in degrees, exact at multiples of 90 degrees.
#pragma once

#include <cmath>
#include <numbers>

namespace qm::detail {

struct CosSin {
    double cos;
    double sin;
};

// Whole values below this size pass through a long unchanged.
inline constexpr double kWholeLimit = 1e15;

// True when v is a whole number; for |v| < kWholeLimit, `whole` is it.
inline bool IsWhole(double v, long& whole)
{
    if (!(std::fabs(v) < kWholeLimit))
        return v == std::floor(v);
    whole = static_cast<long>(v);
    return static_cast<double>(whole) == v;
}

inline CosSin CosSinDegrees(double degrees)
{
    double turns = degrees / 90.0;
    long whole = 0;
    if (std::fabs(turns) < kWholeLimit && IsWhole(turns, whole)) {
        long quarter = whole % 4;
        if (quarter < 0)
            quarter += 4;
        static constexpr CosSin kQuarters[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        return kQuarters[quarter];
    }
    double r = degrees * (std::numbers::pi / 180.0);
    return {std::cos(r), std::sin(r)};
}

} // namespace qm::detail
