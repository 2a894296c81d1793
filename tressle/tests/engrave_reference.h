// Plain, obvious versions of the engraving computations, pixel by pixel and
// line by line, against which the library's fast ones must agree exactly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "grade_levels.h"
#include "rings/path_ring.h"
#include "vector_engraver.h"

namespace tressle::test {

struct Seg {
    double x0, y0, x1, y1;
    int flag, startLevel, endLevel;
    bool operator==(const Seg&) const = default;
};

std::vector<Seg> SegmentsOf(const PathSegment* ring);
std::vector<Seg> SegmentsOf(const PathObject* object);
std::string Describe(const std::vector<Seg>& segs);

// A 1-bit image as rows of pixels, true meaning burn.
using BitImage = std::vector<std::vector<bool>>;

// Scan lines of a burn image in pixel units, walking every pixel of each
// scanned row; line k at the accumulated height t.
std::vector<Seg> ReferenceScanRows(const BitImage& image, double step, int rowOrder, int oneWay);

// ComputeLevels as ring passes over the whole image, then ReferenceRaiseRidges.
void ReferenceComputeLevels(LevelImage& image, int rings);
// The ridge spread as a recursion from every ridge pixel, in row order.
void ReferenceRaiseRidges(LevelImage& image, int rings);

// Crossings of every edge of every closed object on every line.
std::vector<Seg> ReferenceScanIntersect(PathObject* ring, double step, int oneWay, int rowOrder);
// The even-odd fill toggling pixel by pixel.
void ReferenceFillEvenOdd(Raster& image, const PathObject* ring, const ScanBox& box);

} // namespace tressle::test
