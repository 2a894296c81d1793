// Work paths of vector shapes: the outline, leads, overlap and gap.
#include "shape_fixture.h"

#include "services/message_sink.h"
#include "shape/work_paths.h"
#include "tressle/engrave_image.h"

#include <string>

namespace {

// Builds work paths from small outlines and measures the resulting segments: total length, start
// and end points, and distance to places that must stay uncut. BuildShapeWorkPaths returns a ring
// of objects, which RingOwner frees and which Objects and Segments flatten into vectors. The lead
// settings of a shape decide what is added before the outline, after it, or left out at its end.
// Most expected values follow from a 10 mm square, with its 40 mm outline starting at (0, 0) along
// +x.
constexpr float kFlat = 0.02f;

struct RecordingSink : MessageSink {
    std::vector<std::string> shown;
    // Joins caption and text into owned strings, since the views may not outlive the call.
    void ShowMessage(std::string_view text, std::string_view caption) override
    {
        shown.push_back(std::string(caption) + "|" + std::string(text));
    }
};

// Close type 0 asks for an overlap and 1 for a gap.
ShapeLead CloseOnly(double closeType, double closeLength)
{
    ShapeLead lead;
    lead.Valid = 1; // leads of zero length: only the overlap or gap shows
    lead.CloseType = closeType;
    lead.CloseLength = closeLength;
    return lead;
}

struct OutlineRow {
    const char* name;
    bool repeatStart;   // the square stores its start point again at the end
    ShapeLead lead;
    double length;      // of all segments
    qm::PointF end;     // where the last segment ends
    bool open;          // the cut does not come back to the start
};

void PrintTo(const OutlineRow& row, std::ostream* os) { *os << row.name; }

// A long overlap repeats stored edges at most once. Four corners store three edges, so 40 + 30 =
// 70, ending at (0,10); with the start repeated the fourth edge is stored too, giving 80. A gap is
// measured backwards from the start: 12 takes the closing edge of 10 and 2 of the top edge,
// leaving 28 and ending at (2,10).
const OutlineRow kOutlineRows[] = {
    {"leads off, four corners", false, {}, 40, {0, 0}, false},
    {"leads off, start repeated", true, {}, 40, {0, 0}, false},
    {"overlap 3", false, CloseOnly(0.0, 3), 43, {3, 0}, false},
    {"overlap 3, start repeated", true, CloseOnly(0.0, 3), 43, {3, 0}, false},
    {"overlap ending on a vertex", false, CloseOnly(0.0, 10), 50, {10, 0}, false},
    {"overlap longer than the outline", false, CloseOnly(0.0, 50), 70, {0, 10}, false},
    {"overlap longer, start repeated", true, CloseOnly(0.0, 50), 80, {0, 0}, false},
    {"negative close length acts as positive", false, CloseOnly(0.0, -2.5), 42.5, {2.5f, 0}, false},
    {"zero close length", false, CloseOnly(0.0, 0), 40, {0, 0}, false},
    {"gap 3 walks the closing edge", false, CloseOnly(1.0, 3), 37, {0, 3}, true},
    {"gap 3, start repeated", true, CloseOnly(1.0, 3), 37, {0, 3}, true},
    {"gap 12 reaches past a corner", false, CloseOnly(1.0, 12), 28, {2, 10}, true},
};

class OutlineTest : public ShapeTest, public ::testing::WithParamInterface<OutlineRow> {};

TEST_P(OutlineTest, GivesOneContiguousObject)
{
    const OutlineRow& row = GetParam();
    CShape shape(Square(0, 0, 10, row.repeatStart));
    shape.SetLead(row.lead);
    RingOwner paths{BuildShapeWorkPaths(shape, kFlat)};
    const auto objects = Objects(paths.ring);
    // The checks below index the first object and take the front and back segment, so the test has
    // to stop here if the count is wrong.
    ASSERT_EQ(objects.size(), 1u);
    const auto segs = Segments(objects[0]);
    EXPECT_TRUE(ContiguousWithoutZeroSegments(segs));
    EXPECT_NEAR(TotalLength(segs), row.length, 1e-4);
    EXPECT_EQ(segs.front().x1, 0.0);
    EXPECT_EQ(segs.front().y1, 0.0);
    EXPECT_NEAR(segs.back().x2, row.end.x, 1e-5);
    EXPECT_NEAR(segs.back().y2, row.end.y, 1e-5);
    EXPECT_EQ(objects[0]->kind, PATH_POLYLINE);
    // The object is marked open even where the cut comes back to its start.
    EXPECT_EQ(objects[0]->closed, 0);
    EXPECT_DOUBLE_EQ(objects[0]->minX, 0.0);
    EXPECT_DOUBLE_EQ(objects[0]->maxY, 10.0);
    if (row.open) {
        // The point (0, 1.5) lies on the closing edge inside the gap. In these rows the nearest
        // cut is 1.5 away.
        EXPECT_GT(DistanceToPath(segs, 0.0, 1.5), 1.0) << "the gap stays uncut";
    }
}

INSTANTIATE_TEST_SUITE_P(Square, OutlineTest, ::testing::ValuesIn(kOutlineRows));

// A closed 10 mm square, arc lead-in of radius 2, overlap 3, line lead-out.
TEST_F(ShapeTest, SquareWithArcLeadInOverlapAndLeadOut)
{
    ShapeLead lead;
    lead.Valid = 1;
    lead.InType = 1;
    lead.InLineLength = 2;
    lead.StartDirType = 1;
    lead.OutType = 0;
    lead.OutLineLength = 5;
    lead.CloseType = 0.0;
    lead.CloseLength = 3;
    CShape shape(Square(0, 0, 10, false));
    shape.SetLead(lead);

    RingOwner paths{BuildShapeWorkPaths(shape, kFlat)};
    const auto objects = Objects(paths.ring);
    ASSERT_EQ(objects.size(), 1u);
    const auto segs = Segments(objects[0]);
    ASSERT_TRUE(ContiguousWithoutZeroSegments(segs));
    // The arc's centre is (0,2), so a quarter circle of radius 2 runs from (-2,2) to (0,0) and
    // arrives along +x.
    EXPECT_NEAR(segs.front().x1, -2.0, 1e-5) << "starts at the lead-in";
    EXPECT_NEAR(segs.front().y1, 2.0, 1e-5);
    const double arc = 3.14159265358979; // a quarter circle of radius 2
    // The quarter arc is 2 * pi / 2, about 3.14, making 51.14 in total. The wider tolerance allows
    // for the chords being shorter than the arc.
    EXPECT_NEAR(TotalLength(segs), arc + 40 + 3 + 5, 0.01);
    // The overlap ends at (3,0) and the lead-out adds 5 in the same direction.
    EXPECT_NEAR(segs.back().x2, 8.0, 1e-5) << "lead-out continues along the first edge";
    EXPECT_NEAR(segs.back().y2, 0.0, 1e-5);
    // The lead-in arc lies on its circle and ends exactly on the start.
    for (const Seg& s : segs) {
        EXPECT_NEAR(std::hypot(s.x2, s.y2 - 2.0), 2.0, 1e-3); // cubic arcs stray 2.7e-4 r
        // Stops at the exact start point, because the segments after it belong to the square and
        // do not lie on the circle.
        if (s.x2 == 0 && s.y2 == 0)
            break;
    }
    // The object's bounds have to include the lead-in, not just the outline.
    EXPECT_NEAR(objects[0]->minX, -2.0, 1e-5);
}

TEST_F(ShapeTest, SquareWithGapLeavesExactlyThreeMillimetresUncut)
{
    ShapeLead lead;
    lead.Valid = 1;
    lead.InType = 1;
    lead.InLineLength = 2;
    lead.StartDirType = 1;
    lead.OutLineLength = 5;
    // The cut reaches (0,3) moving towards the start, so a quarter turn sends the lead-out along
    // +x to (5,3).
    lead.OutAngle = 90; // turns into the part, away from the gap
    lead.CloseType = 1.0;
    lead.CloseLength = 3;
    for (bool repeatStart : {false, true}) {
        CShape shape(Square(0, 0, 10, repeatStart));
        shape.SetLead(lead);
        RingOwner paths{BuildShapeWorkPaths(shape, kFlat)};
        const auto objects = Objects(paths.ring);
        ASSERT_EQ(objects.size(), 1u);
        const auto segs = Segments(objects[0]);
        ASSERT_TRUE(ContiguousWithoutZeroSegments(segs));
        // The probes run from 0.15 to 2.85, staying clear of the cut at both ends of the gap. The
        // nearest cut is then about 0.15 away, above the limit of 0.04.
        for (double y = 0.15; y < 2.86; y += 0.1)
            EXPECT_GT(DistanceToPath(segs, 0.0, y), 0.04) << "cut at y " << y;
        // The edge is cut from y 3 upwards, so the gap is no longer than asked.
        EXPECT_LT(DistanceToPath(segs, 0.0, 3.0), 1e-6);
        EXPECT_LT(DistanceToPath(segs, 0.0, 3.2), 1e-6);
        EXPECT_NEAR(segs.back().x2, 5.0, 1e-5);
        EXPECT_NEAR(segs.back().y2, 3.0, 1e-5);
    }
}

TEST_F(ShapeTest, GapNotShorterThanOutlineWarnsOncePerBuild)
{
    RecordingSink sink;
    SetMessageSink(&sink);
    CShape shape(Square(0, 0, 10, false));
    // The gap equals the 40 mm outline, so the limit itself is already too long and no path is
    // built.
    shape.SetLead(CloseOnly(1.0, 40));
    {
        // The scope spans three builds with the same fault, and they have to share a single
        // message.
        MessageOnceScope build;
        for (int i = 0; i < 3; ++i) {
            RingOwner paths{BuildShapeWorkPaths(shape, kFlat)};
            EXPECT_EQ(paths.ring, nullptr);
        }
    }
    // The sink is a local, so it is taken out before the ASSERT below can leave the function.
    SetMessageSink(nullptr);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0], std::string("laserDoubleWork|") + kGapTooLongText);
}

