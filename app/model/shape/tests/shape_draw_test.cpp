// Drawing through the canvas.
#include "shape_fixture.h"

#include "services/canvas.h"

#include <string>

namespace {

// Keeps the calls in the order made instead of drawing, so a test can look at the first, the last,
// or the number of one kind and colour.
struct RecordingCanvas : Canvas {
    struct Call {
        char kind; // 'p' path, 'l' line, 'r' rectangle
        ArgbColor color;
        qm::RectF box; // of the path, the line or the rectangle
    };
    std::vector<Call> calls;

    void DrawPath(const qm::Path& path, const CanvasPen& pen) override { calls.push_back({'p', pen.color, path.GetBounds()}); }
    void DrawLine(qm::PointF a, qm::PointF b, const CanvasPen& pen) override
    {
        // The box is normalised, so which end the line started from is lost.
        calls.push_back({'l', pen.color, {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)}});
    }
    // Only the pen's colour is kept; the last argument is ignored.
    void DrawRectangle(const qm::RectF& rect, const CanvasPen& pen, ArgbColor) override { calls.push_back({'r', pen.color, rect}); }

    int Count(char kind, ArgbColor color) const
    {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                               [&](const Call& c) { return c.kind == kind && c.color == color; }));
    }
};

// All opaque, with alpha in the top byte. Green marks array copies; red serves both the arrowhead
// and a selected outline, which the kind of call tells apart.
constexpr ArgbColor kGreen = 0xFF008000, kRed = 0xFFFF0000, kLead = 0xFF556B2F;

