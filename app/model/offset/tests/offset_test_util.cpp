/*
 * Builds source outlines for the offset tests, runs OffsetShapes on them and measures what comes
 * out. Offset lends the caller's shapes to a temporary list and lets the results collect in a
 * Results, which owns and deletes them. FlatRings then turns a curved path into straight-sided
 * rings, the form that the distance and crossing measures work on. Coordinates are floats, but the
 * measures compute in double so that small differences survive. The one state carried between
 * calls is the caller's random generator.
 */
#include "offset_test_util.h"

#include "offset/offset_shapes.h"

#include <algorithm>
#include <cmath>

namespace offset_test {

Points Square(float x, float y, float side, bool clockwiseOnScreen)
{
    Points p{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    // The first point stays in place and the rest is reversed: (0, 0), (0, 100), (100, 100), (100,
    // 0) for side 100.
    if (!clockwiseOnScreen)
        std::reverse(p.begin() + 1, p.end());
    return p;
}

qm::Path LetterOutline(std::mt19937& rng, float cx, float cy)
{
    std::uniform_real_distribution<float> radius(2.5f, 5.0f), pull(-0.6f, 0.6f);
    const int n = 10 + static_cast<int>(rng() % 20);
    Points a;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * 3.141592653589793 * i / n;
        const float r = radius(rng);
        a.push_back({cx + r * static_cast<float>(std::cos(t)), cy + r * static_cast<float>(std::sin(t))});
    }
    qm::Path path;
    path.AddLines({&a[0], 1});
    for (int i = 0; i < n; ++i) {
        const qm::PointF p = a[i], q = a[(i + 1) % n];
        if (i % 3 == 0) {
            path.AddLine(p.x, p.y, q.x, q.y);
            continue;
        }
        const float k = pull(rng);
        // Each handle starts a third of the way along the chord and moves by k times the way to
        // the centre. With k = 0 the curve is straight; a positive k pulls it inward, a negative
        // one pushes it outward.
        const qm::PointF c1{p.x + (q.x - p.x) / 3 + (cx - p.x) * k, p.y + (q.y - p.y) / 3 + (cy - p.y) * k};
        const qm::PointF c2{q.x - (q.x - p.x) / 3 + (cx - q.x) * k, q.y - (q.y - p.y) / 3 + (cy - q.y) * k};
        path.AddBezier(p, c1, c2, q);
    }
    path.CloseFigure();
    return path;
}

// Walks from the head, so the cost grows with i. There is no range check: i must be below size().
const CShape& Results::operator[](std::size_t i) const
{
    POSITION pos = list.GetHeadPosition();
    while (i-- > 0)
        CShapeList::GetNext(pos);
    return *CShapeList::GetAt(pos);
}

void Offset(const std::vector<const CShape*>& shapes, int kind, int corner, float distance, Results& out)
{
    CShapeList in;
    for (const CShape* s : shapes)
        in.AddTail(const_cast<CShape*>(s));
    OffsetShapes(in, out.list, kind, corner, distance);
    // The shapes belong to the caller and may be temporaries or locals, so the list lets go of the
    // pointers without deleting them.
    in.RemoveAll();
}

void Offset(const CShape& shape, int kind, int corner, float distance, Results& out)
{
    Offset(std::vector<const CShape*>{&shape}, kind, corner, distance, out);
}

std::vector<Ring> FlatRings(const qm::Path& path, float flatness)
{
    qm::Path flat = path;
    // Flatten works in place, hence the copy. The figures are read afterwards, because their spans
    // index the flattened points.
    flat.Flatten(flatness);
    std::vector<Ring> rings;
    for (const qm::FigureSpan& f : flat.Figures()) {
        const auto pts = flat.Points().subspan(f.first, f.count);
        rings.push_back({Points(pts.begin(), pts.end()), f.closed});
    }
    return rings;
}

namespace {

double SegmentDistance(qm::PointF q, qm::PointF a, qm::PointF b)
{
    const double ex = b.x - static_cast<double>(a.x), ey = b.y - static_cast<double>(a.y);
    const double qx = q.x - static_cast<double>(a.x), qy = q.y - static_cast<double>(a.y);
    const double len2 = ex * ex + ey * ey;
    // Clamping keeps the foot on the segment. For (3, 4) against (0, 0) to (10, 0), t is 0.3 and
    // the distance 4. A segment of length zero takes t = 0, which avoids 0 / 0 and measures to its
    // point.
    const double t = len2 > 0 ? std::clamp((qx * ex + qy * ey) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(qx - t * ex, qy - t * ey);
}

double Cross(qm::PointF o, qm::PointF a, qm::PointF b)
{
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

// The segments of a ring, the closing one included for a closed ring.
template <typename F>
void ForEachSegment(const Ring& r, F f)
{
    for (std::size_t k = 1; k < r.points.size(); ++k)
        f(r.points[k - 1], r.points[k]);
    // With two points the closing segment would only retrace the first one.
    if (r.closed && r.points.size() > 2)
        f(r.points.back(), r.points.front());
}

} // namespace

double DistanceToRings(qm::PointF q, const std::vector<Ring>& rings)
{
    double best = INFINITY;
    for (const Ring& r : rings) {
        // A single point has no segment, so it is measured as one of length zero. With no rings at
        // all the result stays infinite.
        if (r.points.size() == 1)
            best = std::min(best, SegmentDistance(q, r.points[0], r.points[0]));
        ForEachSegment(r, [&](qm::PointF a, qm::PointF b) { best = std::min(best, SegmentDistance(q, a, b)); });
    }
    return best;
}

double SignedArea(const Points& p)
{
    double a = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const qm::PointF u = p[i], v = p[(i + 1) % p.size()];
        // For the clockwise square of side 100 at (0, 0) the terms are 0, 10000, 10000 and 0,
        // which gives an area of +10000.
        a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return a / 2;
}

bool Inside(qm::PointF q, const Points& polygon)
{
    bool in = false;
    if (polygon.empty())
        return false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const qm::PointF a = polygon[i], b = polygon[j];
        // Counts the edges that a ray to the right of q crosses. The strict test on one side only
        // counts a corner at the ray's height once, and it leaves out level edges, so the division
        // has a nonzero divisor.
        if ((a.y > q.y) != (b.y > q.y) &&
            q.x < (static_cast<double>(b.x) - a.x) * (q.y - static_cast<double>(a.y)) / (static_cast<double>(b.y) - a.y) + a.x)
            in = !in;
    }
    return in;
}

bool SegmentsCross(qm::PointF a, qm::PointF b, qm::PointF c, qm::PointF d)
{
    const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    // Each segment's ends must lie strictly on opposite sides of the other. A shared end or a
    // collinear one gives 0 and fails, so AnyCrossing needs no special case for neighbours.
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool AnyCrossing(const std::vector<Ring>& rings)
{
    struct Seg {
        qm::PointF a, b;
    };
    std::vector<Seg> segs;
    for (const Ring& r : rings)
        ForEachSegment(r, [&](qm::PointF a, qm::PointF b) { segs.push_back({a, b}); });
    for (std::size_t i = 0; i < segs.size(); ++i)
        for (std::size_t j = i + 1; j < segs.size(); ++j)
            if (SegmentsCross(segs[i].a, segs[i].b, segs[j].a, segs[j].b))
                return true;
    return false;
}

} // namespace offset_test
