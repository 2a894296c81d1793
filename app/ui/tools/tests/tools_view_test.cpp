// The real tools behind the offscreen drawing view: mouse, cursor, keys,
// double-click order and the band overlay on screen.
#include "view_fixture.h"

#include "tools/pick_tool.h"
#include "undo/undo_history.h"

#include <QDialog>
#include <QPointer>
#include <QTest>

namespace {

using viewtest::ViewFixture;

// A modeless dialog in each role closes through a tool switch and through
// its own buttons, without use after free.
class PlainDialogs : public tools::ToolDialogs {
public:
    void syncSetOrdersDialog() override {}
    void closeSetOrdersDialog() override { Close(setOrders); }
    bool showHeadPosition(double, double) override { return headPos != nullptr; }
    void deleteHeadPosDialog() override { Close(headPos); }
    static void Close(QPointer<QDialog>& dialog)
    {
        // The pointer is cleared before close(), because closing a visible QDialog emits rejected
        // and the handler may call Close again; that call then finds null and does nothing.
        // Deletion is deferred since the dialog can still be inside its own signal.
        if (QDialog* d = dialog.data()) {
            dialog.clear();
            d->close();
            d->deleteLater();
        }
    }
    QPointer<QDialog> setOrders;
    QPointer<QDialog> headPos;
};

class ToolsOnView : public ViewFixture {
protected:
    ToolsOnView()
    {
        Show(1000, 800);
        // Spans x 20 to 60 and y -60 to -20 in mm; the node test relies on these corners.
        square = AddSquare(20, -60, 40);
        view.Redraw();
        QCoreApplication::processEvents();
    }
    // The dialogs member is destroyed before the base fixture, so the tool set must drop its
    // pointer to it first.
    ~ToolsOnView() override { view.Tools().SetDialogs(nullptr); }
    QPoint At(double x, double y) const { return ClientOf(x, y); }
    CShape* square = nullptr;
    PlainDialogs dialogs;
};

TEST_F(ToolsOnView, PressMoveReleaseMovesTheSelection)
{
    g_Selection->Select(square);
    const qm::RectF b = square->GetBoundsF();
    // Pressing inside the selected square makes the drag a move; a press on empty ground would
    // start a band.
    const QPoint centre = At(b.x + b.width / 2, b.y + b.height / 2);
    const double s = view.Geometry().MmPerPixel();
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseMove(&view, centre + QPoint(30, 20));
    EXPECT_FALSE(view.CurrentFeedback().empty());
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, centre + QPoint(30, 20));
    // Pixel distances become mm through s, and one pixel of error is allowed. Dragging down raises
    // y, towards zero.
    EXPECT_NEAR(square->GetBoundsF().x, b.x + 30 * s, s);
    EXPECT_NEAR(square->GetBoundsF().y, b.y + 20 * s, s);
    EXPECT_EQ(g_UndoHistory.UndoCount(), 1);
    EXPECT_TRUE(view.CurrentFeedback().empty());
}

