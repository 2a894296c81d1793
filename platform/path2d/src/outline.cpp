/*
 * Answers hit tests against a path: whether a point or a rectangle touches the outline drawn with
 * a given pen width, and whether a point lies in the fill. Each query checks its arguments, then
 * gives detail::VisitChords two callbacks, one that says whether a cubic can matter and one that
 * judges a single chord. Band carries state from chord to chord, so the point query depends on
 * chords arriving in path order. Distances are compared as squares, which avoids square roots.
 */
#include "path2d/path.h"

#include "chords_p.h"
#include "flatness_p.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

struct Vec {
    double x, y;
};

Vec Sub(PointF a, PointF b) { return {double(a.x) - b.x, double(a.y) - b.y}; }

double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }

// Projects q onto the line, clamps the foot to the segment and measures from there. For a (0,0), b
// (10,0), q (13,4), u is 130/100 clamped to 1, leaving (3,4) and a result of 25. A zero-length
// segment uses u = 0, the distance to a.
double PointSegment2(PointF q, PointF a, PointF b)
{
    Vec ab = Sub(b, a), aq = Sub(q, a);
    double len2 = Dot(ab, ab);
    double u = len2 > 0.0 ? std::clamp(Dot(aq, ab) / len2, 0.0, 1.0) : 0.0;
    Vec d{aq.x - u * ab.x, aq.y - u * ab.y};
    return Dot(d, d);
}

// The band of a polyline: every chord's own strip (points whose foot lies on
// the chord) plus a round join at each vertex between two chords of a figure,
// covering only the wedge outside both strips. A free end gets no join, so
// open figures end flat.
class Band {
public:
    Band(PointF q, double half) : q_(q), half2_(half * half) {}

    bool Hits(const detail::Chord& c)
    {
        if (c.first) {
            havePrev_ = false;
            firstPending_ = true;
        }
        // A chord after a gap has no known neighbour before it, so no join is tested at its start.
        // If the figure's first direction is still pending it is given up, and the closing join is
        // then skipped as well.
        if (c.afterGap) {
            havePrev_ = false;
            firstPending_ = false;
        }
        const Vec d = Sub(c.b, c.a);
        // Zero-length chords have no direction. Skipping them keeps prevDir_ from the last real
        // chord, so repeated points do not lose the join.
        if (Dot(d, d) > 0.0) {
            if ((havePrev_ && InJoin(c.a, prevDir_, d)) || InStrip(c.a, d))
                return true;
            if (firstPending_) {
                firstDir_ = d;
                haveFirst_ = true;
                firstPending_ = false;
            }
            prevDir_ = d;
            havePrev_ = true;
        }
        // This stands outside the length test so that a zero-length last chord still ends the
        // figure. The closing join uses the last and first real directions.
        if (c.last) {
            bool wrap = c.closed && havePrev_ && haveFirst_ && InJoin(c.b, prevDir_, firstDir_);
            havePrev_ = haveFirst_ = firstPending_ = false;
            return wrap;
        }
        return false;
    }

private:
    bool InStrip(PointF a, Vec d) const
    {
        Vec aq = Sub(q_, a);
        double len2 = Dot(d, d), along = Dot(aq, d);
        if (along < 0.0 || along > len2)
            return false;
        // cross squared over len2 is the squared distance to the line; multiplying out avoids the
        // division. With d (10,0), q at (4,2) from a and half 2, 400 <= 4 * 100 just hits.
        double cross = aq.x * d.y - aq.y * d.x;
        return cross * cross <= half2_ * len2;
    }

    bool InJoin(PointF v, Vec in, Vec out) const
    {
        Vec vq = Sub(q_, v);
        // The point must lie past the end of the incoming chord and before the start of the
        // outgoing one. For in (1,0), out (0,1), an offset of (1,-1) passes both tests and hits
        // once half2_ reaches 2.
        return Dot(vq, vq) <= half2_ && Dot(vq, in) >= 0.0 && Dot(vq, out) <= 0.0;
    }

    PointF q_;
    double half2_;
    bool havePrev_ = false, haveFirst_ = false, firstPending_ = false;
    Vec prevDir_{}, firstDir_{};
};

double PointRect2(PointF q, const detail::Box& r)
{
    double dx = std::max({double(r.minX) - q.x, 0.0, double(q.x) - r.maxX});
    double dy = std::max({double(r.minY) - q.y, 0.0, double(q.y) - r.maxY});
    return dx * dx + dy * dy;
}

// Liang-Barsky: does the chord a-b meet the closed box?
bool ChordMeetsBox(PointF a, PointF b, const detail::Box& r)
{
    // t0 to t1 is the part of the chord still inside the sides tested so far. From (0,0) to (10,0)
    // with a box spanning x 2..4 and y -1..1, it shrinks to 0.2..0.4, so they meet.
    double t0 = 0.0, t1 = 1.0;
    double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(a.x) - r.minX, double(r.maxX) - a.x, double(a.y) - r.minY, double(r.maxY) - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
        } else {
            double t = q[i] / p[i];
            if (p[i] < 0.0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
    }
    return t0 <= t1;
}

