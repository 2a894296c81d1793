/*
 * Decides whether points, segments and whole polygons lie inside a polygon given as a ring of
 * segments. IsPolygonInside passes each edge to IsSegmentInside, which combines boundary, crossing
 * and midpoint checks, and these rest on the quadrant winding of IsPointInPolygon. Comparisons use
 * plain doubles without a tolerance, so touching means exact equality. The rings are only read and
 * must be properly circular, as the walks stop on returning to the head.
 */
#include "polygon_tests.h"

#include <algorithm>
#include <vector>

namespace tressle {
namespace {

int Quadrant(PathPoint q, PathPoint p) {
    // Quadrants run 1 to 4 in turning order around p, and ties go to the low side, so a point
    // level with p has one definite quadrant.
    if (q.x <= p.x) return q.y <= p.y ? 1 : 4;
    return q.y <= p.y ? 2 : 3;
}

int CountSegments(const PathSegment* ring, int atLeast) {
    int n = 0;
    const PathSegment* s = ring;
    do {
        ++n;
        s = s->next;
    } while (s != ring && n < atLeast);
    return n;
}

// Quadrant change from u to v about p, for v's quadrant q2 and u's q1.
int QuadrantStep(int q1, int q2, PathPoint u, PathPoint v, PathPoint p) {
    const int d = q2 - q1;
    if (d == 3) return -1;
    if (d == -3) return 1;
    // Opposite quadrants leave the direction open, so the side on which the edge passes p at
    // height p.y decides it. The two heights differ here, so the division is never by zero. For p
    // (0,0), u (-1,-1), v (3,1), x is 1 and the step stays +2.
    if (d == 2 || d == -2) {
        const double x = v.x - (u.x - v.x) * (v.y - p.y) / (u.y - v.y);
        return x < p.x ? -d : d;
    }
    return d;
}

// Inside or on the boundary.
bool PointCovered(const PathSegment* g, PathPoint p) {
    // Edges are tested first because the winding test alone counts only some boundary points as
    // inside.
    const PathSegment* s = g;
    do {
        if (PointOnSegment(StartOf(s), EndOf(s), p)) return true;
        s = s->next;
    } while (s != g);
    return IsPointInPolygon(g, p) != 0;
}

} // namespace

int IsPointInPolygon(const PathSegment* ring, PathPoint p) {
    if (ring == nullptr || CountSegments(ring, 3) < 3) return 0;
    const PathPoint v0 = StartOf(ring);
    const PathSegment* s = ring;
    while (EndOf(s) == v0) {
        s = s->next;
        if (s == ring) return 0;
    }
    PathPoint u = v0;
    int q = Quadrant(v0, p);
    int sum = 0;
    while (true) {
        const PathPoint v = EndOf(s);
        const int q2 = Quadrant(v, p);
        sum += QuadrantStep(q, q2, u, v, p);
        u = v;
        q = q2;
        s = s->next;
        while (s != ring && EndOf(s) == u) s = s->next;
        if (s == ring) break;
    }
    // One full turn in either direction means inside. For the square (0,0), (2,0), (2,2), (0,2)
    // and p (1,1) the quadrants go 1, 2, 3, 4, 1 and the steps add up to 4.
    return sum == 4 || sum == -4 ? 1 : 0;
}

int PointOnSegment(PathPoint a, PathPoint b, PathPoint c) {
    return (b.x - a.x) * (c.y - a.y) == (b.y - a.y) * (c.x - a.x) && (b.y - c.y) * (c.y - a.y) >= 0 &&
                   (b.x - c.x) * (c.x - a.x) >= 0
               ? 1
               : 0;
}

double CrossProduct(PathPoint a, PathPoint b, PathPoint c) {
    return (a.x - c.x) * (b.y - c.y) - (b.x - c.x) * (a.y - c.y);
}

int SegmentsIntersect(PathPoint a1, PathPoint a2, PathPoint b1, PathPoint b2) {
    // Separate segments on one line give zero cross products and would pass the side tests below,
    // so disjoint boxes must be rejected first.
    if (std::max(a1.x, a2.x) < std::min(b1.x, b2.x) || std::max(b1.x, b2.x) < std::min(a1.x, a2.x) ||
        std::max(a1.y, a2.y) < std::min(b1.y, b2.y) || std::max(b1.y, b2.y) < std::min(a1.y, a2.y))
        return 0;
    // A negative product puts b1 and b2 strictly on the same side of line a1-a2; zero means
    // touching and passes.
    if (CrossProduct(b1, a2, a1) * CrossProduct(a2, b2, a1) < 0) return 0;
    if (CrossProduct(b2, a2, b1) * CrossProduct(a1, b2, b1) < 0) return 0;
    return 1;
}

// The touch-point test: both ends covered, no proper crossing of an edge,
// and every stretch between consecutive touch points covered at its middle.
int IsSegmentInside(const PathSegment* g, PathPoint p1, PathPoint p2) {
    if (g == nullptr || !PointCovered(g, p1) || !PointCovered(g, p2)) return 0;
    std::vector<PathPoint> touches;
    const PathSegment* s = g;
    do {
        const PathPoint a = StartOf(s);
        const PathPoint b = EndOf(s);
        const bool p1On = PointOnSegment(a, b, p1) != 0;
        const bool p2On = PointOnSegment(a, b, p2) != 0;
        if (p1On && p2On) return 1;
        const bool aOn = PointOnSegment(p1, p2, a) != 0;
        const bool bOn = PointOnSegment(p1, p2, b) != 0;
        if (p1On) touches.push_back(p1);
        if (p2On) touches.push_back(p2);
        if (aOn) touches.push_back(a);
        if (bOn) touches.push_back(b);
        if (!p1On && !p2On && !aOn && !bOn && SegmentsIntersect(a, b, p1, p2)) return 0;
        s = s->next;
    } while (s != g);
    // All touch points lie on p1-p2, so sorting by x, then y, puts them in order along it,
    // vertical segments included.
    std::sort(touches.begin(), touches.end(), [](PathPoint l, PathPoint r) {
        return l.x < r.x || (l.x == r.x && l.y < r.y);
    });
    for (std::size_t i = 1; i < touches.size(); ++i) {
        // Nothing touches the boundary between neighbours, so the midpoint speaks for the whole
        // stretch. Across the open top of a U the midpoint over the notch is not covered, and the
        // result is 0.
        const PathPoint mid{(touches[i - 1].x + touches[i].x) / 2.0, (touches[i - 1].y + touches[i].y) / 2.0};
        if (!PointCovered(g, mid)) return 0;
    }
    return 1;
}

int IsPolygonInside(const PathSegment* g, const PathSegment* h) {
    if (g == nullptr || h == nullptr) return 0;
    const PathSegment* s = h;
    do {
        if (!IsSegmentInside(g, StartOf(s), EndOf(s))) return 0;
        s = s->next;
    } while (s != h);
    return 1;
}

} // namespace tressle
