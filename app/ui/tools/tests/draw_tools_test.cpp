// The dot, rectangle, ellipse, line, polyline and Bezier tools replayed on
// the six-shape drawing at 0.5 mm a pixel.
#include "tool_harness.h"

#include "tools/bezier_tool.h"
#include "tools/line_tool.h"
#include "undo/undo_history.h"

#include <vector>

namespace {

using tooltest::Replay;
using tooltest::ToolTest;
using tools::CursorId;

std::vector<qm::PointF> PointsOf(const CShape* s) { return {s->GetPath().Points().begin(), s->GetPath().Points().end()}; }

class DrawToolTest : public ToolTest {
protected:
    // The shape the last gesture added, checked for what every new shape
    // shares: at the tail, selected alone, colour 0, one undo step.
    CShape* NewShape(std::size_t before)
    {
        if (document.GetCount() != before + 1)
            return nullptr;
        CShape* shape = document.GetTail();
        EXPECT_EQ(Selected(), std::vector<CShape*>{shape});
        EXPECT_EQ(shape->GetColor(), 0u);
        // Holds if the history was empty before the gesture, so tests that loop over rows clear it
        // first.
        EXPECT_EQ(g_UndoHistory.UndoCount(), 1);
        return shape;
    }
    tools::CLineTool* Line(int id) { return dynamic_cast<tools::CLineTool*>(set.FindViewTool(id)); }
    tools::CBezierTool* Bezier() { return dynamic_cast<tools::CBezierTool*>(set.FindViewTool(tools::TOOL_BEZIER)); }
};

// Each row is one gesture and the outline it should leave. View pixels halve to millimetres, so a
// drag from (10,-20) to (30,-10) gives the box from (5,-10) to (15,-5). With ctrl the 20 by 10
// pixel drag shrinks to a 10 pixel square that stays on the press corner, whichever way the drag
// goes. The releases carry no ctrl, so the square must survive from the last move.
TEST_F(DrawToolTest, DragShapes)
{
    struct Row {
        int tool;
        const char* script;
        std::vector<qm::PointF> points; // empty: nothing made
    };
    using tools::TOOL_DOT;
    using tools::TOOL_ELLIPSE;
    using tools::TOOL_RECTANGLE;
    const std::vector<qm::PointF> box{{5, -10}, {15, -10}, {15, -5}, {5, -5}};
    // A box without width or height makes nothing. A dot needs its release on the press pixel,
    // even after a detour, and is a square 0.0005 mm wide.
    const Row rows[] = {
        {TOOL_RECTANGLE, "down 10,-20; up 10,-20", {}},
        {TOOL_RECTANGLE, "down 10,-20; move 30,-20; up 30,-20", {}},
        {TOOL_RECTANGLE, "down 10,-20; move 30,-10; up 30,-10", box},
        {TOOL_RECTANGLE, "down 10,-20; move 30,-10 ctrl; up 30,-10", {{5, -10}, {10, -10}, {10, -5}, {5, -5}}},
        {TOOL_RECTANGLE, "down 30,-10; move 10,-20 ctrl; up 10,-20", {{10, -10}, {15, -10}, {15, -5}, {10, -5}}},
        {TOOL_ELLIPSE, "down 10,-20; move 10,-10; up 10,-10", {}},
        {TOOL_DOT, "down 10,-20; move 30,-10; up 30,-10", {}},
        {TOOL_DOT, "down 10,-20; up 10,-20", {{5, -10}, {5.0005f, -10}, {5.0005f, -9.9995f}, {5, -9.9995f}}},
        {TOOL_DOT, "down 10,-20; move 30,-10; move 10,-20; up 10,-20",
         {{5, -10}, {5.0005f, -10}, {5.0005f, -9.9995f}, {5, -9.9995f}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.script);
        g_UndoHistory.Clear();
        Use(r.tool);
        const std::size_t before = document.GetCount();
        Replay(host, r.script);
        EXPECT_FALSE(host.hasCapture());
        if (r.points.empty()) {
            EXPECT_EQ(document.GetCount(), before);
            EXPECT_EQ(g_UndoHistory.UndoCount(), 0);
            continue;
        }
        const CShape* shape = NewShape(before);
        ASSERT_NE(shape, nullptr);
        const auto points = PointsOf(shape);
        ASSERT_EQ(points.size(), r.points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, r.points[i].x, 1e-6);
            EXPECT_NEAR(points[i].y, r.points[i].y, 1e-6);
        }
    }
    g_UndoHistory.Clear();
    Use(TOOL_ELLIPSE);
    const std::size_t before = document.GetCount();
    Replay(host, "down 10,-20; move 30,-10; up 30,-10");
    const CShape* ellipse = NewShape(before);
    ASSERT_NE(ellipse, nullptr);
    // A start point and four cubics of three points each: 1 + 4 * 3 = 13.
    EXPECT_EQ(ellipse->GetPath().PointCount(), 13u);
    EXPECT_EQ(ellipse->GetBoundsF().width, 10.0f);
}

// A second press on the same pixel adds no segment, so the line stays open and keeps the capture.
// The third press is 40 pixels, or 20 mm, away and ends it.
TEST_F(DrawToolTest, LineEndsAtItsFirstRealSegment)
{
    Use(tools::TOOL_LINE);
    const std::size_t before = document.GetCount();
    Replay(host, "down 300,-300; down 300,-300");
    EXPECT_EQ(Line(tools::TOOL_LINE)->GetState(), tools::CLineTool::State::InFigure);
    EXPECT_TRUE(host.hasCapture());
    EXPECT_EQ(document.GetCount(), before); // the figure is the tool's own until it ends
    Replay(host, "down 340,-300");
    const CShape* line = NewShape(before);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(PointsOf(line), (std::vector<qm::PointF>{{150, -150}, {170, -150}}));
    EXPECT_FALSE(host.hasCapture());
    EXPECT_EQ(Line(tools::TOOL_LINE)->GetState(), tools::CLineTool::State::Idle);
}

// The first three rows draw the same corner and end it by double click, right press and Esc; the
// closing event on the last vertex must not add a point. In the capture-loss row the vertex at 500
// is dropped and the figure starts again at 540, which is 270 mm.
TEST_F(DrawToolTest, PolylineEndings)
{
    const std::vector<qm::PointF> three{{250, -150}, {270, -150}, {270, -170}};
    struct Row {
        const char* script;
        std::vector<qm::PointF> points;
    };
    const Row rows[] = {
        {"down 500,-300; move 540,-300; down 540,-300; up 540,-300; down 540,-340; up 540,-340; dbl 540,-340", three},
        {"down 500,-300; down 540,-300; down 540,-340; rdown 540,-340", three},
        {"down 500,-300; down 540,-300; down 540,-340; key esc", three},
        {"down 500,-300; down 540,-302 ctrl; up 540,-302; dbl 540,-302", {{250, -150}, {270, -150}}}, // straight
        {"down 500,-300; down 500,-300; dbl 500,-300", {}}, // one vertex: dropped
        {"down 500,-300; lose; down 540,-300; down 560,-300; dbl 560,-300", {{270, -150}, {280, -150}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.script);
        g_UndoHistory.Clear();
        Use(tools::TOOL_POLYLINE);
        const std::size_t before = document.GetCount();
        Replay(host, r.script);
        EXPECT_FALSE(host.hasCapture());
        EXPECT_EQ(set.CurrentId(), tools::TOOL_POLYLINE);
        if (r.points.empty()) {
            EXPECT_EQ(document.GetCount(), before);
            EXPECT_EQ(g_UndoHistory.UndoCount(), 0);
            continue;
        }
        const CShape* shape = NewShape(before);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(PointsOf(shape), r.points);
        EXPECT_FALSE(qm::ClosesFigure(shape->GetPath().Types().back()));
    }
    // With no figure under way, Esc leaves the tool.
    Replay(host, "key esc");
    EXPECT_EQ(set.CurrentId(), tools::TOOL_PICK);
}

// The unfinished figure is not in the document yet, so a shape pasted meanwhile must neither be
// taken for it nor be lost when it ends.
TEST_F(DrawToolTest, PasteMidPolylineKeepsBoth)
{
    Use(tools::TOOL_POLYLINE);
    Replay(host, "down 500,-300; down 540,-300");
    // What Paste does: a shape at the tail, selected alone.
    CShape* pasted = AddRect(300, -300, 10, 10);
    selection.RemoveAllChildren();
    selection.Select(pasted);
    const std::size_t before = document.GetCount();
    Replay(host, "down 540,-340; up 540,-340; dbl 540,-340");
    ASSERT_EQ(document.GetCount(), before + 1);
    EXPECT_NE(document.Find(pasted), nullptr);
    EXPECT_EQ(document.GetTail()->GetPath().PointCount(), 3u);
}

// Changing tools ends the figure as a double click would. The move to (560,-340) placed no vertex,
// so three points remain.
TEST_F(DrawToolTest, ToolSwitchFinishesThePolyline)
{
    Use(tools::TOOL_POLYLINE);
    const std::size_t before = document.GetCount();
    Replay(host, "down 500,-300; down 540,-300; down 540,-340; move 560,-340");
    Use(tools::TOOL_RECTANGLE);
    const CShape* shape = NewShape(before);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetPath().PointCount(), 3u);
    EXPECT_FALSE(host.hasCapture());
    EXPECT_TRUE(host.feedback.empty());
}

// The corner at view y -100 has a node box from floor(-100 - 2 + 0.5) = -102 to -98, so presses at
// -99 and at -98 both hit it. Snapped vertices take the stored (0,-50), not the (0.5,-49.5) under
// the pointer.
TEST_F(DrawToolTest, SnapsExactlyAtNegativeCoordinatesButNotToTheOwnLastVertex)
{
    Use(tools::TOOL_POLYLINE);
    Replay(host, "move 1,-99"); // the rectangle's corner (0, -50) mm is at view (0, -100)
    EXPECT_EQ(host.cursors.back(), CursorId::CrossSquare);
    Replay(host, "down 1,-99; down 500,-301; move 500,-301");
    EXPECT_EQ(host.cursors.back(), CursorId::CrossZigzag); // the own last vertex
    Replay(host, "move 1,-101");
    EXPECT_EQ(host.cursors.back(), CursorId::CrossSquare); // the first vertex
    Replay(host, "down 2,-98; dbl 2,-98");
    const CShape* shape = document.GetTail();
    // The middle vertex did not snap and shows plain scaling: -301 * 0.5 = -150.5.
    EXPECT_EQ(PointsOf(shape), (std::vector<qm::PointF>{{0, -50}, {250, -150.5f}, {0, -50}}));
}

// Clicks without a drag leave the handles on their anchors, so the cubic runs straight from
// (250,-150) to (270,-150).
TEST_F(DrawToolTest, BezierTwoClicksGiveOneStraightCubic)
{
    Use(tools::TOOL_BEZIER);
    const std::size_t before = document.GetCount();
    Replay(host, "down 500,-300; up 500,-300; down 540,-300; up 540,-300; key enter");
    const CShape* shape = NewShape(before);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(PointsOf(shape), (std::vector<qm::PointF>{{250, -150}, {250, -150}, {270, -150}, {270, -150}}));
    EXPECT_EQ(set.CurrentId(), tools::TOOL_BEZIER);
}

// The drag of (20,10) pixels is (10,5) mm. The outgoing handle is the anchor plus that, the
// incoming one the anchor minus it; the tool holds them in the order incoming, anchor, outgoing.
TEST_F(DrawToolTest, BezierDragMirrorsTheHandles)
{
    Use(tools::TOOL_BEZIER);
    Replay(host, "down 500,-300; move 520,-290; up 520,-290");
    const auto& p = Bezier()->Points();
    EXPECT_EQ(p[2], (qm::PointF{260, -145}));
    EXPECT_EQ(p[0], (qm::PointF{240, -155}));
    EXPECT_EQ(p[1], (qm::PointF{250, -150}));
}

// One anchor makes no curve: Esc drops it and stays in the tool, and a second Esc leaves for the
// pick tool.
TEST_F(DrawToolTest, BezierEndings)
{
    Use(tools::TOOL_BEZIER);
    const std::size_t before = document.GetCount();
    Replay(host, "down 500,-300; up 500,-300; key esc");
    EXPECT_EQ(document.GetCount(), before);
    EXPECT_EQ(g_UndoHistory.UndoCount(), 0);
    EXPECT_EQ(set.CurrentId(), tools::TOOL_BEZIER);
    Replay(host, "key esc");
    EXPECT_EQ(set.CurrentId(), tools::TOOL_PICK);

    // The third press is still held when Esc comes, so its anchor is left out and one cubic of
    // four points is kept. The move and release that follow must not start anything.
    Use(tools::TOOL_BEZIER);
    Replay(host, "down 500,-300; up 500,-300; down 540,-300; up 540,-300; down 580,-320; key esc; move 600,-320; "
                 "up 600,-320");
    const CShape* kept = NewShape(before);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetPath().PointCount(), 4u);
    EXPECT_FALSE(host.hasCapture());
    EXPECT_FALSE(Bezier()->Active());
}