double ChordBox2(PointF a, PointF b, const detail::Box& r)
{
    if (ChordMeetsBox(a, b, r))
        return 0.0;
    const PointF corners[4] = {{r.minX, r.minY}, {r.maxX, r.minY}, {r.maxX, r.maxY}, {r.minX, r.maxY}};
    // When the two are apart, the shortest distance involves an end of the chord or a corner of
    // the box, so these six candidates are enough.
    double d = std::min(PointRect2(a, r), PointRect2(b, r));
    for (PointF c : corners)
        d = std::min(d, PointSegment2(c, a, b));
    return d;
}

// Could the cubic with control points p[0..3] come within reach of q? The
// hull's x range is checked first, which rejects most cubics at once.
bool Near(const PointF* p, PointF q, float reach)
{
    const float lo = q.x - reach, hi = q.x + reach;
    if ((p[0].x < lo && p[1].x < lo && p[2].x < lo && p[3].x < lo) ||
        (p[0].x > hi && p[1].x > hi && p[2].x > hi && p[3].x > hi))
        return false;
    const detail::Box box = detail::HullBox(p[0], p[1], p[2], p[3]);
    return q.y >= box.minY - reach && q.y <= box.maxY + reach;
}

} // namespace

bool Path::IsOutlineVisible(float x, float y, float penWidth, float flatness) const
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(penWidth) || penWidth < 0.0f) {
        Fail(PathStatus::InvalidParameter);
        return false;
    }
    const PointF q{x, y};
    const double half = penWidth / 2.0;
    Band band(q, half);
    // The reach is widened a little because half is rounded to float; a cubic that just touches
    // the band must not be dropped before its chords are tested.
    return detail::VisitChords(
        points_, types_, detail::UsableFlatness(flatness), false,
        [&](const PointF* p) { return Near(p, q, static_cast<float>(half) * 1.0001f + 1e-6f); },
        [&](const detail::Chord& c) { return band.Hits(c); });
}

bool Path::OutlineMeetsRect(const RectF& rect, float penWidth, float flatness) const
{
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) ||
        !std::isfinite(rect.height) || !std::isfinite(penWidth) || penWidth < 0.0f) {
        Fail(PathStatus::InvalidParameter);
        return false;
    }
    // A negative width or height is accepted by sorting the edges: x 5 with width -3 gives 2..5.
    const detail::Box r{std::min(rect.x, rect.right()), std::min(rect.y, rect.bottom()),
                        std::max(rect.x, rect.right()), std::max(rect.y, rect.bottom())};
    const double half = penWidth / 2.0, half2 = half * half;
    return detail::VisitChords(
        points_, types_, detail::UsableFlatness(flatness), false,
        [&](const PointF* p) {
            const detail::Box box = detail::HullBox(p[0], p[1], p[2], p[3]);
            return box.minX <= r.maxX + half && box.maxX >= r.minX - half && box.minY <= r.maxY + half &&
                   box.maxY >= r.minY - half;
        },
        [&](const detail::Chord& c) { return ChordBox2(c.a, c.b, r) <= half2; });
}

bool Path::IsVisible(float x, float y, float flatness) const
{
    if (!std::isfinite(x) || !std::isfinite(y)) {
        Fail(PathStatus::InvalidParameter);
        return false;
    }
    int crossings = 0, winding = 0;
    detail::VisitChords(
        points_, types_, detail::UsableFlatness(flatness), true,
        [&](const PointF* p) {
            const detail::Box box = detail::HullBox(p[0], p[1], p[2], p[3]);
            return box.minY <= y && box.maxY >= y;
        },
        [&](const detail::Chord& c) {
            // An end exactly on y counts as not above it, so a vertex passed through is counted
            // once and horizontal chords are skipped, which also keeps the divisor nonzero. The
            // chord (0,0)-(10,10) at y 5 crosses at x 5 and counts for a point at x 3.
            if ((c.a.y > y) != (c.b.y > y)) {
                double cross = c.a.x + (double(y) - c.a.y) * (double(c.b.x) - c.a.x) / (double(c.b.y) - c.a.y);
                if (cross > x) {
                    ++crossings;
                    winding += c.b.y > c.a.y ? 1 : -1;
                }
            }
            // No single chord settles the answer, so the callback never reports a hit.
            return false;
        });
    // Two nested squares running the same way give a point in the inner one 2 crossings and a
    // winding of 2 or -2: outside for Alternate, inside otherwise.
    return fillMode_ == FillMode::Alternate ? (crossings % 2) != 0 : winding != 0;
}

} // namespace qm
