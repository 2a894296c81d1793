// The cut-route, set-orders and knife-origin tools through scripted input.
#include "tool_harness.h"

#include "imageshape/image_shape.h"
#include "imageshape/shared_image.h"
#include "services/document_hooks.h"
#include "settings/settings_globals.h"
#include "undo/undo_history.h"

namespace tooltest {
namespace {

// Stands in for the open document and keeps the last modified state it was given, so a test can
// see whether a tool reported a change.
class ModifiedFlag : public ActiveDocument {
public:
    void SetModifiedFlag(bool m) override { modified = m; }
    bool modified = false;
};

class CutRouteTest : public ToolTest {
protected:
    CutRouteTest()
    {
        // The document is registered before the tool is chosen. doc is already constructed here,
        // since members come to life before the constructor body runs.
        SetActiveDocument(&doc);
        Use(tools::TOOL_DEFINE_CUT_ROUTE);
    }
    // Takes the global pointer back before doc is destroyed, because a destructor body runs ahead
    // of the members' destruction. Otherwise later tests would find a pointer to a dead object.
    ~CutRouteTest() override { SetActiveDocument(nullptr); }
    ModifiedFlag doc;
};

TEST_F(CutRouteTest, ClosedOutlineStartsAtTheClickedPoint)
{
    // Set beforehand so that the check further down can show that choosing a start point does not
    // reset the user origin.
    g_UserOrigin.UserOriginSet = 1;
    const qm::RectF before = rect->GetBoundsF();
    Replay(host, "down 100,0; up 100,0");
    ASSERT_FALSE(rect->GetPath().IsEmpty());
    // View (100, 0) is (50, 0) mm, the middle of an edge and not a corner. The path therefore has
    // to begin at a point that was no node before, while its bounds and closed state stay the
    // same.
    EXPECT_NEAR(rect->GetPath().Points()[0].x, 50.0f, 0.01f);
    EXPECT_NEAR(rect->GetPath().Points()[0].y, 0.0f, 0.01f);
    EXPECT_EQ(rect->GetBoundsF(), before);
    EXPECT_EQ(rect->IsClosed(), 1);
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(g_UndoHistory.UndoCount(), 1);
    EXPECT_EQ(g_UserOrigin.UserOriginSet, 1);
    EXPECT_EQ(Selected(), (std::vector<CShape*>{rect}));
    EXPECT_FALSE(host.hasCapture());
}

TEST_F(CutRouteTest, OpenShapeIsOnlySelectedAndHiddenIsUntouched)
{
    const qm::Path before = open->GetPath();
    // An open outline is selected by the press, but its points are not rearranged and no undo step
    // is made.
    Replay(host, "down 300,-80");
    EXPECT_EQ(Selected(), (std::vector<CShape*>{open}));
    EXPECT_EQ(open->GetPath().Points().size(), before.Points().size());
    EXPECT_EQ(g_UndoHistory.UndoCount(), 0);
    selection.RemoveAllChildren();
    const std::size_t hiddenPoints = hidden->GetPath().PointCount();
    Replay(host, "down 300,-180");
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(hidden->GetPath().PointCount(), hiddenPoints);
}

TEST_F(CutRouteTest, ImageIsUntouched)
{
    std::vector<std::uint8_t> pixels(8 * 3, 0);
    auto* image = new CImageShape(MakeSharedImage(8, 3, 8, std::move(pixels), 25, 25), 60.0f, -140.0f);
    document.AddTail(image);
    const RectI b = image->GetBounds();
    const int x = b.x + b.width / 2, y = b.y + b.height / 2;
    // Makes sure that the point really hits the image. Without this check the test would also pass
    // if the click simply missed.
    ASSERT_NE(image->HitTest(x, y), 0) << b.x << "," << b.y << " " << b.width << "x" << b.height;
    const qm::RectF before = image->GetBoundsF();
    Replay(host, "down " + std::to_string(x) + "," + std::to_string(y));
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(image->GetBoundsF(), before);
    EXPECT_EQ(g_UndoHistory.UndoCount(), 0);
}

TEST_F(CutRouteTest, HoverOverAClosedOutlineShowsTheCross)
{
    Replay(host, "move 100,0");
    EXPECT_EQ(host.cursors.back(), tools::CursorId::PlainCross);
    // The arrow tells the user that no start point can be set here, even though a press would
    // select the polyline.
    Replay(host, "move 300,-80"); // the open polyline
    EXPECT_EQ(host.cursors.back(), tools::CursorId::Arrow);
}

class SetOrdersTest : public ToolTest {
protected:
    SetOrdersTest()
    {
        Use(tools::TOOL_SET_ORDERS);
        host.setOrdersOpen = true;
    }
    int Syncs() const
    {
        int n = 0;
        // dialogCalls also logs other calls, such as the closing of the dialog, so only the
        // entries named "sync" are counted.
        for (const std::string& call : host.dialogCalls)
            n += call == "sync" ? 1 : 0;
        return n;
    }
};

TEST_F(SetOrdersTest, SelectionFollowsClicksAndSyncsAfterEveryButtonUp)
{
    Replay(host, "down 100,0; up 100,0");
    EXPECT_EQ(Selected(), (std::vector<CShape*>{rect}));
    Replay(host, "down 240,-20 shift; up 240,-20 shift");
    EXPECT_EQ(Selected(), (std::vector<CShape*>{rect, open}));
    // The click hits one member of the pair, and both join rect and open, which makes four.
    Replay(host, "down 400,-40 ctrl; up 400,-40 ctrl");
    EXPECT_EQ(Selected().size(), 4u);
    Replay(host, "down 1000,-500; up 1000,-500");
    EXPECT_TRUE(Selected().empty());
    Replay(host, "up 5,5"); // no capture: still synced
    // Four clicks and the lone button-up make five. The sync hangs on the button-up itself, not on
    // a drag or a changed selection.
    EXPECT_EQ(Syncs(), 5);
}

TEST_F(SetOrdersTest, WithoutADialogNothingHappensOnSync)
{
    // The tool has to work with no dialogs attached. The first Esc then empties the selection and
    // the second returns to Pick.
    set.SetDialogs(nullptr);
    Replay(host, "down 100,0; up 100,0; key esc; key esc");
    EXPECT_TRUE(host.dialogCalls.empty());
    EXPECT_EQ(set.CurrentId(), tools::TOOL_PICK);
}

TEST_F(SetOrdersTest, EscClearsThenReturnsToPick)
{
    Replay(host, "down 100,0; up 100,0");
    // Esc arrives during a band drag with a shape already selected. It drops the band, the capture
    // and the selection together but keeps the tool and its dialog. Only an Esc with nothing
    // selected leaves.
    Replay(host, "down 90,-10 shift; move 120,20 shift; key esc");
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(host.hasCapture());
    EXPECT_TRUE(host.feedback.empty());
    EXPECT_EQ(set.CurrentId(), tools::TOOL_SET_ORDERS);
    EXPECT_TRUE(host.setOrdersOpen);
    Replay(host, "key esc");
    EXPECT_EQ(set.CurrentId(), tools::TOOL_PICK);
    EXPECT_FALSE(host.setOrdersOpen);
}

TEST_F(ToolTest, KnifeOriginSetsTheUserOriginItself)
{
    Use(tools::TOOL_SET_KNIFE_ORIGIN);
    host.headPosOpen = true;
    Replay(host, "down 100,-40");
    EXPECT_EQ(g_UserOrigin.UserOriginSet, 1);
    EXPECT_DOUBLE_EQ(g_UserOrigin.UserOriginX, 50.0);
    EXPECT_DOUBLE_EQ(g_UserOrigin.UserOriginY, -20.0);
    // The dialog gets y with its sign turned: the origin is stored as -20 and shown as 20.
    EXPECT_EQ(host.dialogCalls, (std::vector<std::string>{"show 50.000 20.000"}));
    EXPECT_FALSE(host.hasCapture());

    // Clears the origin so that the second half cannot pass on values left by the first.
    g_UserOrigin = {};
    set.SetDialogs(nullptr);
    // With no dialog attached the tool must still write the origin itself: 33 and -7 pixels become
    // 16.5 and -3.5 mm, with the halves kept.
    Replay(host, "down 33,-7");
    EXPECT_EQ(g_UserOrigin.UserOriginSet, 1);
    EXPECT_DOUBLE_EQ(g_UserOrigin.UserOriginX, 16.5);
    EXPECT_DOUBLE_EQ(g_UserOrigin.UserOriginY, -3.5);
    // The dialogs are attached again so that Esc can reach the open head position dialog and close
    // it.
    set.SetDialogs(&host);
    Replay(host, "key esc");
    EXPECT_EQ(set.CurrentId(), tools::TOOL_PICK);
    EXPECT_FALSE(host.headPosOpen);
}

} // namespace
} // namespace tooltest
