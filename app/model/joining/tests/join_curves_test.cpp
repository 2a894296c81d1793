/*
 * Runs JoinCurves on hand-made outlines and checks which shapes survive, which are absorbed, and
 * the exact points left in the survivors. Shapes are taken in input order; one that meets a later
 * open shape of its colour is absorbed into that later shape, which keeps its place, and one
 * without a partner is closed if its own ends meet. The vector form leaves ownership with the
 * test, so absorbed shapes can still be read afterwards. The list tests release their shapes from
 * unique_ptr, because there the lists or the join itself delete them.
 */
#include "joining/join_curves.h"

#include "join_fixture.h"
#include "shape/shape_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace joining_test;

namespace {

constexpr float kTol = 0.25f;
const float kJustOver = 0.2500001f; // the next floats above 0.25 and below it differ from 0.25

struct FourTestRow {
    // Names A's end first, then B's.
    const char* name;
    Points b;          // A runs (0,0) -> (4,0) and comes first
    Points joined;     // B's points after joining; empty: no join
};

// B's meeting end lies `offset` above A's end; rows with no join use the
// offset just over the tolerance.
std::vector<FourTestRow> FourTests(float offset)
{
    const bool joins = offset <= kTol;
    // Turns a row's expected points into the empty "no join" mark when the offset is over the
    // tolerance, so one table serves both runs.
    auto j = [&](Points p) { return joins ? p : Points{}; };
    return {
        {"first meets first", {{0, offset}, {-4, 1}}, j({{-4, 1}, {0, offset}, {0, 0}, {4, 0}})},
        {"first meets last", {{-4, 1}, {0, offset}}, j({{-4, 1}, {0, offset}, {0, 0}, {4, 0}})},
        {"last meets first", {{4, offset}, {8, 1}}, j({{0, 0}, {4, 0}, {4, offset}, {8, 1}})},
        {"last meets last", {{8, 1}, {4, offset}}, j({{8, 1}, {4, offset}, {4, 0}, {0, 0}})},
    };
}

} // namespace

TEST(JoinCurves, FourEndTestsAtAndJustOverTheTolerance)
{
    // The comparison includes the tolerance itself: an offset of 0.25 joins, while the float a few
    // steps above it must leave both shapes as they were.
    for (float offset : {kTol, kJustOver}) {
        for (const FourTestRow& row : FourTests(offset)) {
            SCOPED_TRACE(std::string(row.name) + (offset == kTol ? " at" : " over") + " the tolerance");
            auto a = Polyline({{0, 0}, {4, 0}});
            auto b = Polyline(row.b);
            std::vector<CShape*> in{a.get(), b.get()};
            const JoinedShapes r = JoinCurves(kTol, in);
            if (row.joined.empty()) {
                EXPECT_EQ(r.shapes, in);
                EXPECT_TRUE(r.absorbed.empty());
                EXPECT_EQ(PointsOf(*a), (Points{{0, 0}, {4, 0}}));
                EXPECT_EQ(PointsOf(*b), row.b);
                continue;
            }
            // B comes later in the input, so it takes in A's points and survives whichever ends
            // meet. Both meeting points stay in the outline; neither is merged or moved.
            EXPECT_EQ(r.shapes, std::vector<CShape*>{b.get()});
            EXPECT_EQ(r.absorbed, std::vector<CShape*>{a.get()});
            EXPECT_EQ(PointsOf(*b), row.joined);
            EXPECT_EQ(b->GetPath().Figures().size(), 1u);
            EXPECT_EQ(b->IsClosed(), 0);
            EXPECT_EQ(PointsOf(*a), (Points{{0, 0}, {4, 0}})) << "the absorbed shape keeps its path";
        }
    }
}

TEST(JoinCurves, DifferentColoursNeverJoin)
{
    auto a = Polyline({{0, 0}, {10, 0}}, 1);
    // Starts exactly where a ends, so colour is the one thing keeping the two apart.
    auto b = Polyline({{10, 0}, {20, 0}}, 2);
    std::vector<CShape*> in{a.get(), b.get()};
    const JoinedShapes r = JoinCurves(kTol, in);
    EXPECT_EQ(r.shapes, in);
    EXPECT_EQ(PointsOf(*b), (Points{{10, 0}, {20, 0}}));
}

