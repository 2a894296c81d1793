/*
 * Sends synthetic mouse, key and wheel events to a shown view and checks what reaches the current
 * tool and what the view does itself. Recording tools take the places of Pick and Line, and pass
 * presses, releases and keys on to their base class so that its default handling still runs. Other
 * tests look at the globals the input changes: the shapes, the selection, the undo history and
 * g_DrawScale.
 */
#include "view_fixture.h"

#include <string>
#include <vector>

namespace {

using tools::ViewPoint;
using viewtest::ViewFixture;

// Writes down every call the view makes, as text.
class RecordingTool final : public tools::ToolEvents {
public:
    explicit RecordingTool(int id) : id_(id) {}
    int id() const override { return id_; }
    void onLButtonDown(tools::ToolHost& host, tools::Mods m, ViewPoint p) override
    {
        Log("down", m, p);
        ToolEvents::onLButtonDown(host, m, p);
    }
    void onLButtonDblClk(tools::ToolHost&, tools::Mods m, ViewPoint p) override { Log("dblclk", m, p); }
    void onLButtonUp(tools::ToolHost& host, tools::Mods m, ViewPoint p) override
    {
        Log("up", m, p);
        ToolEvents::onLButtonUp(host, m, p);
    }
    void onMouseMove(tools::ToolHost&, tools::Mods m, ViewPoint& p) override { Log("move", m, p); }
    // Sets a cursor of its own, so a test can see on the widget that the tool's choice arrived.
    void onSetCursor(tools::ToolHost& host) override
    {
        calls.push_back("cursor");
        host.setCursor(tools::CursorId::PlainCross);
    }
    void onKeyDown(tools::ToolHost& host, tools::Key key, int repeat, tools::Mods m) override
    {
        calls.push_back("key " + std::to_string(static_cast<int>(key)));
        ToolEvents::onKeyDown(host, key, repeat, m);
    }
    void onRButtonDown(tools::ToolHost&, tools::Mods m, ViewPoint p) override { Log("rdown", m, p); }
    void deactivate(tools::ToolHost& host) override
    {
        calls.push_back("deactivate");
        ToolEvents::deactivate(host);
    }

    std::vector<std::string> calls;

private:
    // Writes the name, the point and then the modifiers that are held, for example "down 10,-10
    // shift L", where L means the left button is down.
    void Log(const char* what, tools::Mods m, ViewPoint p)
    {
        calls.push_back(std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y) +
                        (m.shift ? " shift" : "") + (m.ctrl ? " ctrl" : "") + (m.lButton ? " L" : ""));
    }
    int id_;
};

class ViewInput : public ViewFixture {
protected:
    ViewInput()
    {
        view.SetTool(tools::TOOL_PICK, &pick);
        view.SetTool(tools::TOOL_LINE, &line);
        Show(1000, 800); // origin (30, 713)
    }
    RecordingTool pick{tools::TOOL_PICK};
    RecordingTool line{tools::TOOL_LINE};
};