TEST_F(ShapeTest, OpenOutlineGetsNoOverlapAndItsLeadOutFollowsTheLastSegment)
{
    ShapeLead lead = CloseOnly(0.0, 3);
    lead.OutLineLength = 5;
    CShape shape(Polyline({{0, 0}, {10, 0}, {10, 10}}, false));
    shape.SetLead(lead);
    RingOwner paths{BuildShapeWorkPaths(shape, kFlat)};
    // at() throws when no object was built, so a failed build shows up as a test failure and not
    // as a bad read. The segments are copies and no longer need the vector.
    const auto segs = Segments(Objects(paths.ring).at(0));
    EXPECT_TRUE(ContiguousWithoutZeroSegments(segs));
    // Two outline segments and the lead-out. An overlap of 3 would have added a fourth, but an
    // open outline has no start to run over.
    ASSERT_EQ(segs.size(), 3u);
    EXPECT_DOUBLE_EQ(segs[2].y1, 10.0);
    EXPECT_DOUBLE_EQ(segs[2].y2, 15.0);
}

struct LeadInRow {
    int inType;
    int startDir;
    double angle;
    qm::PointF first; // the lead-in's first point for a start (0, 0) along +x
};

TEST_F(ShapeTest, LeadInTurnsToTheChosenSide)
{
    // StartDirType mirrors the lead-in across the x axis. The line of length 2 at 30 degrees
    // starts at x = -2 cos 30 = -1.732 and y = 2 sin 30 = 1, or -1 on the other side.
    const LeadInRow rows[] = {
        {1, 1, 0, {-2, 2}},                  // arc, centre (0, 2)
        {1, 0, 0, {-2, -2}},                 // arc, centre (0, -2)
        {0, 1, 30, {-1.7320508f, 1.0f}},     // line from dir(210)
        {0, 0, 30, {-1.7320508f, -1.0f}},    // line from dir(150)
    };
    for (const LeadInRow& row : rows) {
        ShapeLead lead;
        lead.Valid = 1;
        lead.InType = row.inType;
        lead.InLineLength = 2;
        lead.InAngle = row.angle;
        lead.StartDirType = row.startDir;
        CShape shape(Polyline({{0, 0}, {10, 0}, {10, 10}}, false));
        shape.SetLead(lead);
        RingOwner paths{BuildShapeWorkPaths(shape, kFlat)};
        const auto segs = Segments(Objects(paths.ring).at(0));
        EXPECT_TRUE(ContiguousWithoutZeroSegments(segs));
        EXPECT_NEAR(segs.front().x1, row.first.x, 1e-5) << row.inType << row.startDir;
        EXPECT_NEAR(segs.front().y1, row.first.y, 1e-5) << row.inType << row.startDir;
        if (row.inType == 1) { // arrives at the start moving along +x
            const Seg* last = nullptr;
            for (const Seg& s : segs)
                if (s.x2 == 0 && s.y2 == 0)
                    last = &s;
            ASSERT_NE(last, nullptr);
            // The last chord of a flattened arc is slightly off the tangent, hence the 0.3
            // radians. A backward arrival would give an angle above pi / 2 and fail.
            EXPECT_LT(std::atan2(std::fabs(last->y2 - last->y1), last->x2 - last->x1), 0.3);
        }
    }
}

