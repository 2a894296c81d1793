// The cut-route and snap searches through the drawing's grid agree with a
// walk of the whole drawing from the head, on random drawings and after the
// drawing changes.
#include "tool_harness.h"

#include "services/draw_scale.h"
#include "shape/shape.h"
#include "shape/shape_grid.h"
#include "tools/prep_tools.h"
#include "tools/selection_ops.h"
#include "tools/snap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace tooltest {
namespace {

// A fixed seed repeats the same drawings and queries on each run with the same library, so a
// failure can be reproduced.
constexpr unsigned kDefaultSeed = 20261227;

// The walks the searches made before the grid.
CShape* WalkCutRoute(tools::ViewPoint p)
{
    for (CShape* shape : *g_ShapeList)
        if (tools::NearBounds(*shape, p.x, p.y, 3.0, g_DrawScale) && shape->IsShown() != 0 &&
            shape->GetType() != SHAPE_IMAGE && shape->HitTest(p.x, p.y) != 0)
            return shape;
    return nullptr;
}

// Gives the expected answer for the snap search: the first shown shape in list order that has a
// node in reach. Where several shapes qualify, that order decides which node is returned, so the
// grid search must keep it.
bool WalkSnap(int x, int y, double scale, qm::PointF* out)
{
    for (const CShape* shape : *g_ShapeList)
        if (shape->IsShown() != 0 && tools::NearBounds(*shape, x, y, 3.0, scale) &&
            tools::FindSnapPoint(shape, x, y, scale, out, true))
            return true;
    return false;
}

class ShapeGridTest : public ToolTest {
protected:
    ShapeGridTest() : random(kDefaultSeed) { std::printf("shape grid seed %u\n", kDefaultSeed); }

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }
    // Returns 0 to n - 1. n must be at least 1, since the distribution needs a range that is not
    // reversed.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    // Small closed and open outlines, a few huge ones, points, some hidden.
    CShape* AddRandomShape()
    {
        qm::Path path;
        const float x = Uniform(-500, 500);
        const float y = Uniform(-500, 500);
        switch (Pick(5)) {
        case 0: path.AddRectangle({x, y, Uniform(0.1f, 20), Uniform(0.1f, 20)}); break;
        case 1: path.AddLine(x, y, x + Uniform(-30, 30), y + Uniform(-30, 30)); break;
        // A line from a point to itself has bounds of zero width and height, which the grid must
        // still be able to find.
        case 2: path.AddLine(x, y, x, y); break;
        // Starting 600 mm before the random point and 800 to 1200 mm long, these overlap much of
        // the drawing, so one shape has to be found from many distant places.
        case 3: path.AddRectangle({x - 600, y - 600, Uniform(800, 1200), Uniform(800, 1200)}); break;
        default: {
            const qm::PointF points[] = {{x, y}, {x + 5, y + 8}, {x + 10, y}, {x + 2, y - 3}};
            path.AddLines(points);
            path.CloseFigure();
        }
        }
        auto* shape = new CShape(path);
        // About one shape in eight is hidden. Both searches must pass over it even where it would
        // be the first hit.
        shape->SetShown(Pick(8) == 0 ? 0 : 1);
        document.AddTail(shape);
        return shape;
    }

    // Random view points, half of them on a node of a random shape.
    tools::ViewPoint RandomPoint(double scale)
    {
        if (Pick(2) == 0 && !document.IsEmpty()) {
            POSITION p = document.GetHeadPosition();
            for (int n = Pick(static_cast<int>(document.GetCount())); n > 0; --n)
                CShapeList::GetNext(p);
            const auto points = CShapeList::GetAt(p)->GetPath().Points();
            // Every shape made by AddRandomShape has at least one point, so the index range is
            // never empty.
            const qm::PointF node = points[static_cast<std::size_t>(Pick(static_cast<int>(points.size())))];
            // Rounds the node to the nearest pixel and then shifts it by -2 to 2 on each axis,
            // which keeps the query in or near the snap box.
            return {static_cast<int>(std::lround(node.x / scale)) + Pick(5) - 2,
                    static_cast<int>(std::lround(node.y / scale)) + Pick(5) - 2};
        }
        // Shapes reach at most 1100 mm from zero, so a range of 1200 also yields points with
        // nothing near them.
        return {static_cast<int>(Uniform(-1200, 1200) / scale), static_cast<int>(Uniform(-1200, 1200) / scale)};
    }

