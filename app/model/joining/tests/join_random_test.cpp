// The indexed join and data check against their plain forms on seeded
// random drawings.
#include "joining/data_check.h"
#include "joining/join_curves.h"

#include "join_fixture.h"
#include "plain_reference.h"
#include "shape/shape_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace joining_test;

namespace {

// Makes random drawings from a seed. The same seed and count give the same shapes again within a
// run, which lets two joins that change their input each work on a separate but equal drawing.
class Drawing {
public:
    explicit Drawing(std::uint32_t seed) : rng_(seed) {}

    std::vector<std::unique_ptr<CShape>> Shapes(int count)
    {
        std::vector<std::unique_ptr<CShape>> shapes;
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<CShape> s = Shape();
            // Two colours, so that many meeting ends are barred from joining by colour.
            s->StoreLayerColor(1 + Below(2));
            shapes.push_back(std::move(s));
        }
        return shapes;
    }

private:
    // Gives 0 to n - 1; n must be above zero.
    int Below(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }

    // Lattice points 0.5 apart, some moved a little, so that ends meet,
    // nearly meet and miss.
    qm::PointF Point()
    {
        qm::PointF p{0.5f * static_cast<float>(Below(8)), 0.5f * static_cast<float>(Below(8))};
        // One point in four moves by -0.25 to 0.25 in steps of 0.125. These are exact in binary,
        // so gaps can equal the tolerances 0.125 and 0.25 to the last bit.
        if (Below(4) == 0)
            p.x += 0.125f * static_cast<float>(Below(5) - 2);
        return p;
    }

    std::unique_ptr<CShape> Shape()
    {
        qm::Path path;
        // Values 9 to 11 take the default, so a quarter of the shapes are plain open lines; each
        // special kind comes up about once in twelve.
        switch (Below(12)) {
        case 0:
            // Leaves the path empty, which the join has to pass through.
            break;
        case 1:
            return std::make_unique<ImageStandIn>(PolylinePath({{0, 0}, {1, 0}, {1, 1}}, true));
        case 2:
            path = PolylinePath({Point(), Point(), Point()}, true);
            break;
        case 3: // two points and closed: still open for joining
            path = PolylinePath({Point(), Point()}, true);
            break;
        case 4:
            // First and last point are the same one, so this shape meets itself at its own ends.
            path = PolylinePath({Point()});
            break;
        case 5:
            path.AddBezier(Point(), Point(), Point(), Point());
            break;
        case 6: // a closed figure, then an open one
            path = PolylinePath({Point(), Point(), Point()}, true);
            path.AddLine(Point().x, Point().y, Point().x, Point().y);
            break;
        case 7: { // a marked end point
            // The marker bit sits on an end where a join may happen, so a join that lost or
            // misplaced point types would show up in ExpectSamePath.
            const qm::PointF pts[2] = {Point(), Point()};
            const std::uint8_t types[2] = {qm::kPointStart, qm::kPointLine | qm::kPointMarker};
            qm::Path::FromArrays(pts, types, path);
            break;
        }
        case 8:
            path = PolylinePath({Point(), Point(), Point()});
            // Gives some shapes another fill mode, so the comparison also shows whose mode the
            // joined path ends up with.
            path.SetFillMode(qm::FillMode::Winding);
            break;
        default:
            path = PolylinePath({Point(), Point()});
            break;
        }
        return std::make_unique<CShape>(path);
    }

    std::mt19937 rng_;
};

std::vector<std::size_t> Indices(const std::vector<CShape*>& picked, const std::vector<CShape*>& all)
{
    // Turns pointers into positions, because the two joins run on different objects and their
    // addresses cannot be compared. A pointer not in all would give all.size().
    std::vector<std::size_t> idx;
    for (CShape* s : picked)
        idx.push_back(static_cast<std::size_t>(std::find(all.begin(), all.end(), s) - all.begin()));
    return idx;
}

void ExpectSamePath(const qm::Path& a, const qm::Path& b)
{
    EXPECT_EQ(std::vector<qm::PointF>(a.Points().begin(), a.Points().end()),
              std::vector<qm::PointF>(b.Points().begin(), b.Points().end()));
    EXPECT_EQ(std::vector<std::uint8_t>(a.Types().begin(), a.Types().end()),
              std::vector<std::uint8_t>(b.Types().begin(), b.Types().end()));
    EXPECT_EQ(a.GetFillMode(), b.GetFillMode());
}

void CompareJoins(std::uint32_t seed, int count, float tolerance)
{
    SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(count) + " shapes, tolerance " +
                 std::to_string(tolerance));
    // Joining rewrites paths in place, so a shared drawing would hand the second join the results
    // of the first.
    const auto fastShapes = Drawing(seed).Shapes(count);
    const auto plainShapes = Drawing(seed).Shapes(count);
    const std::vector<CShape*> fastIn = Raw(fastShapes), plainIn = Raw(plainShapes);
    const JoinedShapes fast = JoinCurves(tolerance, fastIn);
    const JoinedShapes plain = PlainJoinCurves(tolerance, plainIn);
    // Positions are compared in result order, so the same survivors in a different order count as
    // a failure. The path checks after this rely on both sides having the same survivors.
    const auto survivors = Indices(fast.shapes, fastIn);
    ASSERT_EQ(survivors, Indices(plain.shapes, plainIn));
    ASSERT_EQ(Indices(fast.absorbed, fastIn), Indices(plain.absorbed, plainIn));
    for (std::size_t i : survivors)
        ExpectSamePath(fastIn[i]->GetPath(), plainIn[i]->GetPath());
}

} // namespace

TEST(JoinCurvesIndexed, AgreesWithThePlainJoinOnRandomDrawings)
{
    // NaN lets no ends meet, not even identical ones, while infinity lets any two finite ends
    // meet; the 0.6 also joins neighbouring lattice points, which are 0.5 apart.
    const float tolerances[] = {0.0f, 0.125f, 0.25f, 0.6f, std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity()};
    // 40 shapes are searched in order, 100 and more through the grid.
    for (std::uint32_t seed = 1; seed <= 150; ++seed)
        for (float tol : tolerances)
            for (int count : {40, 100})
                CompareJoins(seed, count, tol);
    // Few seeds here, since the plain join compares each shape with those after it and its work
    // grows with the square of the count.
    for (std::uint32_t seed = 1000; seed < 1004; ++seed)
        CompareJoins(seed, 600, 0.25f);
}

TEST(CheckPointOverlapSorted, AgreesWithThePlainCheckOnRandomDrawings)
{
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // One drawing serves both checks and all tolerances, as the plain check scales clones and
        // leaves the shapes alone.
        const auto shapes = Drawing(seed).Shapes(60);
        CShapeList list;
        for (const auto& s : shapes)
            list.AddTail(s.get());
        for (float tol : {0.01f, 0.2f, 0.5f}) {
            CShapeList reported;
            CheckPointOverlap(list, reported, tol);
            // Compares the order of the reports as well as their content.
            EXPECT_EQ(std::vector<CShape*>(reported.begin(), reported.end()), PlainCheckPointOverlap(list, tol));
            reported.RemoveAll();
        }
        list.RemoveAll();
    }
}
