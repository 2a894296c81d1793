/*
 * Guards the values bound for 32-bit float fields, so that neither infinities nor NaN nor doubles
 * beyond float range pass.
 */
#include "machine_fields.h"

#include <cmath>
#include <limits>

namespace zentrac {

bool ToWireFloat(double value, float& out)
{
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (!std::isfinite(value) || value > kLargest || value < -kLargest)
        return false;
    out = static_cast<float>(value);
    return true;
}

bool IsWireFloat(float value)
{
    return std::isfinite(value);
}

} // namespace zentrac
