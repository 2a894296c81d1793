// The pan, zoom-in and rotate tools through scripted input.
#include "tool_harness.h"

#include "undo/undo_history.h"

namespace tooltest {
namespace {

TEST_F(ToolTest, PanMovesTheOriginByTheDrag)
{
    Use(tools::TOOL_PAN);
    // Choosing the tool may already have asked for a repaint, so counting starts after it.
    host.invalidateAllCount = 0;
    Replay(host, "down 10,-20; move 40,-5");
    ASSERT_EQ(host.feedback.figures.size(), 1u);
    EXPECT_EQ(host.feedback.figures[0].kind, tools::FeedbackFigure::Kind::Line);
    Replay(host, "up 40,-5");
    // Release minus press: 40 - 10 = 30 and -5 - (-20) = 15.
    EXPECT_EQ(host.scrolls, (std::vector<std::pair<int, int>>{{30, 15}}));
    EXPECT_EQ(host.invalidateAllCount, 1);
    EXPECT_TRUE(host.feedback.empty());
    // A drag of zero length records no scroll but still repaints.
    Replay(host, "down 10,-20; up 10,-20");
    EXPECT_EQ(host.scrolls.size(), 1u);
    EXPECT_EQ(host.invalidateAllCount, 2);
    Replay(host, "move 3,3");
    EXPECT_EQ(host.cursors.back(), tools::CursorId::OpenHand);
}

TEST_F(ToolTest, ZoomInDoublesAboutTheBoxMiddleTruncatedTowardZero)
{
    Use(tools::TOOL_ZOOM_IN);
    // An uneven origin separates view from client points: view (5, -321) becomes client (10, -21).
    host.origin = {5, 300};
    Replay(host, "down 5,-321; move -8,-340; up -8,-340");
    ASSERT_EQ(host.zooms.size(), 1u);
    // The exact middle is (3.5, -30.5); rounding down instead of toward zero would give -31 for y.
    EXPECT_EQ(host.zooms[0].first, 2.0);
    // client points (10, -21) and (-3, -40): middle (3, -30)
    EXPECT_EQ(host.zooms[0].second, (tools::ClientPoint{3, -30}));
    EXPECT_TRUE(host.feedback.empty());
}

class RotateTest : public ToolTest {
protected:
    RotateTest()
    {
        Select({rect}); // centre: view (100, -50)
        Use(tools::TOOL_ROTATE);
    }
};

TEST_F(RotateTest, QuarterTurnIsOneStep)
{
    // Seen from the centre, the pointer goes from (1, 0) to (0, 1), a quarter turn. The 100 x 50
    // rectangle about (50, -25) mm becomes 50 x 100, from (25, -75).
    Replay(host, "down 101,-50; move 100,-49; up 100,-49");
    const qm::RectF b = rect->GetBoundsF();
    EXPECT_NEAR(b.x, 25.0f, 0.01f);
    EXPECT_NEAR(b.width, 50.0f, 0.01f);
    EXPECT_NEAR(b.y, -75.0f, 0.01f);
    EXPECT_NEAR(b.height, 100.0f, 0.01f);
    EXPECT_EQ(g_UndoHistory.UndoCount(), 1);
    EXPECT_FALSE(host.hasCapture());
}

TEST_F(RotateTest, BackToTheStartRecordsNothing)
{
    const qm::RectF before = rect->GetBoundsF();
    // Ending on the press point makes the net angle zero, whatever the path between. The bounds
    // must then be exactly equal, with no rounding left over from the moves.
    Replay(host, "down 101,-50; move 100,-49; move 80,-80; up 101,-50");
    EXPECT_EQ(rect->GetBoundsF(), before);
    EXPECT_EQ(g_UndoHistory.UndoCount(), 0);
}

TEST_F(RotateTest, PressAtTheCentreTakesTheFirstPointAway)
{
    // A press on the centre has no direction, so the first move, to its right, sets the starting
    // angle; the next one, below it, completes a quarter turn.
    Replay(host, "down 100,-50; move 120,-50; move 100,-30; up 100,-30");
    EXPECT_NEAR(rect->GetBoundsF().width, 50.0f, 0.01f);
    EXPECT_EQ(g_UndoHistory.UndoCount(), 1);
}

TEST_F(RotateTest, EmptySelectionTakesNoCapture)
{
    selection.RemoveAllChildren();
    Replay(host, "down 101,-50");
    EXPECT_FALSE(host.hasCapture());
    Replay(host, "move 100,-49; up 100,-49");
    EXPECT_TRUE(host.feedback.empty());
    EXPECT_EQ(g_UndoHistory.UndoCount(), 0);
}

TEST_F(RotateTest, PreviewHasOnePolylinePerFigure)
{
    // Joins rect in the selection, hence two figures. Its group partner pairB is not drawn in.
    Select({pairA});
    Replay(host, "down 300,-50; move 300,-10");
    ASSERT_EQ(host.feedback.figures.size(), 2u);
    for (const tools::FeedbackFigure& f : host.feedback.figures)
        EXPECT_EQ(f.kind, tools::FeedbackFigure::Kind::ClosedPolyline);
}

} // namespace
} // namespace tooltest
