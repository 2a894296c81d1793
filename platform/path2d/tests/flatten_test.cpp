/*
 * Checks that curves turned into line points stay within the flatness asked for, and that points
 * which are not part of a curve come through unchanged. Cubic computes curve points straight from
 * the control points, and ExpectWithin measures a flattened path against them in both directions.
 * PlainFlattenedPoints is a second, simpler computation of the flattened points, and the results
 * of FlattenedPoints and Flatten are compared with it for equality. The random tests put their
 * seed into the failure trace, so that a failing set of curves can be made again.
 */
#include "path_test_util.h"
#include "qm_test/random_seed.h"

#include <cmath>
#include <limits>
#include <random>

namespace qm {
namespace {

using test::PointsOf;
using test::TypesOf;

struct Cubic {
    PointF p[4];
    // Weights the control points in double and rounds to float once at the end. At t = 0.5 the
    // weights are 1/8, 3/8, 3/8 and 1/8, so y values 0, 10, 10, 0 give 7.5.
    PointF At(double t) const
    {
        double c = 1 - t;
        auto f = [&](float a, float b, float d, float e) {
            return static_cast<float>(c * c * c * a + 3 * t * c * c * b + 3 * t * t * c * d + t * t * t * e);
        };
        return {f(p[0].x, p[1].x, p[2].x, p[3].x), f(p[0].y, p[1].y, p[2].y, p[3].y)};
    }
};

double Distance(PointF a, PointF b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// Projects q onto the segment and clamps, so beyond an end the distance is to that end point. For
// a = (0, 0), b = (10, 0), q = (13, 4), u is 1.3, becomes 1, and the result is 5. A chord of zero
// length takes u = 0, which avoids a division by zero and measures to a.
double DistanceToChord(PointF q, PointF a, PointF b)
{
    double vx = double(b.x) - a.x, vy = double(b.y) - a.y;
    double len2 = vx * vx + vy * vy;
    double u = len2 > 0 ? ((q.x - a.x) * vx + (q.y - a.y) * vy) / len2 : 0;
    u = std::clamp(u, 0.0, 1.0);
    return std::hypot(q.x - (a.x + u * vx), q.y - (a.y + u * vy));
}

// Largest distance from any sample of the curve to the polyline, and from any
// polyline point to the curve samples.
void ExpectWithin(const Cubic& c, const Path& flat, double flatness, double scale)
{
    const auto pts = flat.Points();
    constexpr int kSamples = 2000;
    std::vector<PointF> curve;
    for (int i = 0; i <= kSamples; ++i)
        curve.push_back(c.At(double(i) / kSamples));
    double worstChord = 0;
    for (PointF q : curve) {
        // Stays at the maximum when the flattened path has fewer than two points, so an empty
        // result fails below instead of passing.
        double best = std::numeric_limits<double>::max();
        for (std::size_t i = 1; i < pts.size(); ++i)
            best = std::min(best, DistanceToChord(q, pts[i - 1], pts[i]));
        worstChord = std::max(worstChord, best);
    }
    EXPECT_LE(worstChord, flatness + 1e-6 * scale);
    for (PointF q : pts) {
        double best = std::numeric_limits<double>::max();
        for (std::size_t i = 1; i < curve.size(); ++i)
            best = std::min(best, DistanceToChord(q, curve[i - 1], curve[i]));
        // This direction allows no flatness, only a small tolerance: flattened points must lie on
        // the curve itself, and only the chords between them may leave it.
        EXPECT_LE(best, 1e-5 * scale) << "a flattened point off the curve";
    }
}

TEST(PathFlatten, CircleStaysWithinFlatnessOfItsRadiusAndGainsPointsAsFlatnessShrinks)
{
    // A cubic quarter circle strays 0.027 % of the radius from the true circle.
    const double r = 5, arcError = 2.8e-4 * r;
    std::size_t lastCount = 0;
    for (float f : {1.0f, 0.1f, 0.02f, 0.002f}) {
        Path p;
        p.AddEllipse(0, 0, 10, 10);
        ASSERT_EQ(p.Flatten(f), PathStatus::Ok);
        const auto pts = p.Points();
        for (std::size_t i = 0; i < pts.size(); ++i) {
            // The points lie on the curve, so only the arc error counts here; the middle of a
            // chord may also sink inwards by the flatness.
            EXPECT_NEAR(Distance(pts[i], {5, 5}), r, arcError + 1e-5) << "flatness " << f;
            PointF mid{(pts[i].x + pts[(i + 1) % pts.size()].x) / 2, (pts[i].y + pts[(i + 1) % pts.size()].y) / 2};
            EXPECT_GE(Distance(mid, {5, 5}), r - f - arcError - 1e-5) << "flatness " << f;
        }
        EXPECT_GT(pts.size(), lastCount);
        lastCount = pts.size();
        EXPECT_EQ(p.Types().front(), kPointStart);
        EXPECT_EQ(p.Types().back(), kPointLine | kPointClose);
        EXPECT_EQ(p.Points().back(), p.Points().front());
    }
}

TEST(PathFlatten, RandomCubicsStayWithinFlatness)
{
    const std::uint64_t seed = qm::test::RandomSeed(1229);
    std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
    std::uniform_real_distribution<float> coord(-50.0f, 50.0f);
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (int n = 0; n < 12; ++n) {
        // Braced lists are evaluated left to right, which fixes the random number that goes to
        // each coordinate.
        Cubic c{{{coord(rng), coord(rng)}, {coord(rng), coord(rng)}, {coord(rng), coord(rng)}, {coord(rng), coord(rng)}}};
        for (float f : {0.5f, 0.02f}) {
            Path p;
            p.AddBezier(c.p[0], c.p[1], c.p[2], c.p[3]);
            p.Flatten(f);
            ExpectWithin(c, p, f, 100);
        }
    }
}

TEST(PathFlatten, LinesAndFlagsPassUnchanged)
{
    Path p;
    const std::vector<PointF> pts = {{0, 0}, {1, 0}, {1, 1}, {5, 5}, {6, 5}};
    const std::vector<std::uint8_t> types = {0, 1 | kPointMarker, 1 | kPointClose, 0, 1 | kPointDashMode};
    ASSERT_EQ(Path::FromArrays(pts, types, p), PathStatus::Ok);
    p.Flatten(0.01f);
    EXPECT_EQ(PointsOf(p), pts);
    EXPECT_EQ(TypesOf(p), types);

    Path curve;
    curve.AddBezier({0, 0}, {0, 10}, {10, 10}, {10, 0});
    curve.AddLine(10, 0, 20, 0);
    Path withFlag;
    std::vector<std::uint8_t> flagged = TypesOf(curve);
    // Index 3 is the curve's end point, after its start and two control points. The marker has to
    // land on the last generated line point and must not be repeated on the others.
    flagged[3] |= kPointMarker;
    Path::FromArrays(curve.Points(), flagged, withFlag);
    withFlag.Flatten(0.1f);
    const auto t = withFlag.Types();
    EXPECT_EQ(std::count(t.begin(), t.end(), kPointLine | kPointMarker), 1); // on the curve's end point
    EXPECT_EQ(withFlag.Points()[std::find(t.begin(), t.end(), kPointLine | kPointMarker) - t.begin()],
              (PointF{10, 0}));
}

TEST(PathFlatten, FlattenedPointsAreThoseFlattenLeaves)
{
    Path p;
    p.AddLine(0, 0, 3, 1);
    p.AddBezier({3, 1}, {0, 10}, {10, 10}, {10, 0});
    p.CloseFigure();
    p.AddEllipse(20, 20, 7, 3);
    p.AddLine(-4, -4, -5, -9);
    const std::vector<PointF> before = PointsOf(p);
    for (float f : {0.5f, 0.01f, 0.001f}) {
        // The stale entry must be replaced, not kept in front of the new points.
        std::vector<PointF> out{{1, 2}};
        ASSERT_EQ(p.FlattenedPoints(f, out), PathStatus::Ok);
        // Flatten changes its path, so it works on a copy and p keeps its curves for the next
        // flatness.
        Path flat = p;
        flat.Flatten(f);
        EXPECT_EQ(out, PointsOf(flat)) << f;
        EXPECT_EQ(PointsOf(p), before);
    }
    std::vector<PointF> empty{{1, 2}};
    EXPECT_EQ(Path().FlattenedPoints(0.1f, empty), PathStatus::Ok);
    EXPECT_TRUE(empty.empty());
}

// The flattening written out plainly: pieces per cubic from the larger
// second difference, points by Horner's rule at i / n.
std::vector<PointF> PlainFlattenedPoints(const Path& path, double flatness)
{
    const auto pts = path.Points();
    const auto types = path.Types();
    std::vector<PointF> out;
    for (std::size_t i = 0; i < pts.size();) {
        if (PointKind(types[i]) != kPointBezier || i + 2 >= pts.size()) {
            out.push_back(pts[i++]);
            continue;
        }
        // The cubic starts at the point before it, which is already in out. This needs a path
        // whose first point is not a Bezier point.
        const PointF p0 = pts[i - 1], p1 = pts[i], p2 = pts[i + 1], p3 = pts[i + 2];
        const double ux = double(p0.x) - 2.0 * p1.x + p2.x, uy = double(p0.y) - 2.0 * p1.y + p2.y;
        const double vx = double(p1.x) - 2.0 * p2.x + p3.x, vy = double(p1.y) - 2.0 * p2.y + p3.y;
        const double m = std::sqrt(std::max(ux * ux + uy * uy, vx * vx + vy * vy));
        // With n pieces a chord strays at most 0.75 * m / (n * n) from the cubic, solved here for
        // n. For (0, 0), (0, 10), (10, 10), (10, 0), m is 14.14; at flatness 1.5 the root is 2.66
        // and three pieces result.
        const double c = std::ceil(std::sqrt(0.75 * m / flatness));
        // The negated test also sends NaN to one piece, and the cap comes before the cast because
        // a double too large for int must not be converted.
        const int n = !(c >= 1.0) ? 1 : c >= 65536 ? 65536 : static_cast<int>(c);
        const double bx = 3.0 * (double(p1.x) - p0.x), by = 3.0 * (double(p1.y) - p0.y);
        const double cx = 3.0 * (double(p2.x) - p1.x) - bx, cy = 3.0 * (double(p2.y) - p1.y) - by;
        const double dx = double(p3.x) - p0.x - bx - cx, dy = double(p3.y) - p0.y - by - cy;
        for (int k = 1; k < n; ++k) {
            // Multiplying by 1.0 / n can differ from k / n in the last bit. The results are
            // compared for equality, so the order of the arithmetic matters.
            const double t = k * (1.0 / n);
            out.push_back({static_cast<float>(((dx * t + cx) * t + bx) * t + p0.x),
                           static_cast<float>(((dy * t + cy) * t + by) * t + p0.y)});
        }
        // The end point is copied, not evaluated at t = 1, so rounding cannot open a gap to the
        // next segment.
        out.push_back(p3);
        i += 3;
    }
    return out;
}

TEST(PathFlatten, FlattenedPointsAgreeWithPlainFlattening)
{
    const std::uint64_t seed = qm::test::RandomSeed(2417);
    std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::uniform_real_distribution<float> coord(-20.0f, 20.0f);
    std::uniform_int_distribution<int> kind(0, 3);
    for (int round = 0; round < 200; ++round) {
        // Runs of lines and cubics, long enough to cross the 16-point
        // blocks of the search and the cubics kept in place; some cubics
        // are flat, some tiny, some huge.
        Path p;
        PointF last{coord(rng), coord(rng)};
        const int steps = 1 + round % 90;
        for (int s = 0; s < steps; ++s) {
            // 0 is a line, 1 a plain cubic, 2 a cubic whose first control point sits on its start,
            // 3 a tiny cubic.
            const int k = kind(rng);
            const float scale = k == 3 ? 1e-4f : (round % 17 == 0 ? 4e4f : 1.0f);
            // Reads last at the time of the call; last changes only after the segment is added, so
            // control points and end are offsets from the same start.
            const auto next = [&] { return PointF{last.x + scale * coord(rng), last.y + scale * coord(rng)}; };
            if (k == 0) {
                const PointF q = next();
                p.AddLine(last.x, last.y, q.x, q.y);
                last = q;
            } else {
                const PointF c1 = k == 2 ? last : next(), c2 = next(), end = next();
                p.AddBezier(last, c1, c2, end);
                last = end;
            }
            if (s % 23 == 22)
                p.CloseFigure();
        }
        for (float f : {0.5f, 0.01f, 0.001f}) {
            std::vector<PointF> out(round % 3 == 0 ? 4000 : 0); // room to write in place, or none
            ASSERT_EQ(p.FlattenedPoints(f, out), PathStatus::Ok);
            ASSERT_EQ(out, PlainFlattenedPoints(p, f)) << "round " << round << " flatness " << f;
            Path flat = p;
            ASSERT_EQ(flat.Flatten(f), PathStatus::Ok);
            ASSERT_EQ(PointsOf(flat), out) << "round " << round << " flatness " << f;
        }
    }
    // Pieces at the cap, and an exact square root (at 0.5, 3 pieces) in
    // either place of a pair of cubics.
    Path edges;
    // The second differences are 6 and 0, and 0.75 * 6 / 0.5 = 9 has the root 3, which must not
    // become 4. The fourth cubic repeats this at large coordinates, where whole numbers are still
    // exact in float.
    edges.AddBezier({0, 0}, {0, 0}, {6, 0}, {12, 0});
    // Here m is about 1.41e7, so at 0.001 the root is near 103000 and the cap of 65536 applies; at
    // 0.5 it is about 4600.
    edges.AddBezier({12, 0}, {12, 1e7f}, {1e7f, 1e7f}, {1e7f, 0});
    edges.AddBezier({1e7f, 0}, {1e7f, -1}, {1e7f, -1}, {1e7f, -2});
    edges.AddBezier({1e7f, -2}, {1e7f, -2}, {1e7f + 6, -2}, {1e7f + 12, -2});
    for (float f : {0.5f, 0.001f}) {
        std::vector<PointF> out;
        ASSERT_EQ(edges.FlattenedPoints(f, out), PathStatus::Ok);
        EXPECT_EQ(out, PlainFlattenedPoints(edges, f)) << f;
        if (f < 0.01f) {
            EXPECT_GT(out.size(), 65536u);
        }
    }
}

TEST(PathFlatten, CurveOfThreeChordsIsFlattened)
{
    // Three chords give as many points as the Bezier had: still no curve
    // may remain.
    Path p;
    p.AddBezier({0, 0}, {0, 10}, {10, 10}, {10, 0});
    p.Flatten(1.5f);
    const auto t = p.Types();
    EXPECT_EQ(p.PointCount(), 4u);
    EXPECT_EQ(std::count(t.begin(), t.end(), kPointBezier), 0);
    EXPECT_EQ(p.Points().back(), (PointF{10, 0}));
}

TEST(PathFlatten, FlatnessIsClampedFromBelow)
{
    auto countAt = [](float f) {
        Path p;
        p.AddEllipse(0, 0, 10, 10);
        p.Flatten(f);
        return p.PointCount();
    };
    const std::size_t least = countAt(Path::kMinFlatness);
    EXPECT_EQ(countAt(0.0f), least);
    EXPECT_EQ(countAt(-1.0f), least);
    // NaN compares false with any number, so a plain "less than the minimum" test would let it
    // through.
    EXPECT_EQ(countAt(std::numeric_limits<float>::quiet_NaN()), least);
    EXPECT_EQ(countAt(std::numeric_limits<float>::infinity()), 5u); // one chord a cubic
}

} // namespace
} // namespace qm
