#include "view_fixture.h"

#include "qtkit/screenshot.h"
#include "view/scene_renderer.h"

#include <QElapsedTimer>
#include <QPainter>

namespace {

using viewtest::ViewFixture;

const QColor kBackground(240, 250, 253);

class ViewRender : public ViewFixture {};

TEST_F(ViewRender, ATooSmallClientShowsOnlyTheBackgroundAndHundredPixelsRefit)
{
    AddSquare(100, -200, 10);
    Show(400, 99);
    const QImage small = Grab();
    bool plain = true;
    for (int y = 0; y < small.height() && plain; ++y)
        for (int x = 0; x < small.width() && plain; ++x)
            plain = small.pixelColor(x, y) == kBackground;
    EXPECT_TRUE(plain);
    view.resize(400, 100);
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.Geometry().Usable());
    EXPECT_DOUBLE_EQ(view.Geometry().tablePixelsY, 40.0);
    EXPECT_NEAR(g_DrawScale, 15.0, 1e-12);
}

TEST_F(ViewRender, FrameCornersAndDatumMarker)
{
    AddSquare(100, -200, 10);
    Show(1000, 800);
    const ViewGeometry& g = view.Geometry();
    const int L = 30, B = 713, R = static_cast<int>(std::lround(30 + g.tablePixelsX)),
              T = static_cast<int>(std::lround(713 - g.tablePixelsY));
    struct Case {
        const char* what;
        int headPos;
        bool userOrigin;
        double x, y;
    };
    const Case cases[] = {
        {"top-left", 0, false, 100, -200},
        {"bottom-right", 4, false, 110, -190},
        {"user origin", 4, true, 50, -50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_ProjectParams.LaserHeadPos = c.headPos;
        g_UserOrigin.UserOriginSet = c.userOrigin ? 1 : 0;
        g_UserOrigin.UserOriginX = 50;
        g_UserOrigin.UserOriginY = -50;
        view.Redraw();
        const QImage image = Grab();
        qm::ui::SaveScreenshot(view, QStringLiteral("view_datum_%1").arg(c.headPos + (c.userOrigin ? 10 : 0)));
        EXPECT_EQ(image.pixelColor(L, T), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(R, B), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(ClientOf(c.x, c.y)), QColor(0, 0, 255));
    }
}

TEST_F(ViewRender, HandlesInvertWhatLiesBeneath)
{
    CShape* square = AddSquare(100, -200, 10);
    Show(1000, 800);
    const QImage before = Grab();
    g_Selection->Select(square);
    view.Redraw();
    const QImage after = Grab();
    qm::ui::SaveScreenshot(view, QStringLiteral("view_handles"));
    const auto rects = g_Selection->GetHandleRects();
    const QPoint origin(30, 713);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const RectI& r = rects[static_cast<std::size_t>(i)];
        const QPoint at = origin + QPoint(r.x + 1, r.y + 1);
        const QRgb under = before.pixel(at);
        EXPECT_EQ(after.pixel(at) & 0xFFFFFFu, ~under & 0xFFFFFFu);
    }
    const RectI& c = rects[8];
    EXPECT_EQ(after.pixelColor(origin + QPoint(c.x + c.width / 2, c.y + c.height / 2)), QColor(0, 0, 255));
}

TEST_F(ViewRender, BandedRenderEqualsOneThread)
{
    for (int i = 0; i < 300; ++i)
        AddSquare(static_cast<float>(i % 30) * 29.0f, -static_cast<float>(i / 30) * 55.0f - 20.0f, 20.0f);
    g_Selection->Select(g_ShapeList->GetHead());
    Show(1000, 800);
    const SceneInputs in = CurrentSceneInputs(true);
    BitmapCache bitmaps;
    QImage one, eight;
    RenderSceneImage(one, view.Geometry(), in, bitmaps, 1);
    RenderSceneImage(eight, view.Geometry(), in, bitmaps, 8);
    ASSERT_FALSE(one.isNull());
    ASSERT_EQ(one.size(), eight.size());
    int differing = 0;
    QPoint first;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            if (one.pixel(x, y) != eight.pixel(x, y) && differing++ == 0)
                first = QPoint(x, y);
    EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y();
}

