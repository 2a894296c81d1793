// The pick tool through scripted input: selection, handles, moves and
// stretches, one undo step per drag.
#include "tool_harness.h"

#include "undo/undo_history.h"

#include <cmath>
#include <sstream>

namespace tooltest {
namespace {

using tools::ViewPoint;

class PickTest : public ToolTest {
protected:
    qm::RectF Bounds(const CShape* shape) const { return shape->GetBoundsF(); }
};

TEST_F(PickTest, SelectionScripts)
{
    struct Case {
        const char* name;
        std::vector<CShape*> before;
        const char* script;
        std::vector<CShape*> after;
    };
    // The drags decide by their final extent. "Zero-width band" starts at x 100 and returns to x
    // 100, so it acts as a click at the release point (100, 0), on the outline of rect. The group
    // band spans x 450 to 470 and yet selects both members of the pair.
    const Case cases[] = {
        {"click", {}, "down 100,0; up 100,0", {rect}},
        {"shift-click adds", {rect}, "down 240,-20 shift; up 240,-20 shift", {rect, open}},
        {"ctrl-click removes", {rect, open}, "down 100,0 ctrl; up 100,0 ctrl", {open}},
        {"click on nothing empties", {rect}, "down 1000,-500; up 1000,-500", {}},
        {"click inside a selected shape reselects at release", {open}, "down 100,-50; up 100,0", {rect}},
        {"band", {}, "down -10,-250; move 210,10; up 210,10", {rect, bezier}},
        {"band with a group", {}, "down 450,-80; up 470,-40", {pairA, pairB}},
        {"zero-width band is a click at release", {}, "down 100,-300; move 100,0; up 100,0", {rect}},
        {"band over selected shapes adds nothing", {rect}, "down -20,-120 shift; up 210,10 shift", {rect}},
        {"hidden shape is not clicked", {}, "down 300,-180; up 300,-180", {}},
        {"hidden shape is not banded", {}, "down 290,-210; up 350,-150", {}},
    };
    for (const Case& c : cases) {
        // The cases share one drawing and one selection, so each starts by emptying the selection
        // and building its own.
        selection.RemoveAllChildren();
        for (CShape* s : c.before)
            selection.Select(s);
        Replay(host, c.script);
        EXPECT_EQ(Selected(), c.after) << c.name;
        EXPECT_FALSE(host.hasCapture()) << c.name;
        EXPECT_TRUE(host.feedback.empty()) << c.name;
    }
    // Selecting is not an undoable change. None of the scripts above may leave a step behind.
    EXPECT_EQ(g_UndoHistory.UndoCount(), 0);
}

// A handle is a square of 8 by 8 pixels: offsets 0 to 7 from its corner hit, -1 and 8 miss.
// Squares on the low side start at -10 and so end at -3, which leaves the same gap of 2 pixels as
// the +2 on the high side.
TEST_F(PickTest, HandleSquaresAtNegativeCoordinates)
{
    Select({rect});
    const RectI b = selection.GetBounds();
    const int x = b.x, y = b.y, w = b.width, h = b.height;
    // Codes 3 to 10 run round the box from the corner with the smallest x and y, and 1 is the
    // centre. The centre halves 2 * y + h, while the side handles add h / 2 to y. For negative odd
    // values these differ: with y -101 and h 101 the first gives -50 and the second -51.
    const struct {
        int code;
        ViewPoint corner;
    } squares[] = {{3, {x - 10, y - 10}},         {4, {x + w / 2 - 4, y - 10}}, {5, {x + w + 2, y - 10}},
                   {6, {x + w + 2, y + h / 2 - 4}}, {7, {x + w + 2, y + h + 2}},  {8, {x + w / 2 - 4, y + h + 2}},
                   {9, {x - 10, y + h + 2}},          {10, {x - 10, y + h / 2 - 4}},
                   {1, {(2 * x + w) / 2 - 4, (2 * y + h) / 2 - 4}}};
    for (const auto& s : squares) {
        const ViewPoint c = s.corner;
        EXPECT_EQ(selection.HitHandle(c.x, c.y), s.code);
        EXPECT_EQ(selection.HitHandle(c.x + 7, c.y + 7), s.code);
        EXPECT_NE(selection.HitHandle(c.x + 8, c.y), s.code);
        EXPECT_NE(selection.HitHandle(c.x, c.y + 8), s.code);
        EXPECT_NE(selection.HitHandle(c.x - 1, c.y), s.code);
        EXPECT_NE(selection.HitHandle(c.x, c.y - 1), s.code);
    }
}

TEST_F(PickTest, MovesRecordOneStepAtButtonUp)
{
    // The drag of 40 pixels each way is 20 mm at 0.5 mm per pixel. Shift holds x, ctrl holds y,
    // and with both pressed shift wins.
    struct Case {
        const char* mods;
        float dx, dy; // millimetres
    } cases[] = {{"", 20, -20}, {" shift", 0, -20}, {" ctrl", 20, 0}, {" shift ctrl", 0, -20}};
    for (const Case& c : cases) {
        // Clearing the history for each case lets the check below expect exactly one step.
        g_UndoHistory.Clear();
        selection.RemoveAllChildren();
        Select({rect});
        const qm::RectF before = Bounds(rect);
        const std::string m = c.mods;
        Replay(host, "down 100,-50; move 140,-90" + m + "; up 140,-90" + m);
        EXPECT_FLOAT_EQ(Bounds(rect).x, before.x + c.dx) << c.mods;
        EXPECT_FLOAT_EQ(Bounds(rect).y, before.y + c.dy) << c.mods;
        EXPECT_EQ(g_UndoHistory.UndoCount(), 1) << c.mods;
        // Puts the shape back by hand, because the next case moves the same one.
        rect->Offset(-c.dx, -c.dy);
    }
}

TEST_F(PickTest, ZeroMoveRecordsNothingButRedraws)
{
    Select({rect});
    const qm::RectF before = Bounds(rect);
    // The move passes through (140, -90) but ends where it began. What counts is the distance from
    // press to release, which is zero here, so no step is recorded. The preview still has to be
    // wiped, hence the single redraw.
    Replay(host, "down 100,-50; move 140,-90; up 100,-50");
    EXPECT_EQ(Bounds(rect), before);
    EXPECT_EQ(g_UndoHistory.UndoCount(), 0);
    EXPECT_EQ(host.invalidateAllCount, 1);
}

TEST_F(PickTest, AThousandMovePositionsAreOneStep)
{
    Select({rect});
    std::ostringstream script;
    script << "down 100,-50";
    // The remainders keep the pointer within 96 pixels across and 30 down while it jumps back and
    // forth, so any summing of single moves would show in the final position.
    for (int i = 1; i <= 1000; ++i)
        script << "; move " << 100 + i % 97 << "," << -50 - i % 31;
    script << "; up 110,-60";
    Replay(host, script.str());
    EXPECT_EQ(g_UndoHistory.UndoCount(), 1);
    // The release at x 110 is 10 pixels from the press at 100, which makes 5 mm. The positions in
    // between leave no trace.
    EXPECT_FLOAT_EQ(Bounds(rect).x, 5.0f);
    g_UndoHistory.Undo();
    // Reads the shape through the list instead of through rect, so the check does not rely on undo
    // keeping the same object.
    EXPECT_FLOAT_EQ(g_ShapeList->GetHead()->GetBoundsF().x, 0.0f);
}

TEST_F(PickTest, EdgeHandleAlongItsFreeAxisRecordsNothing)
{
    Select({rect});
    const qm::RectF before = Bounds(rect);
    // x 205 lies in the handle beside the right edge, which ends at view 200. That handle changes
    // only the width, so a purely vertical drag leaves the shape as it was and records nothing.
    Replay(host, "down 205,-50; move 205,-10; up 205,-10");
    EXPECT_EQ(g_UndoHistory.UndoCount(), 0);
    EXPECT_EQ(Bounds(rect), before);
    // 40 pixels to the right add 20 mm to the width of 100. The height must stay at 50.
    Replay(host, "down 205,-50; move 245,-50; up 245,-50");
    EXPECT_EQ(g_UndoHistory.UndoCount(), 1);
    EXPECT_NEAR(Bounds(rect).width, 120.0f, 0.01f);
    EXPECT_NEAR(Bounds(rect).height, 50.0f, 0.01f);
}

TEST_F(PickTest, StretchingAFlatLineStaysFiniteAndFlat)
{
    qm::Path path;
    // The line has a width but no height, so a vertical stretch factor taken from the box would
    // divide by zero. The result would be infinite or NaN coordinates.
    path.AddLine(0, -10, 100, -10);
    auto* line = new CShape(path);
    document.AddTail(line);
    Select({line});
    const RectI b = selection.GetBounds();
    // Two pixels past the far corner is the first pixel of the corner handle, which stretches both
    // axes at once.
    const int hx = b.x + b.width + 2, hy = b.y + b.height + 2;
    std::ostringstream script;
    script << "down " << hx << "," << hy << "; move " << hx + 50 << "," << hy + 30;
    Replay(host, script.str());
    ASSERT_EQ(host.feedback.figures.size(), 1u);
    // -10 mm is view -20. The preview keeps that value although the pointer went 30 pixels down.
    for (const ViewPoint& p : host.feedback.figures[0].points)
        EXPECT_EQ(p.y, -20);
    // Releasing at the last move position applies the stretch, so the loop below tests the real
    // path and not just the preview.
    Replay(host, "up " + std::to_string(hx + 50) + "," + std::to_string(hy + 30));
    for (const qm::PointF& p : line->GetPath().Points()) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_FLOAT_EQ(p.y, -10.0f);
    }
}

TEST_F(PickTest, StretchPreviewHasOnePolylinePerFigure)
{
    Select({rect, pairA});
    const RectI b = selection.GetBounds();
    // Aims at the handle in the middle of the right side. The +2 and -4 lead to the corner of its
    // square, and the +3 moves the pointer well inside.
    const int hx = b.x + b.width + 2 + 3, hy = b.y + b.height / 2 - 4 + 3;
    Replay(host, "down " + std::to_string(hx) + "," + std::to_string(hy) + "; move " + std::to_string(hx + 20) + "," +
                     std::to_string(hy));
    // Two selected shapes with one figure each give two outlines, not one box around the
    // selection.
    ASSERT_EQ(host.feedback.figures.size(), 2u);
    for (const tools::FeedbackFigure& f : host.feedback.figures) {
        EXPECT_EQ(f.kind, tools::FeedbackFigure::Kind::ClosedPolyline);
        EXPECT_EQ(f.pen, tools::FeedbackPen::SolidSky);
    }
}

TEST_F(PickTest, LostCaptureBeforeButtonUpLeavesTheModeSet)
{
    // Releasing at (100, 0) after this press would select rect if the capture were still held.
    // Once it is lost, the late button-up must do nothing.
    Replay(host, "down 100,-300; move 150,-250; lose; up 100,0");
    // dragMode keeps its last value after the capture is lost, so it does not tell by itself
    // whether a drag is running.
    EXPECT_EQ(set.Shared().dragMode, tools::ToolShared::DRAG_SELECT);
    EXPECT_TRUE(Selected().empty());
    EXPECT_TRUE(host.feedback.empty());
}

TEST_F(PickTest, BandFeedbackIsOneDottedBlueRectangle)
{
    Replay(host, "down 10,-20; move 50,-60");
    ASSERT_EQ(host.feedback.figures.size(), 1u);
    const tools::FeedbackFigure& band = host.feedback.figures[0];
    EXPECT_EQ(band.kind, tools::FeedbackFigure::Kind::Rectangle);
    EXPECT_EQ(band.pen, tools::FeedbackPen::DottedBlue);
    // The drag goes from (10, -20) to (50, -60), but the points are put in order: smallest x and y
    // first, largest second.
    EXPECT_EQ(band.points, (std::vector<ViewPoint>{{10, -60}, {50, -20}}));
    Replay(host, "up 50,-60");
    EXPECT_TRUE(host.feedback.empty());
}

TEST_F(PickTest, HoverOverAHandleShowsItsCursor)
{
    Replay(host, "move 205,-50");
    // The same point gives a plain arrow while nothing is selected, because handles exist only
    // around a selection.
    EXPECT_EQ(host.cursors.back(), tools::CursorId::Arrow);
    Select({rect});
    Replay(host, "move 205,-50");
    EXPECT_EQ(host.cursors.back(), tools::CursorId::SizeWE);
    Replay(host, "move 100,-50");
    EXPECT_EQ(host.cursors.back(), tools::CursorId::Move);
}

} // namespace
} // namespace tooltest
