// The sweep of a drawing in rows of cells, nearest-next inside each cell.
#pragma once

#include <cstdint>
#include <vector>

#include "object_table.h"
#include "path_point.h"

namespace tressle {

// Smallest and largest row height and cell width the sweep works with.
inline constexpr double kMinBandSize = 0.1;
inline constexpr double kMaxBandSize = 1e10;

// The bands of one axis: band k spans first1 + k*step to first2 + k*step
// (either way round). The first band reaches 100 mm beyond the box, and
// consecutive bands overlap by 100 mm.
struct BandAxis {
    double first1 = 0.0;
    double first2 = 0.0;
    double step = 0.0;
    std::int64_t count = 1; // bands visited

    double Bound1(std::int64_t k) const { return first1 + static_cast<double>(k) * step; }
    double Bound2(std::int64_t k) const { return first2 + static_cast<double>(k) * step; }
    double Low(std::int64_t k) const;
    double High(std::int64_t k) const;
    // First band overlapping [a, b] (bounds included), or -1.
    std::int64_t FirstBand(double a, double b) const;
    bool Overlaps(std::int64_t k, double a, double b) const { return Low(k) <= b && High(k) >= a; }
};

// direction +1 sweeps from minV upwards, -1 from maxV downwards.
BandAxis MakeBandAxis(double minV, double maxV, double size, int direction);

struct BandSizes {
    double cellWidth = 100.0;
    double bandHeight = 100.0;
};

// One cell spanning the whole width; rows of about 300 objects each.
BandSizes ComputeDefaultBands(const ObjectTable& table, const std::vector<ObjectTable::Id>& ids, BandSizes current);
BandSizes ComputeDefaultBands(const std::vector<PathObject*>& objects, BandSizes current);

struct SweepSettings {
    BandSizes sizes;
    int startSide = 0; // 0 rows upward from the lowest y, 1 downward from the highest
    PathPoint start;
    bool autoStart = true;
};

// The objects `ids` (in ring order; each with its box stored and finite
// coordinates) in sweep order: the cells in visit order, each ordered
// nearest-next, then anything no cell took. Rows and cells that hold no object
// cost nothing.
std::vector<ObjectTable::Id> OrderByBands(ObjectTable& table, const std::vector<ObjectTable::Id>& ids,
                                          const SweepSettings& settings);
// The same on a list of objects.
std::vector<PathObject*> OrderByBands(const std::vector<PathObject*>& objects, const SweepSettings& settings);

} // namespace tressle
