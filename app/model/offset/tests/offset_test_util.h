// Helpers of the offset tests: source shapes, result lists that delete
// their shapes, and geometry measures on flattened outlines.
#pragma once

#include "join_fixture.h"
#include "path2d/path.h"
#include "shape/shape.h"
#include "shape/shape_list.h"

#include <random>
#include <vector>

namespace offset_test {

using joining_test::Points;
using joining_test::PolylinePath;

// A polyline figure: its points and whether it is closed.
struct Ring {
    Points points;
    bool closed = true;
};

Points Square(float x, float y, float side, bool clockwiseOnScreen = true);

// The shapes of an offset run, deleted with the list.
class Results {
public:
    Results() = default;
    Results(const Results&) = delete;
    Results& operator=(const Results&) = delete;
    ~Results() { list.DeleteAll(); }
    std::size_t size() const { return list.GetCount(); }
    const CShape& operator[](std::size_t i) const;

    CShapeList list;
};

// A closed letter-like outline around (cx, cy), about 5 to 10 mm across:
// lines and Bezier bowls whose handles pull in or out.
qm::Path LetterOutline(std::mt19937& rng, float cx, float cy);

// Runs OffsetShapes on the shapes.
void Offset(const std::vector<const CShape*>& shapes, int kind, int corner, float distance, Results& out);
void Offset(const CShape& shape, int kind, int corner, float distance, Results& out);

// The figures of a path flattened at `flatness`.
std::vector<Ring> FlatRings(const qm::Path& path, float flatness);

double DistanceToRings(qm::PointF q, const std::vector<Ring>& rings);
// Signed area of a polygon (positive: clockwise on screen, y down).
double SignedArea(const Points& points);
bool Inside(qm::PointF q, const Points& polygon);
// True when two segments cross at a point inside both (touching ends do
// not count).
bool SegmentsCross(qm::PointF a, qm::PointF b, qm::PointF c, qm::PointF d);
// True when some pair of non-adjacent segments of the rings cross.
bool AnyCrossing(const std::vector<Ring>& rings);

} // namespace offset_test