TEST_F(ShapeTest, SeveralFiguresKeepLeadsOnTheirOwnFigures)
{
    qm::Path frame = Square(0, 0, 10, false);
    // Passing false keeps the inner square a figure of its own, with no line joining it to the
    // frame.
    frame.AddPath(Square(3, 3, 4, false), false);
    ShapeLead lead = CloseOnly(0.0, 3);
    lead.InLineLength = 2;
    lead.OutLineLength = 2;
    CShape shape(frame);
    shape.SetLead(lead);
    RingOwner paths{BuildShapeWorkPaths(shape, kFlat)};
    const auto objects = Objects(paths.ring);
    ASSERT_EQ(objects.size(), 2u);
    const auto outer = Segments(objects[0]), inner = Segments(objects[1]);
    EXPECT_TRUE(ContiguousWithoutZeroSegments(outer));
    EXPECT_TRUE(ContiguousWithoutZeroSegments(inner));
    EXPECT_DOUBLE_EQ(outer.front().x1, -2.0) << "lead-in on the first figure";
    // The outer figure gets the 2 mm lead-in but no overlap, which belongs to the last figure.
    EXPECT_NEAR(TotalLength(outer), 2 + 40, 1e-5);
    EXPECT_DOUBLE_EQ(inner.front().x1, 3.0);
    EXPECT_DOUBLE_EQ(inner.front().y1, 3.0);
    EXPECT_NEAR(TotalLength(inner), 16 + 3 + 2, 1e-5) << "overlap and lead-out on the last";
    // The inner square starts at (3,3): an overlap of 3 reaches x 6 and the lead-out of 2 reaches
    // x 8.
    EXPECT_DOUBLE_EQ(inner.back().x2, 8.0);
    EXPECT_DOUBLE_EQ(inner.back().y2, 3.0);
    // A segment end strictly inside the frame would mean a cut through the part on the way to the
    // inner figure.
    for (const Seg& s : outer)
        EXPECT_TRUE(s.x2 <= 0.0 || s.x2 >= 10.0 || s.y2 <= 0.0 || s.y2 >= 10.0) << "nothing crosses the part";
}