// The press at (1,-99) snaps to (0,-50). A handle taken from the raw pointer would sit at
// (0.5,-49.5), so the release must leave it on the anchor.
TEST_F(DrawToolTest, BezierSnappedClickKeepsItsHandlesOnTheAnchor)
{
    Use(tools::TOOL_BEZIER);
    Replay(host, "move 1,-99; down 1,-99; up 1,-99; down 500,-300; up 500,-300; rdown 0,0");
    const CShape* shape = document.GetTail();
    ASSERT_EQ(shape->GetPath().PointCount(), 4u);
    EXPECT_EQ(shape->GetPath().Points()[0], (qm::PointF{0, -50}));
    EXPECT_EQ(shape->GetPath().Points()[1], (qm::PointF{0, -50}));
}

// The capture goes while the second anchor is held, before its release. The next press must still
// append that anchor: three anchors make 1 + 2 * 3 = 7 points.
TEST_F(DrawToolTest, BezierPairLeftOutByALostCaptureIsAppendedAtTheNextPress)
{
    Use(tools::TOOL_BEZIER);
    Replay(host, "down 500,-300; up 500,-300; down 540,-300; move 550,-300; lose; down 580,-300; up 580,-300; "
                 "key enter");
    const CShape* shape = document.GetTail();
    ASSERT_EQ(shape->GetPath().PointCount(), 7u);
    for (std::size_t i = 1; i < 7; ++i)
        EXPECT_EQ(qm::PointKind(shape->GetPath().Types()[i]), qm::kPointBezier) << i;
}

// Here the third anchor was released before the figure ended, so unlike in the Esc case it counts:
// two cubics, seven points.
TEST_F(DrawToolTest, BezierToolChangeKeepsTheFigure)
{
    Use(tools::TOOL_BEZIER);
    const std::size_t before = document.GetCount();
    Replay(host, "down 500,-300; up 500,-300; down 540,-300; up 540,-300; down 560,-320; up 560,-320");
    Use(tools::TOOL_PICK);
    const CShape* shape = NewShape(before);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetPath().PointCount(), 7u);
}

} // namespace