// View points are client pixels minus the origin (30, 713), cut toward zero: (40.5, 703) gives
// 10,-10. The release has no L because the button is already up. The right double click and the
// middle press leave no entry, and the cursor is asked for only on the move without a button.
TEST_F(ViewInput, MouseEventsReachTheToolAsViewPoints)
{
    pick.calls.clear();
    Mouse(QEvent::MouseButtonPress, {40.5, 703.0}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(view.hasCapture());
    Mouse(QEvent::MouseMove, {80.0, 653.0}, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, {80.0, 653.0}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(view.hasCapture());
    Mouse(QEvent::MouseButtonDblClick, {80.0, 653.0}, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonDblClick, {80.0, 653.0}, Qt::RightButton, Qt::RightButton);
    Mouse(QEvent::MouseButtonPress, {10.0, 800.0}, Qt::RightButton, Qt::RightButton);
    Mouse(QEvent::MouseButtonPress, {10.0, 800.0}, Qt::MiddleButton, Qt::MiddleButton);
    Mouse(QEvent::MouseMove, {50.0, 700.0}, Qt::NoButton, Qt::NoButton);
    const std::vector<std::string> expected = {
        "down 10,-10 shift L", "move 50,-60 L", "up 50,-60", "dblclk 50,-60 L", "rdown -20,87",
        "cursor", "move 20,-13",
    };
    EXPECT_EQ(pick.calls, expected);
    EXPECT_EQ(view.cursor().shape(), Qt::CrossCursor);
}

// The pixel lies 10 above the origin, where view coordinates are negative, so the sign of y is
// turned for the listener.
TEST_F(ViewInput, StatusPositionIsPositiveAboveTheTable)
{
    double x = 0, y = 0;
    view.SetPositionListener([&](double px, double py) {
        x = px;
        y = py;
    });
    Mouse(QEvent::MouseMove, {40.0, 703.0}, Qt::NoButton, Qt::NoButton);
    EXPECT_NEAR(x, 10 * g_DrawScale, 1e-9);
    EXPECT_GT(y, 0.0);
    EXPECT_NEAR(y, 10 * g_DrawScale, 1e-9);
}

// Ten presses of 1 mm take x from 100 to 90 but form one undo step, although each press is
// followed by a release. Pressing Ctrl ends the run, so the 0.025 mm nudge that follows is a
// second step, and two undos lead back to the start.
TEST_F(ViewInput, ArrowsNudgeAndARunIsOneUndoStep)
{
    CShape* square = AddSquare(100, -200, 10);
    g_Selection->Select(square);
    doc.SetModifiedFlag(false);
    for (int i = 0; i < 10; ++i)
        Key(Qt::Key_Left);
    EXPECT_FLOAT_EQ(square->GetBoundsF().x, 90.0f);
    EXPECT_EQ(g_UndoHistory.UndoCount(), 1);
    EXPECT_TRUE(doc.IsModified());

    Key(Qt::Key_Control, Qt::ControlModifier, false); // ends the run, holds Ctrl
    EXPECT_TRUE(view.CtrlHeld());
    Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_NEAR(square->GetBoundsF().y, -200.025f, 1e-4);
    EXPECT_EQ(g_UndoHistory.UndoCount(), 2);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &up);
    EXPECT_FALSE(view.CtrlHeld());

    g_Selection->RemoveAllChildren();
    g_UndoHistory.Undo();
    g_UndoHistory.Undo();
    EXPECT_FLOAT_EQ(g_ShapeList->GetHead()->GetBoundsF().x, 100.0f);
    EXPECT_FLOAT_EQ(g_ShapeList->GetHead()->GetBoundsF().y, -200.0f);
}

// The middle shape is used because its place shows whether undo keeps the order. It is compared by
// id, so the check does not depend on getting the same object back.
TEST_F(ViewInput, DeleteThenUndoRestoresInPlace)
{
    AddSquare(0, -50, 10);
    CShape* middle = AddSquare(20, -50, 10);
    AddSquare(40, -50, 10);
    const int id = middle->GetId();
    Key(Qt::Key_Delete); // nothing selected: nothing happens
    EXPECT_EQ(g_ShapeList->GetCount(), 3u);
    EXPECT_EQ(g_UndoHistory.UndoCount(), 0);

    g_Selection->Select(middle);
    Key(Qt::Key_Delete);
    EXPECT_EQ(g_ShapeList->GetCount(), 2u);
    EXPECT_TRUE(g_Selection->IsEmpty());
    g_UndoHistory.Undo();
    ASSERT_EQ(g_ShapeList->GetCount(), 3u);
    POSITION pos = g_ShapeList->GetHeadPosition();
    CShapeList::GetNext(pos);
    EXPECT_EQ(CShapeList::GetNext(pos)->GetId(), id);
}

// The stop callback runs for each Esc, whichever tool is current. The first Esc also returns from
// Line to Pick; the second, under Pick, clears the selection.
TEST_F(ViewInput, EscStopsTheAnimationWhateverTheTool)
{
    int stops = 0;
    view.SetStopAnimation([&] { ++stops; });
    view.SetCurrentTool(tools::TOOL_LINE);
    EXPECT_EQ(pick.calls.back(), "deactivate");
    Key(Qt::Key_Escape);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(view.currentToolId(), tools::TOOL_PICK); // the base Esc
    CShape* square = AddSquare(0, -50, 10);
    g_Selection->Select(square);
    Key(Qt::Key_Escape);
    EXPECT_EQ(stops, 2);
    EXPECT_TRUE(g_Selection->IsEmpty());
}

// Small wheel deltas are added up: seven of 15 make 105 and do nothing, the eighth reaches 120 and
// zooms once by 1.3. Then -240 is two steps out, 1.3 / 1.69 = 1 / 1.3 of the start.
TEST_F(ViewInput, WheelStepsPerHundredTwentyUnits)
{
    const double start = view.Geometry().zoom;
    for (int i = 0; i < 7; ++i)
        Wheel({500, 400}, 15);
    EXPECT_DOUBLE_EQ(view.Geometry().zoom, start);
    Wheel({500, 400}, 15);
    EXPECT_DOUBLE_EQ(view.Geometry().zoom, start * 1.3);
    Wheel({500, 400}, -240);
    EXPECT_NEAR(view.Geometry().zoom, start / 1.3, 1e-12);
    // A click right after the zoom converts with the new scale.
    EXPECT_DOUBLE_EQ(g_DrawScale, view.Geometry().MmPerPixel());
    // While the mouse is captured, as in a drag, a full wheel step must leave the zoom alone.
    view.setCapture();
    Wheel({500, 400}, 120);
    EXPECT_NEAR(view.Geometry().zoom, start / 1.3, 1e-12);
}

} // namespace
