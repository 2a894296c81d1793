// Ring count and total area of our offsets against an independent polygon
// offsetter working on the same flattened closed outlines in integer
// coordinates of 1/10000 mm.
#include "offset/offset_shapes.h"
#include "offset_fixture.h"
#include "offset_test_util.h"

#include <gtest/gtest.h>

#ifdef QM_HAVE_CLIPPER
#include <clipper.hpp>
#endif

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>

namespace {

using namespace offset_test;

constexpr float kOutlineFlatness = 0.01f; // as the offset flattens its source
constexpr double kScale = 10000.0;
constexpr double kOpenTolerance = 0.001; // mm of open pieces, all told

// Totals that let two results be compared without pairing their rings: a 100 by 100 outline with a
// 20 by 20 hole has 2 rings and an area of 9600.
struct Measure {
    int rings = 0;
    double area = 0.0;     // holes count negative
    double openLength = 0; // of open leftovers
};

double Length(const Points& p)
{
    double len = 0.0;
    for (std::size_t k = 1; k < p.size(); ++k)
        len += std::hypot(static_cast<double>(p[k].x) - p[k - 1].x, static_cast<double>(p[k].y) - p[k - 1].y);
    return len;
}

[[maybe_unused]] Measure Ours(const CShape& shape, int kind, int corner, float d)
{
    Results out;
    Offset(shape, kind, corner, d, out);
    const std::vector<Ring> source = FlatRings(shape.GetPath(), kOutlineFlatness);
    // Makes a ring that turns like the first source figure count positive, whichever way that was
    // drawn: with a source area of -100, a ring of -144 adds 144 and one of 9 takes 9 away.
    const double sign = source.empty() || SignedArea(source.front().points) >= 0 ? 1.0 : -1.0;
    Measure m;
    for (std::size_t i = 0; i < out.size(); ++i)
        for (const Ring& r : FlatRings(out[i].GetPath(), kOutlineFlatness)) {
            if (!r.closed) {
                m.openLength += Length(r.points);
                continue;
            }
            ++m.rings;
            m.area += sign * SignedArea(r.points);
        }
    return m;
}

#ifdef QM_HAVE_CLIPPER
// Each figure on its own, as our offset treats them.
Measure Oracle(const CShape& shape, int kind, int corner, float d)
{
    Measure m;
    for (const Ring& r : FlatRings(shape.GetPath(), kOutlineFlatness)) {
        ClipperLib::Path path;
        // Rounding to the nearest unit keeps each coordinate within 0.00005 mm; cutting off the
        // decimals would shift the outline towards 0.
        for (qm::PointF p : r.points)
            path.push_back({static_cast<ClipperLib::cInt>(std::llround(p.x * kScale)),
                            static_cast<ClipperLib::cInt>(std::llround(p.y * kScale))});
        // The miter limit is set far out so that sharp tips are not cut off, and the arc tolerance
        // of 0.01 mm becomes 100 in scaled units.
        ClipperLib::ClipperOffset offset(1e6, kOutlineFlatness * kScale);
        offset.AddPath(path, corner != 0 ? ClipperLib::jtRound : ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        ClipperLib::Paths solution;
        // A negative delta shrinks the outline: d=2.5 inside gives -25000. ClipperOffset first
        // turns a lone closed outline to its positive direction, so the way it was drawn does not
        // matter and the area needs no sign as in Ours.
        offset.Execute(solution, (kind == OFFSET_OUTSIDE ? d : -d) * kScale);
        for (const ClipperLib::Path& s : solution) {
            ++m.rings;
            // Areas scale with the square: 1 square mm is 1e8 square units.
            m.area += ClipperLib::Area(s) / (kScale * kScale);
        }
    }
    return m;
}
#endif

void Compare(const std::string& name, const CShape& shape, int kind, int corner, float d, double areaTolerance)
{
#ifdef QM_HAVE_CLIPPER
    const Measure ours = Ours(shape, kind, corner, d), oracle = Oracle(shape, kind, corner, d);
    EXPECT_EQ(ours.rings, oracle.rings) << name;
    // A closed source gives closed outlines only: no open pieces the
    // machine would cut as loose lines.
    EXPECT_LE(ours.openLength, kOpenTolerance) << name << ": open pieces of a closed source";
    // The tolerance is relative to the oracle's area: 0.003 of 5000 square mm allows 15. The 1e-6
    // leaves some room when the outlines have vanished and the area is 0.
    EXPECT_NEAR(ours.area, oracle.area, areaTolerance * std::fabs(oracle.area) + 1e-6) << name;
#else
    (void)name, (void)shape, (void)kind, (void)corner, (void)d, (void)areaTolerance;
#endif
}

void SkipWithoutOracle()
{
#ifndef QM_HAVE_CLIPPER
    GTEST_SKIP() << "the polygon offsetter (pkg-config polyclipping) is not installed";
#endif
}

// Without the variable the seed is fixed, so runs repeat; the printed value lets a run with
// another seed be repeated.
unsigned Seed()
{
    const char* env = std::getenv("QM_OFFSET_SEED");
    const unsigned seed = env ? static_cast<unsigned>(std::strtoul(env, nullptr, 10)) : 20251u;
    std::cout << "seed " << seed << " (QM_OFFSET_SEED)\n";
    return seed;
}

TEST(OffsetOracle, FixtureCases)
{
    SkipWithoutOracle();
    const Fixture f = ReadFixture("offset_cases.txt");
    int compared = 0;
    for (const OffsetCase& c : f.cases) {
        if (!c.oracle)
            continue;
        Compare(c.name, CShape(f.shapes.at(c.shape)), c.kind, c.corner, c.distance, c.areaTolerance);
        ++compared;
    }
    // Keeps the test from passing when hardly any case asks for the oracle.
    EXPECT_GT(compared, 10);
}

// A star with random tip and notch radii.
qm::Path RandomStar(std::mt19937& rng)
{
    std::uniform_real_distribution<float> outer(20, 40), inner(6, 18);
    const int tips = 4 + static_cast<int>(rng() % 6);
    Points p;
    for (int i = 0; i < 2 * tips; ++i) {
        // Tips and notches alternate at even angles over one full turn, 45 degrees apart for 4
        // tips. The angle only grows and notches (at most 18) stay below tips (at least 20), so
        // the outline does not cross itself.
        const double a = 3.141592653589793 * i / tips;
        const float r = i % 2 == 0 ? outer(rng) : inner(rng);
        p.push_back({50 + r * static_cast<float>(std::cos(a)), 50 + r * static_cast<float>(std::sin(a))});
    }
    return PolylinePath(p, true);
}

// A letter-like blob: a ring of Beziers through points at random radii,
// with a straight stem on one side.
qm::Path RandomLetter(std::mt19937& rng)
{
    std::uniform_real_distribution<float> radius(12, 30);
    const int n = 5 + static_cast<int>(rng() % 5);
    Points anchors;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * 3.141592653589793 * i / n;
        const float r = radius(rng);
        anchors.push_back({50 + r * static_cast<float>(std::cos(a)), 50 + r * static_cast<float>(std::sin(a))});
    }
    qm::Path path;
    path.AddLines({&anchors[0], 1});
    for (int i = 0; i < n; ++i) {
        const qm::PointF a = anchors[i], b = anchors[(i + 1) % n];
        if (i == 0) {
            path.AddLine(a.x, a.y, b.x, b.y);
            continue;
        }
        // Handles pulled towards the centre: bowls and waists.
        const qm::PointF c1{a.x + (b.x - a.x) / 3 + (50 - a.x) * 0.2f, a.y + (b.y - a.y) / 3 + (50 - a.y) * 0.2f};
        // Mirrors c1 from the far end. The pull is a fifth of the way to (50, 50): an anchor at
        // x=70 moves its handle by (50 - 70) * 0.2 = -4.
        const qm::PointF c2{b.x - (b.x - a.x) / 3 + (50 - b.x) * 0.2f, b.y - (b.y - a.y) / 3 + (50 - b.y) * 0.2f};
        path.AddBezier(a, c1, c2, b);
    }
    path.CloseFigure();
    return path;
}

TEST(OffsetOracle, RandomStarsAndLetters)
{
    SkipWithoutOracle();
    // One generator feeds all rounds, so adding or dropping a draw changes the outlines of the
    // rounds after it.
    std::mt19937 rng(Seed());
    std::uniform_real_distribution<float> distance(0.5f, 4.0f);
    for (int round = 0; round < 60; ++round) {
        const CShape shape(round % 2 == 0 ? RandomStar(rng) : RandomLetter(rng));
        // Drawn once a round, so all four pairs of kind and corner see the same outline and
        // distance.
        const float d = distance(rng);
        for (int kind : {OFFSET_INSIDE, OFFSET_OUTSIDE})
            for (int corner : {OFFSET_CORNER_LINE, OFFSET_CORNER_ARC}) {
                std::ostringstream name;
                name << "round " << round << " kind " << kind << " corner " << corner << " d " << d;
                Compare(name.str(), shape, kind, corner, d, 0.003);
            }
    }
}

} // namespace

