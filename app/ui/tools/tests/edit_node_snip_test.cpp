// The edit-node and snip tools replayed on the six-shape drawing at 0.5 mm
// a pixel.
#include "tool_harness.h"

#include "imageshape/image_shape.h"
#include "imageshape/shared_image.h"
#include "services/canvas.h"
#include "tools/edit_node_tool.h"
#include "undo/undo_history.h"

#include <vector>

namespace {

using tooltest::Replay;
using tooltest::ToolTest;
using tools::CEditNodeTool;

std::vector<qm::PointF> PointsOf(const CShape* s) { return {s->GetPath().Points().begin(), s->GetPath().Points().end()}; }

// Counts draw calls, so a test can check that nothing at all is painted.
class CountingCanvas : public Canvas {
public:
    void DrawPath(const qm::Path&, const CanvasPen&) override { ++calls; }
    void DrawLine(qm::PointF, qm::PointF, const CanvasPen&) override { ++calls; }
    void DrawRectangle(const qm::RectF&, const CanvasPen&, ArgbColor) override { ++calls; }
    int calls = 0;
};

class EditNodeTest : public ToolTest {
protected:
    void Edit(CShape* shape)
    {
        selection.RemoveAllChildren();
        selection.Select(shape);
        Use(tools::TOOL_EDIT_NODE);
    }
    CEditNodeTool& Tool() { return *dynamic_cast<CEditNodeTool*>(set.FindViewTool(tools::TOOL_EDIT_NODE)); }
    // A six-node open polyline at view (400, -400) to (500, -400).
    CShape* Zigzag()
    {
        qm::Path path;
        const qm::PointF points[] = {{200, -200}, {210, -190}, {220, -200}, {230, -190}, {240, -200}, {250, -190}};
        path.AddLines(points);
        auto* shape = new CShape(path);
        document.AddTail(shape);
        return shape;
    }
};

// The release at (301,-79) lies in the node box of (300,-80), so the point lands on the stored
// (150,-40) and not on (150.5,-39.5).
TEST_F(EditNodeTest, ANodeDroppedOnAnotherLandsOnItExactly)
{
    Edit(open); // view (240,-20) (300,-80) (360,-20)
    Replay(host, "down 240,-20; move 290,-70; up 301,-79");
    EXPECT_EQ(PointsOf(open)[0], (qm::PointF{150, -40}));
    EXPECT_EQ(g_UndoHistory.UndoCount(), 1);
    EXPECT_EQ(Selected(), std::vector<CShape*>{open});
    EXPECT_EQ(Tool().GetState(), CEditNodeTool::State::Rest);
    EXPECT_TRUE(host.feedback.empty());
}

// The release is one pixel off the node's own old place, still inside its box, so it counts as no
// move although the drag went 30 pixels out.
TEST_F(EditNodeTest, ANodeDroppedOnItselfRecordsNothing)
{
    Edit(open);
    const auto before = PointsOf(open);
    Replay(host, "down 240,-20; move 270,-20; up 241,-21");
    EXPECT_EQ(PointsOf(open), before);
    EXPECT_EQ(g_UndoHistory.UndoCount(), 0);
}

// While the button is down, the feedback shows the node at the pointer. The release then puts the
// point at (310 * 0.5, -90 * 0.5) = (155,-45).
TEST_F(EditNodeTest, DragPreviewFollowsAndTheDropMoves)
{
    Edit(open);
    Replay(host, "down 300,-80; move 310,-90");
    EXPECT_EQ(Tool().GetState(), CEditNodeTool::State::DragNode);
    ASSERT_FALSE(host.feedback.empty());
    EXPECT_EQ(host.feedback.figures[0].points[1], (tools::ViewPoint{310, -90}));
    Replay(host, "up 310,-90");
    EXPECT_EQ(PointsOf(open)[1], (qm::PointF{155, -45}));
}

// The handle is grabbed at the current node, so node 0 is clicked first. The drag from (20,-240)
// to (30,-250) must change point 1 alone, to (15,-125) mm, even though node 0 is selected.
TEST_F(EditNodeTest, HandleDragMovesOnlyThatPointAndNeverTheNodeSelection)
{
    Edit(bezier); // node 0 at view (0,-200); its out-handle (10,-120) mm at view (20,-240)
    Replay(host, "down -10,-260; move 100,-150; up 100,-150"); // a band over every node
    ASSERT_EQ(Tool().NodeSelection().size(), 2u);              // the closing twin is node 0
    Replay(host, "down 0,-200; up 0,-200");                    // node 0 becomes current
    ASSERT_EQ(Tool().NodeSelection().size(), 2u);
    const auto before = PointsOf(bezier);
    Replay(host, "down 20,-240; move 30,-250; up 30,-250");
    auto expected = before;
    expected[1] = {15, -125};
    EXPECT_EQ(PointsOf(bezier), expected);
}

// (270,-50) is halfway between (240,-20) and (300,-80), so the double click inserts a point there;
// on a node it deletes the node. A miss must leave no empty undo step.
TEST_F(EditNodeTest, DoubleClicksInsertAndDeleteAsOneStepEach)
{
    Edit(open);
    Replay(host, "dbl 270,-50"); // on the first segment
    ASSERT_EQ(open->GetPath().PointCount(), 4u);
    EXPECT_EQ(g_UndoHistory.UndoCount(), 1);
    Replay(host, "dbl 300,-80"); // the middle node, now point 2
    EXPECT_EQ(open->GetPath().PointCount(), 3u);
    EXPECT_EQ(g_UndoHistory.UndoCount(), 2);
    Replay(host, "dbl 600,-600"); // nothing there
    EXPECT_EQ(g_UndoHistory.UndoCount(), 2);
}

// The band spans view x from 415 to 465, which takes the nodes at 420, 440 and 460 and leaves
// those at 400 and 480. Deleting the three must be one undo step.
TEST_F(EditNodeTest, DeleteOfSelectedNodesIsOneStepThatUndoRestores)
{
    CShape* zigzag = Zigzag();
    Edit(zigzag);
    const auto before = PointsOf(zigzag);
    Replay(host, "down 415,-405; move 465,-375; up 465,-375"); // nodes 1, 2 and 3
    ASSERT_EQ(Tool().NodeSelection().size(), 3u);
    Replay(host, "key delete");
    EXPECT_EQ(zigzag->GetPath().PointCount(), 3u);
    EXPECT_EQ(g_UndoHistory.UndoCount(), 1);
    selection.RemoveAllChildren();
    g_UndoHistory.Undo();
    EXPECT_EQ(PointsOf(zigzag), before);
}

// The release goes back to the press point, so neither the key nor the drag may leave an undo
// step.
TEST_F(EditNodeTest, DeleteIsIgnoredDuringADrag)
{
    Edit(open);
    const auto before = PointsOf(open);
    Replay(host, "down 300,-80; move 310,-90; key delete");
    EXPECT_EQ(PointsOf(open), before);
    Replay(host, "up 300,-80");
    EXPECT_EQ(g_UndoHistory.UndoCount(), 0);
}

// After Esc the script still has the button down; the later move and release must change nothing.
// A second Esc, with no drag to cancel, leaves the tool.
TEST_F(EditNodeTest, EscDuringADragCancelsIt)
{
    Edit(open);
    const auto before = PointsOf(open);
    Replay(host, "down 300,-80; move 310,-90; key esc; move 320,-100; up 320,-100");
    EXPECT_EQ(PointsOf(open), before);
    EXPECT_FALSE(host.hasCapture());
    EXPECT_EQ(set.CurrentId(), tools::TOOL_EDIT_NODE);
    Replay(host, "key esc");
    EXPECT_EQ(set.CurrentId(), tools::TOOL_PICK);
}

// The band over empty space drops the current node, so a press where its handle used to be must
// not start a drag.
TEST_F(EditNodeTest, BandThenHoverOverAnOldHandleIsSafe)
{
    Edit(bezier);
    Replay(host, "down 0,-200; up 0,-200; down 500,-500; move 510,-510; up 510,-510; move 20,-240; down 20,-240; "
                 "up 20,-240");
    EXPECT_EQ(Tool().Current().shape, nullptr);
    EXPECT_EQ(g_UndoHistory.UndoCount(), 0);
}

// Undo removes the shape whose four nodes the tool has selected. Drawing must then make no canvas
// call, and the node selection must end up empty.
TEST_F(EditNodeTest, UndoOfTheShapeBehindTheToolLeavesAStateThatPaintsClean)
{
    Use(tools::TOOL_RECTANGLE);
    Replay(host, "down 400,-400; move 440,-380; up 440,-380");
    CShape* made = document.GetTail();
    Edit(made);
    Replay(host, "down 390,-410; move 450,-370; up 450,-370");
    ASSERT_EQ(Tool().NodeSelection().size(), 4u);
    selection.RemoveAllChildren();
    g_UndoHistory.Undo(); // deletes the rectangle
    CountingCanvas canvas;
    Tool().onDraw(host, canvas);
    EXPECT_EQ(canvas.calls, 0);
    EXPECT_TRUE(Tool().NodeSelection().empty());
    // Has no check of its own: the key and the move just have to get through with the shape gone.
    Replay(host, "key delete; move 400,-400");
}

// First nothing is selected, then two shapes. (240,-20) is a node of the open shape, so a hit here
// would mean the tool had not insisted on exactly one.
TEST_F(EditNodeTest, NothingIsHitWithoutOneSelectedVectorShape)
{
    Use(tools::TOOL_EDIT_NODE);
    tools::NodeRef rec;
    EXPECT_EQ(Tool().HitTestNode(host, 240, -20, rec), tools::HIT_NOTHING);
    Select({open, rect});
    EXPECT_EQ(Tool().HitTestNode(host, 240, -20, rec), tools::HIT_NOTHING);
    Replay(host, "down 230,-30; move 250,-10; up 250,-10");
    EXPECT_TRUE(Tool().NodeSelection().empty());
}

class SnipTest : public ToolTest {
protected:
    SnipTest() { Use(tools::TOOL_SNIP); }
    CShape* ById(int id)
    {
        POSITION at = nullptr;
        return document.FindById(id, &at);
    }
};

// View (100,-100) is (50,-50) mm, the middle of the first edge. The part after the cut comes
// first, as SplitShapeAt orders them: it runs round to the start (0,-50), and the other piece runs
// from there to the cut.
TEST_F(SnipTest, FirstClickSelectsSecondCutsAndUndoRestores)
{
    rect->SetColor(0x0000FF);
    rect->GroupIds() = {4};
    const int id = rect->GetId();
    const std::size_t before = document.GetCount();
    Replay(host, "down 100,-100; up 100,-100");
    EXPECT_EQ(Selected(), std::vector<CShape*>{rect});
    Replay(host, "down 100,-100; up 100,-100");
    ASSERT_EQ(document.GetCount(), before + 1);
    // Looked up by id, because the cut deletes the object that rect points to.
    EXPECT_EQ(ById(id), nullptr);
    const std::vector<CShape*> pieces = Selected();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(PointsOf(pieces[0]), (std::vector<qm::PointF>{{50, -50}, {100, -50}, {100, 0}, {0, 0}, {0, -50}}));
    EXPECT_EQ(PointsOf(pieces[1]), (std::vector<qm::PointF>{{0, -50}, {50, -50}}));
    for (const CShape* piece : pieces) {
        EXPECT_EQ(piece->GetColor(), 0x0000FFu);
        EXPECT_EQ(piece->GroupIds(), std::vector<int>{4});
    }
    EXPECT_EQ(g_UndoHistory.UndoCount(), 1);
    selection.RemoveAllChildren();
    g_UndoHistory.Undo();
    EXPECT_EQ(document.GetCount(), before);
    ASSERT_NE(ById(id), nullptr);
    EXPECT_EQ(ById(id)->GetPath().PointCount(), 4u);
}

// The rectangle is selected from the start, so a click that met its outline would cut it at once.
TEST_F(SnipTest, DragsMissesHiddenShapesAndImagesCutNothing)
{
    selection.Select(rect);
    const std::size_t before = document.GetCount();
    Replay(host, "down 100,-100; move 110,-100; up 110,-100"); // a drag
    ASSERT_NE(rect->HitTest(100, -102), 0);                    // picked, but off the cutting pen
    // SplitShapeAt returns no pieces here, so Cut selects the rectangle again.
    Replay(host, "down 100,-102; up 100,-102");
    EXPECT_EQ(document.GetCount(), before);
    EXPECT_EQ(Selected(), std::vector<CShape*>{rect});
    Replay(host, "down 300,-200; up 300,-200"); // the hidden shape's edge
    EXPECT_EQ(Selected(), std::vector<CShape*>{rect});
    std::vector<std::uint8_t> pixels(8 * 3, 0);
    auto* image = new CImageShape(MakeSharedImage(8, 3, 8, std::move(pixels), 25, 25), 60.0f, -140.0f);
    document.AddTail(image);
    const RectI b = image->GetBounds();
    const std::string at = std::to_string(b.x) + "," + std::to_string(b.y + b.height / 2);
    // Two clicks, as the first could select the image and the second would then try to cut it.
    Replay(host, "down " + at + "; up " + at + "; down " + at + "; up " + at);
    EXPECT_EQ(document.GetCount(), before + 1);
    EXPECT_EQ(g_UndoHistory.UndoCount(), 0);
}

} // namespace
