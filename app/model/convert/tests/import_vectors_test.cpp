/*
 * Checks the shapes that AddImportedVectorShapes makes of groups built in memory: their points,
 * closure, extent, colours and order, and what a damaged or empty result gives. Each table case
 * fills a ResultBuilder and lists the shapes expected from it; the tests after the table look at
 * geometry and colours that point counts cannot show. Results borrow from the builder and the
 * shapes belong to OwnedList, so both must live until the checks are done. Input is in ring
 * coordinates with y up, expectations in drawing coordinates with y down.
 */
#include "convert/import_vectors.h"
#include "import_fixture.h"

#include <cmath>
#include <functional>
#include <string>

using namespace convert_test;

namespace {

// One shape the import must give; its y values are the negated ring values, so a ring point (10,
// 2) is expected as (10, -2).
struct ExpectedShape {
    std::vector<qm::PointF> points; // empty: only the count and closure are checked
    std::size_t pointCount;
    bool closed;
};

struct VectorCase {
    std::string name;
    std::function<void(ResultBuilder&)> build;
    std::vector<ExpectedShape> shapes;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the object.
void PrintTo(const VectorCase& c, std::ostream* os) { *os << c.name; }

class ImportVectorsTable : public ::testing::TestWithParam<VectorCase> {};

TEST_P(ImportVectorsTable, GivesTheShapesOfTheGroups)
{
    const VectorCase& c = GetParam();
    ResultBuilder builder;
    c.build(builder);
    OwnedList out;
    ASSERT_EQ(AddImportedVectorShapes(builder.Result(), out.list), ImportStatus::Ok);
    // This has to stop the test on a mismatch, because the loop below takes one shape from the
    // list for each expected one.
    ASSERT_EQ(out.list.GetCount(), c.shapes.size());
    for (std::size_t i = 0; i < c.shapes.size(); ++i) {
        const CShape& s = *out.At(i);
        SCOPED_TRACE("shape " + std::to_string(i));
        EXPECT_EQ(s.GetPath().PointCount(), c.shapes[i].pointCount);
        EXPECT_EQ(Closed(s), c.shapes[i].closed);
        // Points are compared without a tolerance, so a case lists them only where whole numbers
        // come through unchanged; cases with arcs give counts alone.
        if (!c.shapes[i].points.empty()) {
            EXPECT_EQ(PointsOf(s), c.shapes[i].points);
        }
    }
}

// A stadium drawn as a bulged polyline: two straight runs and two half
// circles, angles and sweeps as the import library stores them.
PathObject* BottomRun() { return Chain({{0, 0}, {10, 0}}); }
// In drawing coordinates the centre is (10, -5) and 90 degrees points down, so the arc starts at
// (10, 0), where BottomRun ends. The sweep of -180 takes it through (15, -5) to (10, -10), where
// TopRun starts.
PathObject* RightHalf() { return Arc({10, 5}, 5, 90, -180); }
PathObject* TopRun() { return Chain({{10, 10}, {0, 10}}); }
// Starts at (0, -10), where TopRun ends, passes (-5, -5) and ends at (0, 0), the start of
// BottomRun.
PathObject* LeftHalf() { return Arc({0, 5}, 5, 270, -180); }

// Point counts follow from the cubics: a quarter arc is one cubic with 4 points, a half is two
// with 7, a full ellipse four with 13. A piece that continues an outline adds one point fewer, as
// its first point is already there. The stadium that begins with a line thus has 2 + 6 + 1 + 6 =
// 15 points; begun with an arc it has 14, because the closing line adds none.
INSTANTIATE_TEST_SUITE_P(
    Rings, ImportVectorsTable,
    ::testing::Values(
        VectorCase{"OneLine",
                   [](ResultBuilder& b) { b.Group(1, 0, {Chain({{0, 0}, {10, 2}})}); },
                   {{{{0, 0}, {10, -2}}, 2, false}}},
        VectorCase{"FourLinesCloseARectangle",
                   [](ResultBuilder& b) {
                       // The fourth line ends at the figure's start, so closing the figure takes
                       // its place and no fifth point is stored.
                       b.Group(1, 0, {Chain({{0, 0}, {10, 0}}), Chain({{10, 0}, {10, 5}}), Chain({{10, 5}, {0, 5}}),
                                      Chain({{0, 5}, {0, 0}})});
                   },
                   {{{{0, 0}, {10, 0}, {10, -5}, {0, -5}}, 4, true}}},
        VectorCase{"TwoSegmentsBackToTheStart",
                   [](ResultBuilder& b) { b.Group(1, 0, {Chain({{0, 0}, {10, 0}, {0, 0}})}); },
                   {{{{0, 0}, {10, 0}}, 2, true}}},
        VectorCase{"ZeroLengthSegmentsAreSkipped",
                   [](ResultBuilder& b) { b.Group(1, 0, {Chain({{0, 0}, {0, 0}, {5, 0}, {5, 0}})}); },
                   {{{{0, 0}, {5, 0}}, 2, false}}},
        VectorCase{"APointObjectGivesNothing",
                   [](ResultBuilder& b) { b.Group(1, 0, {Chain({{3, 3}, {3, 3}})}); }, {}},
        VectorCase{"GroupsDoNotContinueOneAnother",
                   [](ResultBuilder& b) {
                       // The second line starts exactly where the first ends, yet stays apart,
                       // because each group is collected by a GroupOutlines of its own.
                       b.Group(1, 0, {Chain({{0, 0}, {5, 0}})}).Group(2, 0, {Chain({{5, 0}, {5, 5}})});
                   },
                   {{{}, 2, false}, {{}, 2, false}}},
        VectorCase{"ArcWithinToleranceJoinsOnTheEnd",
                   [](ResultBuilder& b) { b.Group(1, 0, {Chain({{0, 0}, {10, 0}}), Arc({15.009, 0}, 5, 180, 90)}); },
                   {{{}, 5, false}}},
        VectorCase{"ArcAtToleranceBeginsANewShape",
                   [](ResultBuilder& b) { b.Group(1, 0, {Chain({{0, 0}, {10, 0}}), Arc({15.01, 0}, 5, 180, 90)}); },
                   {{{}, 2, false}, {{}, 4, false}}},
        VectorCase{"LineAfterAnArcContinuesWithinTolerance",
                   [](ResultBuilder& b) {
                       // The arc ends at ring point (5, 5) and the line starts 0.004 away on both
                       // axes. The line's start is replaced by the arc's end, which leaves 4 + 1
                       // points.
                       b.Group(1, 0, {Arc({5, 0}, 5, 180, 90), Chain({{5.004, 4.996}, {20, 5}})});
                   },
                   {{{}, 5, false}}},
        VectorCase{"BulgedPolylineEndingWithAnArcCloses",
                   [](ResultBuilder& b) { b.Group(1, 0, {BottomRun(), RightHalf(), TopRun(), LeftHalf()}); },
                   {{{}, 2 + 6 + 1 + 6, true}}},
        VectorCase{"BulgedPolylineEndingWithALineCloses",
                   [](ResultBuilder& b) { b.Group(1, 0, {RightHalf(), TopRun(), LeftHalf(), BottomRun()}); },
                   {{{}, 7 + 1 + 6, true}}},
        VectorCase{"CircleIsAClosedEllipse",
                   [](ResultBuilder& b) { b.Group(1, 0, {Curved(PATH_ELLIPSE, {8, 8}, {12, 12}, 0, -360)}); },
                   {{{}, 13, true}}},
        VectorCase{"BezierClosesAtTheLastCubicsEnd",
                   [](ResultBuilder& b) {
                       // Six segments make two cubics, 1 + 3 + 3 points; the second ends at (0, 0)
                       // and closes the figure.
                       b.Group(1, 0,
                               {Chain({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {10, -10}, {0, -10}, {0, 0}}, PATH_BEZIER)});
                   },
                   {{{}, 7, true}}},
        VectorCase{"BezierLeftoverSegmentsDoNotClose",
                   [](ResultBuilder& b) {
                       // Three of the five segments make one cubic ending at (10, 0). The other
                       // two are ignored, so their return to (0, 0) closes nothing.
                       b.Group(1, 0, {Chain({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {5, -1}, {0, 0}}, PATH_BEZIER)});
                   },
                   {{{{0, 0}, {0, -10}, {10, -10}, {10, 0}}, 4, false}}}),
    [](const ::testing::TestParamInfo<VectorCase>& p) { return p.param.name; });

TEST(ImportVectors, ArcJoinsWithItsFirstPointOnThePreviousEnd)
{
    ResultBuilder b;
    b.Group(1, 0, {Chain({{0, 0}, {10, 0}}), Arc({15.009, 0}, 5, 180, 90)});
    OwnedList out;
    ASSERT_EQ(AddImportedVectorShapes(b.Result(), out.list), ImportStatus::Ok);
    ASSERT_EQ(out.list.GetCount(), 1u);
    const auto points = PointsOf(*out.At(0));
    ASSERT_EQ(points.size(), 5u);
    // The arc itself starts at 15.009 - 5 = 10.009 and is moved onto the line's end. Only that
    // first point moves: the arc's end keeps its x of 15.009.
    EXPECT_EQ(points[1], (qm::PointF{10, 0}));
    EXPECT_NEAR(points.back().x, 15.009f, 1e-4f);
    EXPECT_NEAR(points.back().y, -5.0f, 1e-4f);
}

qm::RectF BoundsOf(ResultBuilder& b)
{
    OwnedList out;
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns one; the empty list is therefore handled below before At is called.
    EXPECT_EQ(AddImportedVectorShapes(b.Result(), out.list), ImportStatus::Ok);
    EXPECT_EQ(out.list.GetCount(), 1u);
    return out.list.IsEmpty() ? qm::RectF{} : out.At(0)->GetBoundsF();
}

TEST(ImportVectors, RotatedEllipseKeepsItsTurn)
{
    // Half axes 10 and 5 turned by 30 degrees: half extents sqrt(81.25) and sqrt(43.75).
    ResultBuilder b;
    b.Group(1, 0, {Curved(PATH_ELLIPSE, {0, 0}, {20, 10}, 0, -360, 30)});
    const qm::RectF r = BoundsOf(b);
    // The squared half width is 100 * 0.75 + 25 * 0.25 = 81.25 and the squared half height 100 *
    // 0.25 + 25 * 0.75 = 43.75, from the squared cosine and sine of 30 degrees.
    EXPECT_NEAR(r.width, 2 * std::sqrt(81.25), 0.01);
    EXPECT_NEAR(r.height, 2 * std::sqrt(43.75), 0.01);
    // The turn is about the box centre, so the centre stays at ring point (10, 5).
    EXPECT_NEAR(r.x + r.width / 2, 10.0, 0.01);
    EXPECT_NEAR(r.y + r.height / 2, -5.0, 0.01);
}

TEST(ImportVectors, EllipticalArcIsOnlyItsPart)
{
    // The upper half (y up) of an ellipse of centre (10, 5) and half axes
    // 10 and 5, stored with the turn of half a circle the import library
    // gives an ellipse whose major axis points along +x.
    ResultBuilder b;
    // Before the turn the part runs from (0, -5) through (10, 0) to (20, -5), the lower half.
    // Turning it by 180 degrees about (10, -5) makes it start at (20, -5), pass (10, -10) and end
    // at (0, -5).
    b.Group(1, 0, {Curved(PATH_ELLIPSE, {0, 0}, {20, 10}, 180, -180, 180)});
    OwnedList out;
    ASSERT_EQ(AddImportedVectorShapes(b.Result(), out.list), ImportStatus::Ok);
    ASSERT_EQ(out.list.GetCount(), 1u);
    const CShape& s = *out.At(0);
    EXPECT_FALSE(Closed(s));
    const auto points = PointsOf(s);
    EXPECT_NEAR(points.front().x, 20.0f, 1e-4f);
    EXPECT_NEAR(points.front().y, -5.0f, 1e-4f);
    EXPECT_NEAR(points.back().x, 0.0f, 1e-4f);
    EXPECT_NEAR(points.back().y, -5.0f, 1e-4f);
    const qm::RectF r = s.GetBoundsF();
    EXPECT_NEAR(r.y, -10.0f, 0.005f);
    EXPECT_NEAR(r.bottom(), -5.0f, 0.005f);
}

TEST(ImportVectors, EllipticalArcsContinueAndCloseAnOutline)
{
    // A line along the bottom, the upper half of the ellipse of half axes 10
    // and 5 about (10, 0) back from (20, 0) to (0, 0): one closed shape.
    ResultBuilder b;
    // Angle 0 is at (20, 0), the line's end, and a negative sweep goes up in the drawing, through
    // (10, -5).
    b.Group(1, 0, {Chain({{0, 0}, {20, 0}}), Curved(PATH_ELLIPSE, {0, -5}, {20, 5}, 0, -180)});
    OwnedList out;
    ASSERT_EQ(AddImportedVectorShapes(b.Result(), out.list), ImportStatus::Ok);
    ASSERT_EQ(out.list.GetCount(), 1u);
    EXPECT_TRUE(Closed(*out.At(0)));
    const qm::RectF r = out.At(0)->GetBoundsF();
    EXPECT_NEAR(r.y, -5.0f, 0.005f);
    EXPECT_NEAR(r.bottom(), 0.0f, 0.005f);
}

TEST(ImportVectors, ColoursComeFromTheTableWithWhiteAsBlack)
{
    ResultBuilder b;
    b.Group(1, 0xFFFFFF, {Chain({{0, 0}, {1, 0}})}).Group(2, 0x0000FF, {Chain({{0, 0}, {1, 0}})});
    OwnedList out;
    ASSERT_EQ(AddImportedVectorShapes(b.Result(), out.list), ImportStatus::Ok);
    ASSERT_EQ(out.list.GetCount(), 2u);
    EXPECT_EQ(out.At(0)->GetColor(), 0u);
    EXPECT_EQ(out.At(1)->GetColor(), 0x0000FFu);
}

TEST(ImportVectors, GroupsBeyondTheColourTableTakeColourZero)
{
    ResultBuilder b;
    b.Group(1, 0x00FF00, {Chain({{0, 0}, {1, 0}})}).Group(2, 0x0000FF, {Chain({{0, 5}, {1, 5}})});
    ImportResult r = b.Result();
    // The second colour is still in memory but no longer counted, so this shows that the count
    // limits the lookup.
    r.colourCount = 1;
    OwnedList out;
    ASSERT_EQ(AddImportedVectorShapes(r, out.list), ImportStatus::Ok);
    ASSERT_EQ(out.list.GetCount(), 2u);
    EXPECT_EQ(out.At(0)->GetColor(), 0x00FF00u);
    EXPECT_EQ(out.At(1)->GetColor(), 0u);

    // A null table is accepted as long as the count is 0; both groups then take colour 0.
    r.colours = nullptr;
    r.colourCount = 0;
    OwnedList none;
    ASSERT_EQ(AddImportedVectorShapes(r, none.list), ImportStatus::Ok);
    ASSERT_EQ(none.list.GetCount(), 2u);
    EXPECT_EQ(none.At(0)->GetColor(), 0u);
}

TEST(ImportVectors, DamagedColourTableIsRefused)
{
    struct Damage {
        const char* name;
        std::function<void(ImportResult&)> apply;
    };
    const Damage damages[] = {
        {"null table with a count", [](ImportResult& r) { r.colours = nullptr; }},
        {"negative count", [](ImportResult& r) { r.colourCount = -1; }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        // Built anew for each damage, so one change does not carry over to the next. With two
        // groups the count is 2, which is what makes the null table a fault.
        ResultBuilder b;
        b.Group(1, 0, {Chain({{0, 0}, {1, 0}})}).Group(2, 0, {Chain({{0, 0}, {1, 0}})});
        ImportResult r = b.Result();
        d.apply(r);
        OwnedList out;
        EXPECT_EQ(AddImportedVectorShapes(r, out.list), ImportStatus::BadColourTable);
        // The table is checked before the first group is read, so a refusal leaves no shapes
        // behind.
        EXPECT_TRUE(out.list.IsEmpty());
    }
}

TEST(ImportVectors, EmptyResultAddsNothing)
{
    // All pointers are null and the count is 0, which passes the table check; the import then ends
    // at the missing first group.
    ImportResult empty{};
    OwnedList out;
    EXPECT_EQ(AddImportedVectorShapes(empty, out.list), ImportStatus::Ok);
    EXPECT_TRUE(out.list.IsEmpty());
}

} // namespace