TEST(JoinCurves, ClosedShapesAndImagesPassUnchangedAndOpenLoopsClose)
{
    const Points square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    auto closed = Polyline(square, 1, true);
    auto image = std::make_unique<ImageStandIn>(PolylinePath(square));
    // Gives the image the loop's colour. Both ends of the loop lie within 0.25 of the image's
    // corner (0, 0), so a join between them is ruled out by the image's type alone.
    image->StoreLayerColor(1);
    // The ends differ by exactly 0.25 in x and in y, which still counts as meeting. Closing marks
    // the figure and adds no point, as the check on its three points shows.
    auto loop = Polyline({{0, 0.25f}, {5, 5}, {0.25f, 0}}, 1); // ends meet, no partner
    auto line = Polyline({{0, 10}, {-5, 20}}, 1);              // touches the closed square only
    std::vector<CShape*> in{closed.get(), loop.get(), image.get(), line.get()};
    const JoinedShapes r = JoinCurves(kTol, in);
    EXPECT_EQ(r.shapes, in);
    EXPECT_TRUE(r.absorbed.empty());
    EXPECT_EQ(PointsOf(*closed), square);
    EXPECT_EQ(PointsOf(*image), square);
    EXPECT_EQ(image->GetPath().Types().back(), qm::kPointLine) << "an image is never closed by the join";
    EXPECT_EQ(PointsOf(*loop), (Points{{0, 0.25f}, {5, 5}, {0.25f, 0}}));
    EXPECT_EQ(loop->IsClosed(), 1);
    EXPECT_EQ(line->IsClosed(), 0);
}

TEST(JoinCurves, EmptyPathsPassAndAreNeverPartners)
{
    auto a = Polyline({{0, 0}, {1, 0}});
    auto empty = std::make_unique<CShape>();
    auto b = Polyline({{1, 0}, {2, 0}});
    std::vector<CShape*> in{empty.get(), a.get(), b.get()};
    JoinedShapes r = JoinCurves(kTol, in);
    EXPECT_EQ(r.shapes, (std::vector<CShape*>{empty.get(), b.get()}));
    // The point (1, 0) appears twice because a join keeps the end point of both shapes. The empty
    // shape keeps its place at the front of the result.
    EXPECT_EQ(PointsOf(*b), (Points{{0, 0}, {1, 0}, {1, 0}, {2, 0}}));
    EXPECT_TRUE(empty->GetPath().IsEmpty());

    // Without a partner a shape is tested against its own ends, and an empty path has no first or
    // last point to compare.
    std::vector<CShape*> alone{empty.get()};
    r = JoinCurves(kTol, alone);
    EXPECT_EQ(r.shapes, alone);
    EXPECT_TRUE(empty->GetPath().IsEmpty());
}

TEST(JoinCurves, ChainsInAnyOrderAndDirectionBecomeOneOutline)
{
    constexpr int kPieces = 12;
    for (const char* order : {"forwards", "backwards", "alternating"}) {
        SCOPED_TRACE(order);
        std::vector<std::unique_ptr<CShape>> pieces;
        for (int i = 0; i < kPieces; ++i) {
            // Piece k covers k to k + 1. Backwards hands in piece 11 first; alternating keeps the
            // order but swaps the ends of odd pieces, so starts meet starts and ends meet ends.
            const int k = order[0] == 'b' ? kPieces - 1 - i : i;
            qm::PointF from{static_cast<float>(k), 0}, to{static_cast<float>(k + 1), 0};
            if (order[0] == 'a' && k % 2 == 1)
                std::swap(from, to);
            pieces.push_back(Polyline({from, to}));
        }
        const JoinedShapes r = JoinCurves(kTol, Raw(pieces));
        ASSERT_EQ(r.shapes.size(), 1u);
        EXPECT_EQ(r.absorbed.size(), kPieces - 1u);
        const Points pts = PointsOf(*r.shapes[0]);
        // Twelve pieces of two points give 24, since the eleven inner meeting points are kept
        // twice.
        ASSERT_EQ(pts.size(), 2u * kPieces);
        // The outline may run either way depending on which ends met, so the extremes are compared
        // without regard to direction.
        const auto [lo, hi] = std::minmax(pts.front().x, pts.back().x);
        EXPECT_EQ(lo, 0.0f);
        EXPECT_EQ(hi, static_cast<float>(kPieces));
        // The comparison is strict and is_sorted rejects just a step backwards, so the doubled
        // meeting points pass.
        EXPECT_TRUE(std::is_sorted(pts.begin(), pts.end(), [&](qm::PointF p, qm::PointF q) {
            return pts.front().x < pts.back().x ? p.x < q.x : p.x > q.x;
        }));
        EXPECT_EQ(r.shapes[0]->GetPath().Figures().size(), 1u);
    }
}

