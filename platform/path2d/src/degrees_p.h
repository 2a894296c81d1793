// Sine and cosine of angles in degrees, exact at multiples of 90 degrees.
#pragma once

#include <cmath>
#include <numbers>

namespace qm::detail {

struct CosSin {
    double cos;
    double sin;
};

inline CosSin CosSinDegrees(double degrees)
{
    double turns = degrees / 90.0;
    if (turns == std::floor(turns) && std::fabs(turns) < 1e15) {
        long quarter = static_cast<long>(std::fmod(turns, 4.0));
        if (quarter < 0)
            quarter += 4;
        static constexpr CosSin kQuarters[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        return kQuarters[quarter];
    }
    double r = degrees * (std::numbers::pi / 180.0);
    return {std::cos(r), std::sin(r)};
}

} // namespace qm::detail