TEST_F(ViewRender, ZoomAndPanLeaveThePathsAlone)
{
    for (int i = 0; i < 20; ++i)
        AddSquare(static_cast<float>(i) * 13.0f, -100.0f - static_cast<float>(i), 7.5f);
    std::vector<qm::Path> before;
    for (const CShape* s : *g_ShapeList)
        before.push_back(s->GetPath());
    Show(800, 600);
    for (int i = 0; i < 100; ++i) {
        if (i % 3 == 0)
            view.scrollOrigin(7, -3);
        else
            view.WheelZoom(i % 2 == 0, 400, 300);
        (void)view.SceneImage();
    }
    std::size_t k = 0;
    for (const CShape* s : *g_ShapeList) {
        const auto a = before[k++].Points(), b = s->GetPath().Points();
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t j = 0; j < a.size(); ++j)
            EXPECT_TRUE(a[j] == b[j]);
    }
}

TEST(ViewBitmap, OneAndEightBitBottomUpRowsConvert)
{
    // 2 x 2, 1 bit: bottom row "10", top row "01"; palette black, white.
    const std::uint8_t bits1[] = {0x80, 0, 0, 0, 0x40, 0, 0, 0};
    const std::uint8_t palette[] = {0, 0, 0, 0, 255, 255, 255, 0};
    CanvasBitmap b{bits1, 2, 2, 1, 4, 0, 0, palette, 2, 1, 1};
    QImage image = ConvertCanvasBitmap(b);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(1, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(0, 1), QColor(Qt::white));
    const std::uint8_t bits8[] = {10, 20, 0, 0};
    CanvasBitmap g{bits8, 2, 1, 8, 4, 0, 0, nullptr, 0, 1, 1};
    image = ConvertCanvasBitmap(g);
    EXPECT_EQ(image.pixelColor(1, 0), QColor(20, 20, 20));
    CanvasBitmap bad = g;
    bad.rowBytes = 1; // shorter than a row
    EXPECT_TRUE(ConvertCanvasBitmap(bad).isNull());
}

} // namespace

namespace {

using viewtest::ViewFixture;

class ViewCache : public ViewFixture {};

// The partial renders of a pan and of an invalidated rectangle give the
// picture a full render gives (up to the odd pixel of a clipped slanted
// line: these squares have none).
TEST_F(ViewCache, PanAndInvalidatedPartsMatchAFullRender)
{
    for (int i = 0; i < 40; ++i)
        AddSquare(static_cast<float>(i % 8) * 100.0f + 10.0f, -static_cast<float>(i / 8) * 100.0f - 60.0f, 30.0f);
    Show(1000, 800);
    (void)view.SceneImage();
    view.scrollOrigin(37, -23);
    const QImage panned = view.SceneImage().copy();
    g_ShapeList->GetHead()->Offset(5, 5);
    view.invalidateClient({0, 0, 1000, 800});
    const QImage parts = view.SceneImage().copy();
    view.Redraw();
    const QImage full = view.SceneImage().copy();
    EXPECT_TRUE(parts == full);
    g_ShapeList->GetHead()->Offset(-5, -5);
    view.Redraw();
    EXPECT_TRUE(panned == view.SceneImage());
}

TEST_F(ViewCache, AWheelStepShowsTheScaledSceneUntilTheWheelRests)
{
    AddSquare(100, -200, 50);
    Show(800, 600);
    (void)Grab();
    Wheel({400, 300}, 120);
    EXPECT_TRUE(view.ShowsWheelPreview());
    QElapsedTimer clock;
    clock.start();
    while (view.ShowsWheelPreview() && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(view.ShowsWheelPreview());
}

} // namespace