TEST(JoinCurves, ShuffledRectangleClosesAtTheSurvivorsPlace)
{
    const Points corners{{0, 0}, {10, 0}, {10, 6}, {0, 6}};
    // A fixed seed repeats the same eight shuffles on every run.
    std::mt19937 rng(12);
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        CShapeList input;
        // The closed triangles around the sides pass through unjoined and mark the places before
        // and after the survivor in the output.
        auto before = Polyline({{50, 50}, {60, 50}, {60, 60}}, 1, true);
        auto after = Polyline({{70, 50}, {80, 50}, {80, 60}}, 1, true);
        std::vector<CShape*> sides;
        for (int i = 0; i < 4; ++i) {
            // The modulo brings the fourth side back to the first corner: (0, 6) to (0, 0).
            Points side{corners[i], corners[(i + 1) % 4]};
            if (rng() % 2 != 0)
                std::swap(side[0], side[1]);
            // Released because the absorbed sides are deleted through a list below and the
            // survivor by hand; before and after remain with their unique_ptr.
            sides.push_back(Polyline(side).release());
        }
        std::shuffle(sides.begin(), sides.end(), rng);
        input.AddTail(before.get());
        for (CShape* s : sides)
            input.AddTail(s);
        input.AddTail(after.get());

        CShapeList output, absorbed;
        JoinCurves(kTol, input, output, absorbed);
        ASSERT_EQ(output.GetCount(), 3u);
        ASSERT_EQ(absorbed.GetCount(), 3u);
        const std::vector<CShape*> out(output.begin(), output.end());
        CShape* survivor = out[1];
        EXPECT_EQ(out[0], before.get());
        EXPECT_EQ(out[2], after.get());
        EXPECT_EQ(survivor, sides.back()) << "the last side comes up last and survives";
        EXPECT_EQ(survivor->IsClosed(), 1);
        EXPECT_EQ(survivor->GetPath().Figures().size(), 1u);
        // Joining must reuse the given coordinates exactly, so a point that is not a corner would
        // mean it was altered on the way.
        for (qm::PointF p : PointsOf(*survivor))
            EXPECT_NE(std::find(corners.begin(), corners.end(), p), corners.end());

        std::vector<CShape*> seen = out;
        seen.insert(seen.end(), absorbed.begin(), absorbed.end());
        std::vector<CShape*> all(input.begin(), input.end());
        std::sort(seen.begin(), seen.end());
        std::sort(all.begin(), all.end());
        EXPECT_EQ(seen, all) << "every input ends exactly once in the output or among the absorbed";
        // Drops the borrowed pointers first; then the three absorbed sides and the survivor are
        // deleted, which accounts for all four sides once.
        input.RemoveAll();
        absorbed.DeleteAll();
        delete survivor;
    }
}

TEST(JoinCurves, PartFormDeletesTheAbsorbedShapes)
{
    CShapeList input, output;
    // The three sides form a triangle. They are released because this form deletes the two it
    // absorbs, which an owning pointer would then delete again.
    input.AddTail(Polyline({{0, 0}, {1, 0}}).release());
    input.AddTail(Polyline({{1, 0}, {1, 1}}).release());
    input.AddTail(Polyline({{1, 1}, {0, 0}}).release());
    JoinCurves(kTol, input, output);
    input.RemoveAll(); // holds the deleted shapes
    ASSERT_EQ(output.GetCount(), 1u);
    EXPECT_EQ(output.GetHead()->IsClosed(), 1);
    output.DeleteAll();
}

// Ends whose x lie a few floats apart, with tolerances at and next to their
// difference: the join follows EndsMatch to the last bit, whatever rounding
// a quicker test on the way does.
TEST(JoinCurves, EndsApartByAFewFloatsJoinExactlyAsEndsMatchSays)
{
    constexpr std::uint32_t kSeed = 25;
    std::mt19937 rng(kSeed);
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    std::uniform_real_distribution<float> unit(1.0f, 2.0f);
    int joins = 0, misses = 0;
    for (int round = 0; round < 2000; ++round) {
        // The exponent runs from -6 to 13, so the scale goes from 1/64 to 8192 and the spacing of
        // neighbouring floats varies with it.
        const float scale = std::ldexp(1.0f, static_cast<int>(rng() % 20) - 6);
        const float ax = unit(rng) * scale * (rng() % 2 ? 1.0f : -1.0f);
        // Takes up to six float steps, each up or down at random, so bx may also land back on ax.
        float bx = ax;
        for (int k = static_cast<int>(rng() % 7); k > 0; --k)
            bx = std::nextafter(bx, rng() % 2 ? 1e30f : -1e30f);
        // The two values are so close that their difference fits a float exactly. With no further
        // step the tolerance equals the gap and the ends must join; one step below it they must
        // not.
        float tol = static_cast<float>(std::fabs(static_cast<double>(bx) - ax));
        for (int k = static_cast<int>(rng() % 3); k > 0; --k)
            tol = std::nextafter(tol, rng() % 2 ? 1e30f : 0.0f);
        const qm::PointF aEnd{ax, 1}, bStart{bx, 1};
        // The meeting ends share y = 1, so x decides. The other end pairs differ by at least 1 in
        // y, far above the tolerance, and cannot join by accident.
        auto a = Polyline({{ax - 4, 0}, aEnd});
        auto b = Polyline({bStart, {bx + 4, 3}});
        std::vector<CShape*> in{a.get(), b.get()};
        const JoinedShapes r = JoinCurves(tol, in);
        const bool expected = EndsMatch(aEnd, bStart, tol);
        ASSERT_EQ(r.absorbed.size(), expected ? 1u : 0u) << ax << " " << bx << " " << tol;
        ++(expected ? joins : misses);
    }
    // Guards the test itself: if the random values nearly always fell on one side, the comparison
    // above would prove little.
    EXPECT_GT(joins, 100);
    EXPECT_GT(misses, 100);
}