TEST_F(ShapeTest, HiddenShapeDrawsNothing)
{
    CShape shape(Square(0, 0, 50, false));
    shape.SetShown(0);
    RecordingCanvas canvas;
    // Each of the three drawing calls has to respect the hidden state by itself.
    shape.Draw(canvas, 3, 60, 3, 60);
    shape.DrawPath(canvas, 2.0);
    shape.DrawLeadInOut(canvas);
    EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(ShapeTest, OutlineMarksLeadsAndArrayCopies)
{
    // One device unit is half a drawing unit here, so the 50 wide square is drawn 100 wide.
    g_DrawScale = 0.5;
    CShape shape(Square(0, 0, 50, false));
    // Stored without alpha. Green reads the same with red and blue swapped, so this checks the
    // added alpha and not the byte order.
    shape.StoreLayerColor(0x00FF00);
    ShapeLead lead;
    lead.Valid = 1;
    lead.InLineLength = 5;
    lead.OutLineLength = 5;
    shape.SetLead(lead);
    RecordingCanvas canvas;
    shape.Draw(canvas, 2, 60, 2, 60);
    ASSERT_FALSE(canvas.calls.empty());
    EXPECT_EQ(canvas.calls[0].kind, 'p');
    EXPECT_EQ(canvas.calls[0].color, 0xFF00FF00u) << "the shape's colour, opaque";
    EXPECT_EQ(canvas.calls[0].box, (qm::RectF{0, 0, 100, 100})) << "in device units";
    EXPECT_EQ(canvas.Count('r', 0xFF000000u), 1) << "start mark";
    EXPECT_EQ(canvas.Count('l', kRed), 2) << "arrowhead";
    EXPECT_EQ(canvas.Count('l', kLead), 2) << "lead-in and lead-out lines";
    // Two by two places, less the shape itself.
    EXPECT_EQ(canvas.Count('p', kGreen), 3) << "three array copies";

    canvas.calls.clear();
    // Selection turns the outline red and brings in the preview. Draw itself is now asked for a
    // single place, so the green paths can come only from the preview.
    shape.SetSelected(1);
    g_ArrayCopyPreview.columns = -3;
    g_ArrayCopyPreview.rows = 1;
    shape.Draw(canvas, 1, 0, 1, 0);
    EXPECT_EQ(canvas.calls[0].color, kRed) << "selected";
    // Three columns in one row, less the shape itself.
    EXPECT_EQ(canvas.Count('p', kGreen), 2) << "preview of the array-copy dialog";
    EXPECT_LT(canvas.calls.back().box.x, 0.0f) << "a negative count copies to the left";

    canvas.calls.clear();
    g_ArrayCopyPreview = {400, 300, 10, 0, 0, 0, true};
    shape.Draw(canvas, 1, 0, 1, 0);
    EXPECT_EQ(canvas.Count('p', kGreen), 1) << "too many copies: the block's outline only";
    // In device units, 400 columns of 100 with 399 gaps of 20 are 40000 + 7980 = 47980 wide. The
    // 300 rows of 100 stack upwards without gaps, so the top is at 100 - 30000 = -29900.
    EXPECT_EQ(canvas.calls.back().box, (qm::RectF{0, -29900, 47980, 30000}));
}

// The arrow sits where the flattened outline has first run 20 device units:
// the same place whether it is found early on a long path of curves, late
// on one, or in a later figure, and no marks when the outline is shorter.
TEST_F(ShapeTest, DirectionArrowSitsWhereTheWholeFlattenedOutlineRunsTwentyUnits)
{
    // Device and drawing units coincide, so the reference below can measure the path directly.
    g_DrawScale = 1.0;
    // Joins `count` curves end to end along y = 0, each `step` long. The control points pull to
    // both sides by `height`; with 0 the curves lie on a straight line.
    const auto wiggles = [](int count, float step, float height) {
        qm::Path p;
        for (int i = 0; i < count; ++i)
            p.AddBezier({i * step, 0}, {i * step + step / 3, height}, {i * step + 2 * step / 3, -height},
                        {(i + 1) * step, 0});
        return p;
    };
    qm::Path late = wiggles(60, 2.5f, 0.0f);       // found beyond the first points
    qm::Path laterFigure = wiggles(3, 1.0f, 0.0f); // too short alone
    // Passing false keeps the added curves a figure of their own. The first figure is just 3 long,
    // so the count has to carry on into the second.
    laterFigure.AddPath(wiggles(40, 2.5f, 0.0f), false);
    qm::Path tiny = wiggles(5, 0.5f, 0.5f);        // never runs 20
    for (const qm::Path* path : {&late, &laterFigure, &tiny}) {
        // Reference: the whole outline flattened at once.
        qm::Path flat = *path;
        flat.Flatten(0.05f);
        const auto p = flat.Points();
        int run = 0;
        std::size_t step = 0;
        for (std::size_t i = 1; i < p.size() && step == 0; ++i) {
            // Each step is cut to whole units before it is added: 2.5 counts as 2, and anything
            // below 1 as nothing. The steps of `tiny` all stay below 1, so its run remains 0.
            run += std::max(std::abs(static_cast<int>(p[i].x - p[i - 1].x)), std::abs(static_cast<int>(p[i].y - p[i - 1].y)));
            if (run > 20)
                step = i;
        }
        // The shape gets the curved path, not the flattened copy, so it has to find the same place
        // by its own flattening.
        CShape shape(*path);
        RecordingCanvas canvas;
        shape.DrawLeadInOut(canvas);
        EXPECT_EQ(canvas.Count('l', kRed), step == 0 ? 0 : 2) << path->PointCount();
        if (step == 0)
            continue;
        // The tip is the middle of the step on which the run passed 20.
        const qm::PointF tip{(p[step - 1].x + p[step].x) / 2, (p[step - 1].y + p[step].y) / 2};
        for (const RecordingCanvas::Call& c : canvas.calls) {
            if (c.kind == 'l' && c.color == kRed) {
                // Both strokes must touch the tip. As the recorded box does not say which end that
                // was, either side of it may match.
                EXPECT_TRUE((c.box.x == tip.x || c.box.right() == tip.x) && (c.box.y == tip.y || c.box.bottom() == tip.y))
                    << path->PointCount();
            }
        }
    }
}

TEST_F(ShapeTest, NodeHandlesOnCornersAndCurveEnds)
{
    qm::Path path = Polyline({{0, 0}, {10, 0}}, false);
    // The curve starts on the line's last point, which is not repeated. Its two control points get
    // no handle, leaving (0, 0), (10, 0) and (10, 6).
    path.AddBezier({10, 0}, {12, 2}, {12, 4}, {10, 6});
    CShape shape(path);
    RecordingCanvas canvas;
    shape.DrawNodeHandles(canvas);
    EXPECT_EQ(canvas.Count('r', 0xFF000000u), 3);
}

TEST_F(ShapeTest, ListDrawsBoundsAtArrayPlaces)
{
    CShape a(Square(0, 0, 10, false));
    CShapeList list;
    list.AddTail(&a);
    RecordingCanvas canvas;
    list.DrawAll(canvas, 1, 3, 20, 1, 0);
    // Three places in one row, less the shape itself.
    EXPECT_EQ(canvas.Count('r', kGreen), 2);
    list.RemoveAll();
}

} // namespace