TEST_F(ShapeTest, EqualPointsMakeNoSegmentsAndADegenerateFigureNoObject)
{
    qm::Path path = Polyline({{0, 0}, {0, 0}, {5, 0}, {5, 0}, {5, 5}}, true);
    path.AddPath(Polyline({{7, 7}, {7, 7}, {7, 7}}, true), false);
    CShape shape(path);
    RingOwner paths{BuildShapeWorkPaths(shape, kFlat)};
    const auto objects = Objects(paths.ring);
    ASSERT_EQ(objects.size(), 1u);
    const auto segs = Segments(objects[0]);
    // Five stored points shrink to (0,0), (5,0) and (5,5), giving two edges and the closing one.
    // The second figure is a single repeated point and leaves no object in the ring.
    EXPECT_EQ(segs.size(), 3u);
    EXPECT_TRUE(ContiguousWithoutZeroSegments(segs));
}

TEST_F(ShapeTest, TinyOrMissingFlatnessIsClamped)
{
    qm::Path circle;
    circle.AddEllipse(0, 0, 10, 10);
    CShape shape(circle);
    // The build at the minimum flatness is the reference. A circle's segment count depends on the
    // flatness, so equal counts show that the same value was used.
    RingOwner clamped{BuildShapeWorkPaths(shape, kMinWorkPathFlatness)};
    const std::size_t expected = Segments(Objects(clamped.ring).at(0)).size();
    // NaN is a case of its own: it compares false with everything, so a plain "less than the
    // minimum" test would let it through.
    for (float flatness : {0.0f, -1.0f, 1e-9f, NAN}) {
        RingOwner paths{BuildShapeWorkPaths(shape, flatness)};
        EXPECT_EQ(Segments(Objects(paths.ring).at(0)).size(), expected) << flatness;
    }
}

TEST_F(ShapeTest, GetWorkPathsStoresTheRing)
{
    CShape shape(Square(0, 0, 10, false));
    PathObject* out = nullptr;
    const std::uint8_t bits[4] = {};
    EngraveImage image{};
    // Filled with non-zero values first, so the checks can see that a vector shape clears the
    // image it is given.
    image.pixels = bits;
    image.info.imageBytes = 4;
    PathObject* ring = shape.GetWorkPaths(kFlat, &out, &image);
    EXPECT_EQ(ring, out);
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.info.imageBytes, 0);
    EXPECT_EQ(Objects(ring).size(), 1u);
    // The caller owns the returned ring. It is also what out points to, so it is freed once.
    FreePathObjects(ring);
    CShape empty;
    // An empty shape gives no ring, and the image argument may be null.
    EXPECT_EQ(empty.GetWorkPaths(kFlat, &out, nullptr), nullptr);
}

} // namespace