    // Puts the same points to the walk and to the grid at a fine, a middle and a coarse scale. A
    // failing ASSERT leaves only this helper, not the test that called it.
    void ExpectAgreement(int queries)
    {
        int cutHits = 0, snapHits = 0;
        for (double scale : {0.05, 0.5, 2.0}) {
            // OutlineShapeAt takes no scale argument, so the scale has to be set through the
            // global, which WalkCutRoute reads as well.
            g_DrawScale = scale;
            for (int q = 0; q < queries; ++q) {
                const tools::ViewPoint p = RandomPoint(scale);
                CShape* walked = WalkCutRoute(p);
                // Compares pointers, so finding another shape that lies under the same point
                // counts as a failure.
                ASSERT_EQ(tools::OutlineShapeAt(p), walked) << p.x << "," << p.y << " scale " << scale;
                cutHits += walked != nullptr;
                qm::PointF fromWalk{}, fromGrid{};
                const bool found = WalkSnap(p.x, p.y, scale, &fromWalk);
                ASSERT_EQ(tools::FindSnapPointAll(nullptr, p.x, p.y, scale, &fromGrid), found);
                if (found) {
                    ++snapHits;
                    EXPECT_EQ(fromGrid, fromWalk);
                }
            }
        }
        // Agreement would mean little if both searches found nothing throughout, so at least one
        // hit of each kind is required.
        EXPECT_GT(cutHits, 0);
        EXPECT_GT(snapHits, 0);
    }

    std::mt19937 random;
};

TEST_F(ShapeGridTest, SearchesAgreeWithTheWalkOnRandomDrawings)
{
    for (int i = 0; i < 3000; ++i)
        AddRandomShape();
    ExpectAgreement(400);
}

TEST_F(ShapeGridTest, SearchesFollowMovesRemovalsAndAdditions)
{
    std::vector<CShape*> shapes;
    for (int i = 0; i < 1500; ++i)
        shapes.push_back(AddRandomShape());
    // Searching before the first change makes sure that a grid already exists. A grid that missed
    // the later changes would then give wrong answers.
    ExpectAgreement(100);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 200; ++i) {
            // A reference to the slot, so that the removal case can put the new shape in place of
            // the deleted one.
            CShape*& shape = shapes[static_cast<std::size_t>(Pick(static_cast<int>(shapes.size())))];
            switch (Pick(4)) {
            case 0: shape->Offset(Uniform(-100, 100), Uniform(-100, 100)); break;
            case 1: shape->SetShown(1 - shape->IsShown()); break;
            case 2:
                // Remove only unlinks the shape, which is why the delete follows. The reverse
                // order would leave the list holding a freed shape.
                document.Remove(shape);
                delete shape;
                shape = AddRandomShape();
                break;
            // The shape stays where it is, but its place in the list changes, and with it the
            // answer wherever shapes overlap.
            default: document.MoveToTail(document.Find(shape)); break;
            }
        }
        ExpectAgreement(100);
    }
}

TEST(ShapeGrid, CandidatesKeepListOrderAndMeetEveryShapeInTheBox)
{
    CShapeList list;
    qm::Path big, a, b;
    a.AddRectangle({10, 10, 1, 1});
    big.AddRectangle({-1000, -1000, 3000, 3000});
    b.AddRectangle({10.5f, 10.5f, 1, 1});
    for (const qm::Path* path : {&a, &big, &b})
        list.AddTail(new CShape(*path));
    std::vector<CShape*> near;
    // The box from 10.6 to 10.7 lies inside all three squares: a covers 10 to 11, b covers 10.5 to
    // 11.5, and big surrounds both. big was added between them and must come back between them,
    // despite its size.
    list.Grid().Candidates(10.6, 10.6, 10.7, 10.7, near);
    std::vector<CShape*> all(list.begin(), list.end());
    EXPECT_EQ(near, all);
    // NaN and huge values have no valid integer cell, and converting them unchecked would be
    // undefined. Which shapes come back is left open here, only their order is checked.
    for (double x : {std::nan(""), 1e300, -1e300}) {
        near.clear();
        list.Grid().Candidates(x, 0, 1, 1, near); // no crash; still in list order
        EXPECT_TRUE(std::is_sorted(near.begin(), near.end(), [&](CShape* l, CShape* r) {
            return std::find(all.begin(), all.end(), l) < std::find(all.begin(), all.end(), r);
        }));
    }
    list.DeleteAll();
}

TEST(ShapeGrid, OnlyChangesOfTheListAndItsShapesMakeItAgain)
{
    CShapeList list;
    qm::Path square;
    square.AddRectangle({0, 0, 1, 1});
    list.AddTail(new CShape(square));
    CShape figure(square); // a tool's figure, in no list
    // Keeps the address of the grid. Getting the same address again is taken as a sign that the
    // grid was not rebuilt.
    const ShapeGrid* grid = &list.Grid();
    figure.Offset(1, 1);
    EXPECT_EQ(&list.Grid(), grid);
    // Moving a shape that is in the list must lead to a new grid, whereas moving the loose figure
    // above did not.
    list.GetHead()->Offset(1, 1);
    const ShapeGrid* moved = &list.Grid();
    EXPECT_NE(moved, grid);
    // Adds a heap copy, because DeleteAll below deletes what the list holds and figure itself
    // lives on the stack.
    list.AddTail(figure.Clone());
    EXPECT_NE(&list.Grid(), moved);
    list.DeleteAll();
}

} // namespace
} // namespace tooltest
