/*
 * Checks the point cover test, the overlap check and the collecting of open outlines on drawings
 * small enough to work out by hand. A Document owns the shapes and lends raw pointers to its list;
 * Overlaps runs the check on that list and returns a vector, so results are compared by address
 * and in order. The last test points g_ShapeList at its document instead, as the calls there name
 * no input list.
 */
#include "joining/data_check.h"

#include "join_fixture.h"
#include "shape/shape_list.h"

#include <gtest/gtest.h>

#include <limits>

using namespace joining_test;

namespace {

// A 10 x 10 square with a vertex every unit along its edges.
Points DenseSquare(float x, float y)
{
    // Each side stops one step short of its end corner, which the next side supplies, so the 40
    // points hold no duplicates.
    Points pts;
    for (int i = 0; i < 10; ++i)
        pts.push_back({x + static_cast<float>(i), y});
    for (int i = 0; i < 10; ++i)
        pts.push_back({x + 10, y + static_cast<float>(i)});
    for (int i = 0; i < 10; ++i)
        pts.push_back({x + 10 - static_cast<float>(i), y + 10});
    for (int i = 0; i < 10; ++i)
        pts.push_back({x, y + 10 - static_cast<float>(i)});
    return pts;
}

struct Document {
    std::vector<std::unique_ptr<CShape>> shapes;
    CShapeList list;

    CShape* Add(std::unique_ptr<CShape> s)
    {
        list.AddTail(s.get());
        shapes.push_back(std::move(s));
        return shapes.back().get();
    }
    std::vector<CShape*> Overlaps(float tolerance)
    {
        CShapeList result;
        CheckPointOverlap(list, result, tolerance);
        std::vector<CShape*> out(result.begin(), result.end());
        result.RemoveAll();
        return out;
    }
    // Runs before the members are destroyed, so list lets go of its pointers while the shapes
    // still exist.
    ~Document() { list.RemoveAll(); }
};

} // namespace

TEST(ArePointsCovered, StrictPerAxisDistanceSearchedAllRound)
{
    const Points b{{0, 0}, {1, 0}, {2, 0}};
    struct Row {
        const char* name;
        Points a;
        int covered;
    };
    // With tolerance 1, (1.5, 0.5) is 0.5 from (1, 0) on both axes and passes; (3, 0) is exactly 1
    // from (2, 0) and fails.
    const Row rows[] = {
        {"no points", {}, 1},
        {"within on both axes", {{1.5f, 0.5f}}, 1},
        {"exactly the tolerance apart", {{3, 0}}, 0},
        {"exactly the tolerance on y", {{1, 1}}, 0},
        {"out of order, found behind the start", {{2, 0}, {0, 0}, {1, 0}}, 1},
        {"one point uncovered", {{0, 0}, {5, 5}}, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ArePointsCovered(row.a, b, 1.0f), row.covered) << row.name;
    EXPECT_EQ(ArePointsCovered(Points{{0, 0}}, Points{}, 1.0f), 0);
}

TEST(CheckPointOverlap, OfThreeIdenticalOutlinesTheTwoFirstInSizeOrderAreReported)
{
    Document doc;
    // Equal sizes come up last added first, so this shape is last in order and has no later one to
    // cover it. The differing colour of the second plays no part.
    doc.Add(Polyline(DenseSquare(0, 0), 1, true));
    CShape* second = doc.Add(Polyline(DenseSquare(0, 0), 2, true));
    CShape* third = doc.Add(Polyline(DenseSquare(0, 0), 1, true));
    EXPECT_EQ(doc.Overlaps(0.01f), (std::vector<CShape*>{third, second}));
}

TEST(CheckPointOverlap, SmallOutlineOnTheVerticesOfALargerOneIsReportedAlone)
{
    Document doc;
    doc.Add(Polyline(DenseSquare(0, 0), 1, true));
    // These are vertices on the square's right side; the next shape's points lie 0.5 from the
    // nearest vertex, far over 0.01.
    CShape* small = doc.Add(Polyline({{10, 3}, {10, 4}, {10, 5}}));
    doc.Add(Polyline({{10, 3.5f}, {10, 4.5f}})); // on the edge between vertices
    EXPECT_EQ(doc.Overlaps(0.01f), std::vector<CShape*>{small});
}

TEST(CheckPointOverlap, ImagesAreNeverReportedNorCoverOthers)
{
    Document doc;
    doc.Add(std::make_unique<ImageStandIn>(PolylinePath(DenseSquare(0, 0), true)));
    doc.Add(std::make_unique<ImageStandIn>(PolylinePath(DenseSquare(0, 0), true)));
    doc.Add(Polyline({{0, 0}, {1, 0}}));
    EXPECT_TRUE(doc.Overlaps(0.01f).empty());
}

TEST(CheckPointOverlap, EmptyOutlineInsideAnotherIsReported)
{
    Document doc;
    CShape* empty = doc.Add(std::make_unique<CShape>());
    // With no points there is none left uncovered; the square runs from -1 to 9, so the origin
    // lies well inside it.
    doc.Add(Polyline(DenseSquare(-1, -1), 1, true));
    EXPECT_EQ(doc.Overlaps(0.01f), std::vector<CShape*>{empty});
}

TEST(CheckPointOverlap, UnusableToleranceActsAsTheSmallestOne)
{
    Document doc;
    // Lies 0.004 off the vertices (2, 0) and (3, 0): within 0.01 but beyond 0.001, so a tolerance
    // of 0.001 or 0 taken literally would lose the match.
    CShape* shifted = doc.Add(Polyline({{2, 0.004f}, {3, 0.004f}}));
    doc.Add(Polyline(DenseSquare(0, 0), 1, true));
    const std::vector<CShape*> expected{shifted};
    EXPECT_EQ(doc.Overlaps(0.01f), expected);
    for (float tol : {0.0f, -1.0f, 0.001f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()})
        EXPECT_EQ(doc.Overlaps(tol), expected) << tol;
}

TEST(DataCheck, EmptyDocumentAndOpenOutlines)
{
    CShapeList* saved = g_ShapeList;
    Document doc;
    g_ShapeList = &doc.list;
    CShapeList result;
    CheckPointOverlap(result, 0.01f);
    CollectOpenShapes(result);
    EXPECT_TRUE(result.IsEmpty());

    doc.Add(Polyline(DenseSquare(0, 0), 1, true));
    CShape* open = doc.Add(Polyline({{50, 0}, {60, 0}, {60, 10}}));
    doc.Add(std::make_unique<ImageStandIn>(PolylinePath({{0, 0}, {1, 0}, {1, 1}})));
    CShape* twoPointClosed = doc.Add(Polyline({{0, 0}, {1, 1}}, 1, true));
    CollectOpenShapes(result);
    EXPECT_EQ(std::vector<CShape*>(result.begin(), result.end()), (std::vector<CShape*>{open, twoPointClosed}));
    result.RemoveAll();
    // Must be reached before doc goes out of scope, or the global would point at a destroyed list.
    g_ShapeList = saved;
}
