// The tool set, the current-tool switch, the shared selection operations
// and snapping.
#include "tool_harness.h"

#include "settings/settings_globals.h"
#include "tools/selection_ops.h"
#include "tools/snap.h"
#include "undo/undo_history.h"

namespace tooltest {
namespace {

using tools::ViewPoint;

TEST_F(ToolTest, IdsWithoutToolFindNothingAndDropEvents)
{
    // Both ids fall outside the tools in the loop below, one of them negative, so the lookup has
    // to reject an id instead of using it as an index unchecked.
    EXPECT_EQ(set.FindViewTool(16), nullptr);
    EXPECT_EQ(set.FindViewTool(-1), nullptr);
    for (int id : {tools::TOOL_PICK, tools::TOOL_ROTATE, tools::TOOL_PAN, tools::TOOL_DEFINE_CUT_ROUTE,
                   tools::TOOL_ZOOM_IN, tools::TOOL_SET_ORDERS, tools::TOOL_SET_KNIFE_ORIGIN, tools::TOOL_LINE,
                   tools::TOOL_RECTANGLE, tools::TOOL_ELLIPSE, tools::TOOL_POLYLINE, tools::TOOL_BEZIER,
                   tools::TOOL_EDIT_NODE, tools::TOOL_SNIP, tools::TOOL_DOT})
        ASSERT_NE(set.FindViewTool(id), nullptr) << id;
    // TOOL_COUNT still becomes the current id, as the last check shows. With no tool behind it,
    // the press takes no capture, and even Esc does not fall back to Pick.
    Use(tools::TOOL_COUNT); // an id with no tool
    Replay(host, "down 100,0; move 120,-20; up 120,-20; key esc");
    EXPECT_FALSE(host.hasCapture());
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(set.CurrentId(), tools::TOOL_COUNT);
}

// The snap box must be symmetric around a node in all four sign combinations. Offsets of 2 pixels
// snap and offsets of 3 do not, on either side. Arithmetic that truncates towards zero would shift
// the box for negative coordinates, which is why the nodes sit at plus and minus 5.
TEST_F(ToolTest, SnapBoxHoldsTwoPixelsOnEachSideOfZero)
{
    qm::Path path;
    const qm::PointF nodes[] = {{5, 5}, {-5, 5}, {-5, -5}, {5, -5}}; // view (±10, ±10)
    path.AddLines(nodes);
    CShape shape(path);
    struct Case {
        int dx, dy;
        bool snaps;
    } cases[] = {{0, 0, true}, {2, 2, true}, {-2, -2, true}, {2, -2, true}, {3, 0, false}, {-3, 0, false},
                 {0, 3, false}, {0, -3, false}};
    for (const qm::PointF node : nodes)
        for (const Case& c : cases) {
            // At 0.5 mm per pixel a node at 5 mm lies at view 10, and one at -5 mm at view -10.
            // Both products are whole, so the cast loses nothing.
            const int x = static_cast<int>(node.x * 2) + c.dx;
            const int y = static_cast<int>(node.y * 2) + c.dy;
            qm::PointF out{};
            // The final true also admits a figure's last node. Without it the fourth corner, (5,
            // -5), would not snap.
            const bool snapped = tools::FindSnapPoint(&shape, x, y, 0.5, &out, true);
            EXPECT_EQ(snapped, c.snaps) << node.x << "," << node.y << " +" << c.dx << "," << c.dy;
            if (snapped) {
                EXPECT_EQ(out, node);
            }
        }
}

TEST_F(ToolTest, SnapSkipsTheFigureLastNodeCurveControlsAndHiddenShapes)
{
    qm::PointF out{};
    // The bezier's control point (10, -120) is no node; its anchor (40, -100) is.
    EXPECT_FALSE(tools::FindSnapPoint(bezier, 20, -240, 0.5, &out, true));
    EXPECT_TRUE(tools::FindSnapPoint(bezier, 80, -200, 0.5, &out, true));
    // View (360, -20) is (180, -10) mm, the end of the open polyline. The same query fails with
    // the flag off and succeeds with it on, so the flag alone decides whether a last node counts.
    EXPECT_FALSE(tools::FindSnapPoint(open, 360, -20, 0.5, &out, false));
    EXPECT_TRUE(tools::FindSnapPoint(open, 360, -20, 0.5, &out, true));
    EXPECT_FALSE(tools::FindSnapPointAll(nullptr, 300, -200, 0.5, &out)); // hidden (150, -100)
    // The query is one pixel off in both directions from view (400, -60). The result is the node's
    // own position, (200, -30) mm, and not the queried point converted to millimetres.
    ASSERT_TRUE(tools::FindSnapPointAll(nullptr, 401, -59, 0.5, &out));
    EXPECT_EQ(out, (qm::PointF{200, -30}));
}

TEST_F(ToolTest, SelectionAreaFollowsTheArrayCounts)
{
    // With nothing selected there is no area to redraw, so no rectangle may be reported.
    tools::InvalidateSelectionArea(host);
    EXPECT_TRUE(host.invalidated.empty());
    Select({rect});
    struct Case {
        int numX, numY;
        bool whole;
    } cases[] = {{1, 1, false}, {2, 1, true}, {0, 1, true}};
    // Only the 1 by 1 array keeps the redraw local. With two columns, or with a count of zero, the
    // whole view is invalidated and no rectangle is added.
    for (const Case& c : cases) {
        host.invalidated.clear();
        host.invalidateAllCount = 0;
        g_ArrayParam.ArrayNumX = c.numX;
        g_ArrayParam.ArrayNumY = c.numY;
        tools::InvalidateSelectionArea(host);
        if (c.whole) {
            EXPECT_EQ(host.invalidateAllCount, 1) << c.numX;
            EXPECT_TRUE(host.invalidated.empty());
        } else {
            ASSERT_EQ(host.invalidated.size(), 1u);
            // The rectangle shape covers view x 0 to 200 and y -100 to 0. The expected area is
            // that box widened by 15 pixels on each side, given as left, top, right, bottom.
            EXPECT_EQ(host.invalidated[0], (tools::ClientRect{-15, -115, 215, 15}));
        }
    }
}

TEST_F(ToolTest, ClickTogglesAGroupMemberAndBandsFollowGroups)
{
    // The point hits pairA. Selecting it brings in its group partner, and the partner comes first
    // in the selection.
    ASSERT_TRUE(tools::SelectShapeAtPoint(400, -40));
    EXPECT_EQ(Selected(), (std::vector<CShape*>{pairB, pairA}));
    // A second click on the same point takes out only the member that was hit. pairB stays, so
    // removal does not follow the group as selection does.
    ASSERT_TRUE(tools::SelectShapeAtPoint(400, -40));
    EXPECT_EQ(Selected(), (std::vector<CShape*>{pairB}));
    ASSERT_TRUE(tools::SelectShapeAtPoint(400, -40));
    EXPECT_EQ(Selected(), (std::vector<CShape*>{pairB, pairA}));
    EXPECT_FALSE(tools::SelectShapeAtPoint(1000, -1000));
    selection.RemoveAllChildren();
    // A band meeting pairB only takes pairA too, in drawing order.
    EXPECT_TRUE(tools::SelectShapesInRect(455, -70, 10, 20));
    EXPECT_EQ(Selected(), (std::vector<CShape*>{pairA, pairB}));
    // Repeating the band still returns true although both shapes are already selected. The count
    // staying at 2 shows that no shape is entered twice.
    EXPECT_TRUE(tools::SelectShapesInRect(455, -70, 10, 20));
    EXPECT_EQ(Selected().size(), 2u);
}

TEST_F(ToolTest, EscWithPickChangesNothing)
{
    Select({rect});
    // Pick is where Esc leads from other tools, so with Pick current it has nowhere to go. It must
    // not clear the selection or cause a redraw.
    Replay(host, "key esc");
    EXPECT_EQ(set.CurrentId(), tools::TOOL_PICK);
    EXPECT_EQ(host.invalidateAllCount, 0);
    EXPECT_EQ(Selected().size(), 1u);
}

TEST_F(ToolTest, EscMidRotateDragEndsAtPickWithoutOverlayOrCapture)
{
    std::vector<int> told;
    set.SetCurrentListener([&](int id) { told.push_back(id); });
    Select({rect});
    Use(tools::TOOL_ROTATE);
    // The script leaves the button down so that Esc arrives in the middle of a running drag, with
    // capture and preview both active.
    Replay(host, "down 250,-50; move 260,-30");
    ASSERT_TRUE(host.hasCapture());
    ASSERT_FALSE(host.feedback.empty());
    Replay(host, "key esc");
    EXPECT_EQ(set.CurrentId(), tools::TOOL_PICK);
    EXPECT_FALSE(host.hasCapture());
    EXPECT_TRUE(host.feedback.empty());
    // The listener hears of each switch once: the choice of Rotate, then the return to Pick caused
    // by Esc.
    EXPECT_EQ(told, (std::vector<int>{tools::TOOL_ROTATE, tools::TOOL_PICK}));
    // The drag never reached button-up, so there is nothing to undo.
    EXPECT_EQ(g_UndoHistory.UndoCount(), 0);
}

TEST_F(ToolTest, DialogClosePathRunsOneDeactivate)
{
    Use(tools::TOOL_SET_ORDERS);
    host.setOrdersOpen = true;
    // With closeCallsPick set, one Esc must still log a single close of the dialog. A second entry
    // would mean that the tool was left twice.
    host.closeCallsPick = true;
    Replay(host, "key esc"); // empty selection: back to Pick
    EXPECT_EQ(set.CurrentId(), tools::TOOL_PICK);
    EXPECT_EQ(host.dialogCalls, (std::vector<std::string>{"close-set-orders"}));

    host.dialogCalls.clear();
    // This time the tool is left by choosing Pan, with closeCallsPick not cleared in between. Pan
    // must remain current, and again one close is logged.
    Use(tools::TOOL_SET_ORDERS);
    host.setOrdersOpen = true;
    Use(tools::TOOL_PAN);
    EXPECT_EQ(set.CurrentId(), tools::TOOL_PAN);
    EXPECT_EQ(host.dialogCalls, (std::vector<std::string>{"close-set-orders"}));
}

} // namespace
} // namespace tooltest