TEST_F(ToolsOnView, HoverOverTheRightHandleSetsTheSizeCursor)
{
    g_Selection->Select(square);
    const RectI b = g_Selection->GetBounds();
    // The handle lies outside the shape: 5 pixels right of the right edge, halfway down.
    const tools::ClientPoint c = view.viewToClient({b.x + b.width + 5, b.y + b.height / 2});
    QTest::mouseMove(&view, QPoint(c.x, c.y));
    QMouseEvent move(QEvent::MouseMove, QPointF(c.x, c.y), view.mapToGlobal(QPointF(c.x, c.y)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so the cursor is already set when the next line reads
    // it.
    QCoreApplication::sendEvent(&view, &move);
    EXPECT_EQ(view.cursor().shape(), Qt::SizeHorCursor);
}

TEST_F(ToolsOnView, EscThroughKeyClickReachesTheTool)
{
    view.SetCurrentTool(tools::TOOL_PAN);
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_EQ(view.currentToolId(), tools::TOOL_PICK);
}

TEST_F(ToolsOnView, ViewAndToolSetShareOneCurrentTool)
{
    int changes = 0;
    view.SetChangeListener([&] { ++changes; });
    view.SetCurrentTool(tools::TOOL_ROTATE);
    EXPECT_EQ(view.Tools().CurrentId(), tools::TOOL_ROTATE);
    QTest::keyClick(&view, Qt::Key_Escape); // the base Esc switches in the set
    EXPECT_EQ(view.Tools().CurrentId(), tools::TOOL_PICK);
    EXPECT_EQ(view.currentToolId(), tools::TOOL_PICK);
    view.Tools().SetCurrentTool(view, tools::TOOL_PAN);
    EXPECT_EQ(view.currentToolId(), tools::TOOL_PAN);
    EXPECT_EQ(view.cursor().shape(), Qt::OpenHandCursor);
    // One call for each switch, whichever way it came: rotate through the view, pick through Esc,
    // pan directly in the tool set.
    EXPECT_EQ(changes, 3);
}

TEST_F(ToolsOnView, ZoomInFromTheLimitCentresTheBoxMiddleTruncated)
{
    ViewGeometry g = view.Geometry();
    // Doubling 2048 would give 4096, past the limit of 4000, so the real ratio is 4000 / 2048 =
    // 1.953125 and the origin must follow that ratio, not 2.
    g.zoom = 2048.0;
    g.originX = 30.0;
    g.originY = 713.0;
    view.SetGeometry(g);
    view.SetCurrentTool(tools::TOOL_ZOOM_IN);
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(101, 100));
    QTest::mouseMove(&view, QPoint(200, 151));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(200, 151));
    // box middle (150.5, 125.5) taken as (150, 125), then moved to the middle
    const double r = 4000.0 / 2048.0;
    EXPECT_EQ(view.Geometry().zoom, 4000.0);
    // The origin's distance from the chosen point grows by r and is then laid off from the middle
    // of the 1000 x 800 client area: x is 500 - 120 * 1.953125 = 265.625, y is 400 + 588 *
    // 1.953125 = 1548.4375.
    EXPECT_DOUBLE_EQ(view.Geometry().originX, 500.0 + (30.0 - 150.0) * r);
    EXPECT_DOUBLE_EQ(view.Geometry().originY, 400.0 + (713.0 - 125.0) * r);
    EXPECT_FALSE(view.hasCapture());
}

TEST_F(ToolsOnView, RealDoubleClickGivesNoExtraPress)
{
    view.SetCurrentTool(tools::TOOL_PAN);
    int scrolls = 0;
    const double before = view.Geometry().originX;
    const QPoint p(300, 300);
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, p);
    // A flag rather than a count: 1 when the x origin differs at the end. All events share one
    // point, so every drag has zero length.
    scrolls += view.Geometry().originX != before ? 1 : 0;
    EXPECT_EQ(scrolls, 0);
    EXPECT_FALSE(view.hasCapture());
}

TEST_F(ToolsOnView, BandEdgeIsPaintedInTheBandColour)
{
    const QPoint a(100, 100), b(300, 250);
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, a);
    QTest::mouseMove(&view, b);
    QMouseEvent move(QEvent::MouseMove, QPointF(b), view.mapToGlobal(QPointF(b)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &move);
    // Stops here if the press did not start a band, since the pixel search below would then mean
    // nothing.
    ASSERT_EQ(view.CurrentFeedback().figures.size(), 1u);
    const QImage grab = Grab();
    bool blue = false;
    // Walks along the band's top edge and stops at the first exact match, so gaps in the line do
    // not fail the test.
    for (int x = a.x(); x <= b.x() && !blue; ++x)
        blue = grab.pixel(x, a.y()) == qRgb(0, 0, 255);
    EXPECT_TRUE(blue);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, b);
}

