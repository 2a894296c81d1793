#pragma once

#include "path2d/path.h"

namespace qm::detail {

// Flatness raised to the layer's smallest value; NaN counts as too small.
inline double UsableFlatness(float flatness)
{
    return flatness >= Path::kMinFlatness ? double(flatness) : double(Path::kMinFlatness);
}

} // namespace qm::detail
