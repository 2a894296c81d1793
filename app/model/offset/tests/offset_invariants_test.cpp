// Every fixture case against the invariants of an offset: its distance from
// the source, no crossings, the ring count and orientation, and where the
// rings lie.
#include "offset/offset_shapes.h"
#include "offset_fixture.h"
#include "offset_test_util.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace offset_test;

// Ten times finer than the flatness the offset uses for its source, so the chords of the check
// itself add little to the distances it measures.
constexpr float kCheckFlatness = 0.001f;

struct Outcome {
    std::vector<Ring> source;
    std::vector<Ring> results; // one ring a result shape (results are single figures)
};

Outcome RunCase(const Fixture& f, const OffsetCase& c, Results& out)
{
    const CShape shape(f.shapes.at(c.shape));
    Offset(shape, c.kind, c.corner, c.distance, out);
    Outcome o;
    o.source = FlatRings(shape.GetPath(), kCheckFlatness);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::vector<Ring> rings = FlatRings(out[i].GetPath(), kCheckFlatness);
        EXPECT_EQ(rings.size(), 1u) << c.name << ": result " << i;
        o.results.insert(o.results.end(), rings.begin(), rings.end());
    }
    return o;
}

// Round corners keep every point of the result at `d` from the source. Sharp ones reach further:
// at a right angle with d=5 the tip is 5 * sqrt(2), about 7.07, away, so corner 0 gets only a
// lower bound for its points.
void CheckDistances(const OffsetCase& c, const Outcome& o)
{
    const double d = c.distance, tol = c.tolerance;
    for (const Ring& r : o.results) {
        for (qm::PointF p : r.points) {
            const double dist = DistanceToRings(p, o.source);
            if (c.corner != 0)
                EXPECT_NEAR(dist, d, tol) << c.name << " at " << p.x << ", " << p.y;
            else
                EXPECT_GE(dist, d - tol) << c.name << " at " << p.x << ", " << p.y;
        }
        // Straight stretches between points at the distance (not the legs
        // of a sharp outer corner) run along the offset lines.
        for (std::size_t k = 1; k < r.points.size() && c.corner == 0; ++k) {
            const qm::PointF a = r.points[k - 1], b = r.points[k];
            if (std::fabs(DistanceToRings(a, o.source) - d) > tol || std::fabs(DistanceToRings(b, o.source) - d) > tol)
                continue;
            // A chord that cuts a corner has both ends at `d` but its middle nearer: from (0, -5)
            // to (5, 0) round a corner at (0, 0), the middle (2.5, -2.5) is only 3.54 away.
            const qm::PointF mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
            EXPECT_NEAR(DistanceToRings(mid, o.source), d, tol) << c.name << " between " << a.x << ", " << a.y
                                                                << " and " << b.x << ", " << b.y;
        }
    }
}

void CheckRings(const OffsetCase& c, const Outcome& o)
{
    // The first figure stands for the whole source. An empty source counts as open, so `front()`
    // below is not reached for it.
    const bool closedSource = !o.source.empty() && o.source.front().closed;
    int open = 0;
    for (std::size_t i = 0; i < o.results.size() && closedSource; ++i) {
        const Ring& r = o.results[i];
        if (!r.closed) {
            ++open;
            continue;
        }
        // One word for all rings, or one a ring in result order.
        const std::string want = c.orient.size() == 1 ? c.orient[0] : i < c.orient.size() ? c.orient[i] : "?";
        // With a list of two or more words, a ring past its end gets "?", which matches neither
        // turn and fails. Open rings take up a place in the list too.
        if (want == "any")
            continue;
        // Only the signs are compared, so it does not matter which way the source was drawn.
        const double source = SignedArea(o.source.front().points), result = SignedArea(r.points);
        const bool same = (source > 0) == (result > 0);
        EXPECT_EQ(same ? "same" : "other", want) << c.name << " ring " << i;
    }
    if (!closedSource)
        return;
    EXPECT_EQ(open, c.fragments) << c.name;
    if (c.kind == OFFSET_OUTSIDE) {
        // Each source figure lies within one of the rings.
        for (const Ring& s : o.source) {
            // All points of the figure must lie in the same ring; half in one and half in another
            // is not enough.
            bool enclosed = false;
            for (const Ring& r : o.results) {
                bool all = true;
                for (qm::PointF p : s.points)
                    all = all && Inside(p, r.points);
                enclosed = enclosed || all;
            }
            EXPECT_TRUE(enclosed) << c.name;
        }
    }
    if (c.kind == OFFSET_INSIDE) {
        for (const Ring& r : o.results)
            for (qm::PointF p : r.points) {
                bool inside = false;
                for (const Ring& s : o.source)
                    inside = inside || Inside(p, s.points);
                EXPECT_TRUE(inside) << c.name << " at " << p.x << ", " << p.y;
            }
    }
}

TEST(OffsetInvariants, EveryFixtureCase)
{
    const Fixture f = ReadFixture("offset_cases.txt");
    // A fixture that could not be read must not pass as a run without cases.
    ASSERT_FALSE(f.cases.empty());
    for (const OffsetCase& c : f.cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(f.shapes.count(c.shape)) << c.shape;
        Results out;
        const Outcome o = RunCase(f, c, out);
        // A count below 0, the default, means that the case does not fix one.
        if (c.count >= 0) {
            EXPECT_EQ(static_cast<int>(out.size()), c.count);
        }
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ(out[i].GetColor(), 0u);
        CheckDistances(c, o);
        CheckRings(c, o);
        EXPECT_FALSE(AnyCrossing(o.results));
    }
}

} // namespace
