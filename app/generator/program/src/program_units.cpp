/*
 * Turns lengths and settings into integer fields by scaling them in double precision and passing
 * them through CheckedTruncate. That template holds the range rules for every conversion to an
 * integer here.
 */
#include "program/program_units.h"

#include <cmath>
#include <limits>

namespace {

template <typename Int>
Int CheckedTruncate(double value, RangeCheck& check)
{
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max());
    // NaN compares false with both limits, so without this test it would reach the cast, whose
    // result is undefined.
    if (std::isnan(value)) {
        check.Raise();
        return 0;
    }
    // Truncation comes before the range tests so that a fraction beyond the limit is accepted:
    // 32767.9 becomes 32767 and fits an int16.
    const double t = std::trunc(value);
    if (t < lo) {
        check.Raise();
        return std::numeric_limits<Int>::min();
    }
    if (t > hi) {
        check.Raise();
        return std::numeric_limits<Int>::max();
    }
    return static_cast<Int>(t);
}

} // namespace

std::optional<std::int32_t> TryMmToUnits(float mm)
{
    RangeCheck check;
    const std::int32_t units = MmToUnits(mm, check);
    if (check.Raised())
        return std::nullopt;
    return units;
}

std::int32_t MmToUnits(float mm, RangeCheck& check)
{
    // Widening before multiplying avoids a second rounding to single precision, which could lift a
    // product to the next whole unit.
    return CheckedTruncate<std::int32_t>(static_cast<double>(mm) * 10000.0, check);
}

double UnitsToMm(std::int32_t units)
{
    return static_cast<double>(units) * 9.999999747378752e-05;
}

std::int32_t TimesThousand(double value, RangeCheck& check)
{
    return CheckedTruncate<std::int32_t>(value * 1000.0, check);
}

std::int32_t TruncateToInt32(double value, RangeCheck& check)
{
    return CheckedTruncate<std::int32_t>(value, check);
}

std::int16_t TruncateToInt16(double value, RangeCheck& check)
{
    return CheckedTruncate<std::int16_t>(value, check);
}