TEST_F(ToolsOnView, ModelessDialogsCloseThroughASwitchAndTheirButtons)
{
    view.Tools().SetDialogs(&dialogs);
    // Round 0 closes each dialog by switching tools, round 1 by rejecting it as its own buttons
    // would.
    for (int round = 0; round < 2; ++round) {
        dialogs.setOrders = new QDialog(&view);
        // In round 0 this handler runs inside the tool switch, because Close rejects the visible
        // dialog. Its own Close call is then a no-op, and the pick tool is selected from within
        // the switch.
        QObject::connect(dialogs.setOrders.data(), &QDialog::rejected, &view, [&] {
            dialogs.Close(dialogs.setOrders);
            view.SelectPickTool();
        });
        dialogs.setOrders->show();
        view.SetCurrentTool(tools::TOOL_SET_ORDERS);
        if (round == 0)
            view.SetCurrentTool(tools::TOOL_SET_KNIFE_ORIGIN);
        else
            dialogs.setOrders->reject();
        // Null because Close cleared the pointer; the dialog object itself still exists until the
        // deferred deletes run.
        EXPECT_TRUE(dialogs.setOrders.isNull());
        // No event loop runs here, so deferred deletes must be sent by hand. Doing it now destroys
        // the old dialog before the next one is made.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        dialogs.headPos = new QDialog(&view);
        QObject::connect(dialogs.headPos.data(), &QDialog::rejected, &view, [&] {
            dialogs.Close(dialogs.headPos);
            view.SelectPickTool();
        });
        dialogs.headPos->show();
        view.SetCurrentTool(tools::TOOL_SET_KNIFE_ORIGIN);
        if (round == 0)
            view.SetCurrentTool(tools::TOOL_PICK);
        else
            dialogs.headPos->reject();
        EXPECT_TRUE(dialogs.headPos.isNull());
        // Round 0 arrives here by the switch itself, round 1 through the rejected handler.
        EXPECT_EQ(view.currentToolId(), tools::TOOL_PICK);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The mm position of a client pixel, by way of whole view pixels and narrowed to float last, so
// that it can be compared exactly with stored path points. At 0.5 mm per pixel, view (40, -100)
// gives (20, -50).
qm::PointF DeviceOf(const CTesselView& view, QPoint client)
{
    const tools::ViewPoint v = view.Geometry().ClientToView(client.x(), client.y());
    const double s = view.Geometry().MmPerPixel();
    return {static_cast<float>(v.x * s), static_cast<float>(v.y * s)};
}

TEST_F(ToolsOnView, RealDoubleClickEndsAPolylineThere)
{
    view.SetCurrentTool(tools::TOOL_POLYLINE);
    const QPoint a(600, 300), b(700, 300), c(700, 400);
    for (const QPoint& p : {a, b}) {
        QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, p);
    }
    // Capture is held between clicks, while no button is down.
    EXPECT_TRUE(view.hasCapture());
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, c);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, c);
    // The point c is clicked and then double-clicked, yet the path must have three points: the
    // double click ends the line without adding a fourth.
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, c);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, c);
    EXPECT_FALSE(view.hasCapture());
    // A new shape goes to the end of the list, so a tail other than the square proves that one was
    // made.
    const CShape* line = g_ShapeList->GetTail();
    ASSERT_NE(line, square);
    ASSERT_EQ(line->GetPath().PointCount(), 3u);
    EXPECT_EQ(line->GetPath().Points()[0], DeviceOf(view, a));
    EXPECT_EQ(line->GetPath().Points()[2], DeviceOf(view, c));
    EXPECT_EQ(g_UndoHistory.UndoCount(), 1);
    EXPECT_EQ(view.currentToolId(), tools::TOOL_POLYLINE);
}

TEST_F(ToolsOnView, BezierDragPullsMirroredHandles)
{
    view.SetCurrentTool(tools::TOOL_BEZIER);
    const QPoint a(600, 300), pulled(640, 280), b(800, 300);
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, a);
    // Pulls the first anchor's handle 40 pixels right and 20 up; the second anchor is clicked
    // without a drag.
    Mouse(QEvent::MouseMove, pulled, Qt::NoButton, Qt::LeftButton);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, pulled);
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, b);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, b);
    QTest::keyClick(&view, Qt::Key_Return);
    const CShape* curve = g_ShapeList->GetTail();
    ASSERT_NE(curve, square);
    // One cubic segment: start, its pulled handle, the end's handle, end. Anchors must match
    // exactly, the handle within a small tolerance.
    ASSERT_EQ(curve->GetPath().PointCount(), 4u);
    const auto pts = curve->GetPath().Points();
    const qm::PointF anchor = DeviceOf(view, a), handle = DeviceOf(view, pulled);
    EXPECT_EQ(pts[0], anchor);
    EXPECT_NEAR(pts[1].x, handle.x, 1e-4);
    EXPECT_NEAR(pts[1].y, handle.y, 1e-4);
    EXPECT_EQ(pts[3], DeviceOf(view, b));
    EXPECT_EQ(g_Selection->GetChildren().GetCount(), 1u);
}

TEST_F(ToolsOnView, NodeDragMovesTheNode)
{
    g_Selection->Select(square); // corner (20, -60) mm
    view.SetCurrentTool(tools::TOOL_EDIT_NODE);
    const QPoint corner = At(20, -60), to = corner + QPoint(30, 20);
    const double s = view.Geometry().MmPerPixel();
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, corner);
    Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(view.CurrentFeedback().empty());
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, to);
    const qm::PointF moved = square->GetPath().Points()[0];
    EXPECT_NEAR(moved.x, 20 + 30 * s, s);
    EXPECT_NEAR(moved.y, -60 + 20 * s, s);
    // The neighbouring corner must stay exactly in place, which tells a node drag from a move of
    // the whole square.
    EXPECT_EQ(square->GetPath().Points()[1], (qm::PointF{60, -60}));
    EXPECT_EQ(g_UndoHistory.UndoCount(), 1);
    EXPECT_TRUE(view.CurrentFeedback().empty());
}

} // namespace
