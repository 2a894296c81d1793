/*
 * Renders drawings and compares the pictures pixel by pixel. The tests that grab the widget check
 * single marks: frame corners, the datum marker and the selection handles. Others use
 * RenderSceneImage or SceneImage and hold two ways of making one scene against each other: one
 * thread or eight, painter or kept drawings, partial or full render. Shapes, selection and
 * settings are globals, so in a view already shown a change to them is followed by Redraw or
 * invalidateClient before the next picture is taken. Bitmap conversion is tested without a view.
 */
#include "view_fixture.h"

#include "qtkit/screenshot.h"
#include "view/outline_cache.h"
#include "view/scene_renderer.h"

#include <QElapsedTimer>
#include <QPainter>

#include <functional>

namespace {

using viewtest::ViewFixture;

const QColor kBackground(240, 250, 253);

class ViewRender : public ViewFixture {
protected:
    // Squares, circles, shapes too small for more than a point, and a
    // selected one, `apart` times the usual distance apart; with `lead`, a
    // shape with leads, which draws itself through the painter among the
    // shapes drawn from their kept drawings.
    void AddMixedDrawing(bool lead, int apart = 1);
};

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
    // Of 100 rows 60 go to margins and 40 to the table; 600 units of table height over 40 pixels
    // give the scale 15.
    EXPECT_DOUBLE_EQ(view.Geometry().tablePixelsY, 40.0);
    EXPECT_NEAR(g_DrawScale, 15.0, 1e-12);
}

TEST_F(ViewRender, FrameCornersAndDatumMarker)
{
    AddSquare(100, -200, 10);
    Show(1000, 800);
    const ViewGeometry& g = view.Geometry();
    // 713 agrees with a table 940 pixels wide between margins of 30 and 940 / 1.5 = 626.67 high,
    // centred in 800 rows: 800 - 86.67 = 713.33. T then comes to 86 and R to 970.
    const int L = 30, B = 713, R = static_cast<int>(std::lround(30 + g.tablePixelsX)),
              T = static_cast<int>(std::lround(713 - g.tablePixelsY));
    struct Case {
        const char* what;
        int headPos;
        bool userOrigin;
        double x, y;
    };
    // The square spans (100, -200) to (110, -190), and y grows downwards, so -190 is its lower
    // edge. The last case keeps head position 4 but expects the user's origin to win over it.
    const Case cases[] = {
        {"top-left", 0, false, 100, -200},
        {"bottom-right", 4, false, 110, -190},
        {"user origin", 4, true, 50, -50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_ProjectParams.LaserHeadPos = c.headPos;
        // The coordinates are filled in for each case, so the first two also show that they count
        // for nothing while UserOriginSet is 0.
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
        // Handle rectangles are relative to the pixel of the table's origin. One pixel in from the
        // corner lies inside the handle.
        const QPoint at = origin + QPoint(r.x + 1, r.y + 1);
        const QRgb under = before.pixel(at);
        // The mask leaves out alpha, which ~ would flip as well. Over the background (240, 250,
        // 253) a handle shows (15, 5, 2).
        EXPECT_EQ(after.pixel(at) & 0xFFFFFFu, ~under & 0xFFFFFFu);
    }
    // The ninth rectangle is the centre mark, expected in plain blue and not as an inversion.
    const RectI& c = rects[8];
    EXPECT_EQ(after.pixelColor(origin + QPoint(c.x + c.width / 2, c.y + c.height / 2)), QColor(0, 0, 255));
}

void ViewRender::AddMixedDrawing(bool lead, int apart)
{
    // Spacing and count go together so that the drawing covers about the same area: apart = 1
    // gives 30 columns and 10 rows, 29 by 55 units apart; apart = 2 gives 15 columns and 5 rows,
    // 58 by 110 apart.
    const int columns = 30 / apart;
    for (int i = 0; i < 300 / (apart * apart); ++i) {
        const float x = static_cast<float>(i % columns * apart) * 29.0f;
        const float y = -static_cast<float>(i / columns * apart) * 55.0f - 20.0f;
        if (i % 3 == 1) {
            qm::Path circle;
            circle.AddEllipse(x, y, 17.0f, 17.0f);
            g_ShapeList->AddTail(new CShape(circle));
        } else {
            // Circles take i % 3 == 1 first, so i = 7 is a circle and the tiny squares are i = 0,
            // 14, 21 and so on.
            AddSquare(x, y, i % 7 == 0 ? 0.5f : 20.0f);
        }
    }
    g_Selection->Select(g_ShapeList->GetHead());
    if (lead) {
        ShapeLead leads;
        leads.Valid = 1;
        leads.InLineLength = 8.0;
        leads.InAngle = 45.0;
        leads.OutLineLength = 8.0;
        g_ShapeList->GetTail()->SetLead(leads);
    }
}

int DifferingPixels(const QImage& a, const QImage& b, QPoint& first)
{
    int differing = 0;
    // Rows are scanned from the top, so `first` is the topmost difference; it is left untouched
    // when there is none. `b` must be at least as large as `a`.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && differing++ == 0)
                first = QPoint(x, y);
    return differing;
}

// Pixels of `a` unlike `b` with no pixel of their colour in `b` within
// `reach` pixels.
int PixelsFarFrom(const QImage& a, const QImage& b, int reach)
{
    int far = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y))
                continue;
            bool near = false;
            // With reach 2 the search covers 5 x 5 pixels, and b.valid cuts it off at the image's
            // edge. It looks only for colours of `a` in `b`, so a full comparison calls it both
            // ways.
            for (int dy = -reach; dy <= reach && !near; ++dy)
                for (int dx = -reach; dx <= reach && !near; ++dx)
                    near = b.valid(x + dx, y + dy) && b.pixel(x + dx, y + dy) == a.pixel(x, y);
            far += near ? 0 : 1;
        }
    return far;
}

TEST_F(ViewRender, BandedRenderEqualsOneThread)
{
    struct Case {
        const char* what;
        bool kept;
        bool lead;
    };
    const Case cases[] = {
        {"painter only", false, false},
        {"kept drawings", true, false},
        {"kept drawings and a shape drawing itself", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_Selection->RemoveAllChildren();
        g_ShapeList->DeleteAll();
        AddMixedDrawing(c.lead);
        Show(1000, 800);
        SceneInputs in = CurrentSceneInputs(true);
        // Each side fills its own cache, so neither picture can borrow drawings the other made.
        OutlineCache forOne, forEight;
        BitmapCache bitmaps;
        QImage one, eight;
        in.outlines = c.kept ? &forOne : nullptr;
        RenderSceneImage(one, view.Geometry(), in, bitmaps, 1);
        in.outlines = c.kept ? &forEight : nullptr;
        RenderSceneImage(eight, view.Geometry(), in, bitmaps, 8);
        RenderSceneImage(eight, view.Geometry(), in, bitmaps, 8); // from the kept drawings
        // Two null images would have equal sizes and no differing pixels, so this has to be ruled
        // out first.
        ASSERT_FALSE(one.isNull());
        ASSERT_EQ(one.size(), eight.size());
        QPoint first;
        EXPECT_EQ(DifferingPixels(one, eight, first), 0) << "first at " << first.x() << "," << first.y();
    }
}

// The kept drawings put every mark where the painter puts it and every
// outline within a pixel of the painter's: two pixels where a shape's arrow
// hides the painter's pixel of its outline next to the kept one. The shapes
// are apart, so that none hides a pixel of another.
TEST_F(ViewRender, KeptDrawingsShowThePaintersPicture)
{
    AddMixedDrawing(false, 2);
    Show(1000, 800);
    SceneInputs in = CurrentSceneInputs(true);
    BitmapCache bitmaps;
    QImage painted, kept;
    RenderSceneImage(painted, view.Geometry(), in, bitmaps, 1);
    OutlineCache outlines;
    in.outlines = &outlines;
    RenderSceneImage(kept, view.Geometry(), in, bitmaps, 1);
    qm::ui::SaveScreenshot(view, QStringLiteral("view_kept_drawings"));
    // The first direction finds marks that only the kept drawings show, the second marks they
    // lack. Nothing may be off by more than 2 pixels, and fewer than 20 pixels in both directions
    // together by more than 1.
    EXPECT_EQ(PixelsFarFrom(kept, painted, 2), 0);
    EXPECT_EQ(PixelsFarFrom(painted, kept, 2), 0);
    EXPECT_LT(PixelsFarFrom(kept, painted, 1) + PixelsFarFrom(painted, kept, 1), 20);
}

// After every kind of change the view's picture from its kept drawings is
// the one drawn from none.
TEST_F(ViewRender, KeptDrawingsFollowTheirShapes)
{
    AddMixedDrawing(false);
    // The picture is made once before the first change, so that there are kept drawings which
    // could go stale.
    Show(1000, 800);
    (void)view.SceneImage();
    POSITION at = g_ShapeList->GetHeadPosition();
    CShapeList::GetNext(at);
    CShape* second = CShapeList::GetNext(at);
    CShape* third = CShapeList::GetNext(at);
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps add up: each one changes the scene the steps before it left.
    const Step steps[] = {
        {"moved", [&] { second->Offset(3.0f, -2.0f); }},
        {"selected", [&] { g_Selection->Select(third); }},
        {"layer colour", [&] { third->SetColor(qm::Rgb(0, 128, 255)); }},
        {"reversed", [&] { second->ReverseDirection(); }},
        {"deleted and another added",
         [&] {
             g_Selection->RemoveAllChildren();
             // Only the head goes, so `second` and `third` stay valid for the steps that follow.
             delete g_ShapeList->RemoveHead();
             AddSquare(400.0f, -300.0f, 25.0f);
         }},
        {"hidden", [&] { second->SetShown(0); }},
        {"zoomed", [&] { view.WheelZoom(true, 500, 400); }},
        {"panned", [&] { view.scrollOrigin(-41, 17); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        view.Redraw();
        const QImage shown = view.SceneImage().copy();
        OutlineCache fresh;
        BitmapCache bitmaps;
        SceneInputs in = CurrentSceneInputs(true);
        in.outlines = &fresh;
        QImage expected;
        RenderSceneImage(expected, view.Geometry(), in, bitmaps, 1);
        QPoint first;
        EXPECT_EQ(DifferingPixels(shown, expected, first), 0) << "first at " << first.x() << "," << first.y();
    }
}

TEST_F(ViewRender, ZoomAndPanLeaveThePathsAlone)
{
    for (int i = 0; i < 20; ++i)
        AddSquare(static_cast<float>(i) * 13.0f, -100.0f - static_cast<float>(i), 7.5f);
    std::vector<qm::Path> before;
    for (const CShape* s : *g_ShapeList)
        before.push_back(s->GetPath());
    Show(800, 600);
    // This makes 34 pans and 33 wheel steps in each direction.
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
        // Exact equality is wanted: even the smallest rounding from scaling the points there and
        // back would show.
        for (std::size_t j = 0; j < a.size(); ++j)
            EXPECT_TRUE(a[j] == b[j]);
    }
}

TEST(ViewBitmap, OneAndEightBitBottomUpRowsConvert)
{
    // 2 x 2, 1 bit: bottom row "10", top row "01"; palette black, white.
    const std::uint8_t bits1[] = {0x80, 0, 0, 0, 0x40, 0, 0, 0};
    // Four bytes per entry. The highest bit is the leftmost pixel, so 0x80 reads as white, black
    // and 0x40 as black, white; rows are padded to 4 bytes.
    const std::uint8_t palette[] = {0, 0, 0, 0, 255, 255, 255, 0};
    CanvasBitmap b{bits1, 2, 2, 1, 4, 0, 0, palette, 2, 1, 1};
    QImage image = ConvertCanvasBitmap(b);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(1, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(0, 1), QColor(Qt::white));
    // Without a palette an 8-bit value is the grey itself: 20 becomes (20, 20, 20).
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
    // The rectangle is the whole client, so the moved square's old and new places are both drawn
    // again.
    view.invalidateClient({0, 0, 1000, 800});
    const QImage parts = view.SceneImage().copy();
    view.Redraw();
    const QImage full = view.SceneImage().copy();
    EXPECT_TRUE(parts == full);
    // Moving the square back restores the scene of the pan; whole numbers this small lose nothing
    // in float. The full render now checks the panned picture.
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
    // Events must be run for the preview to end; the 2000 ms limit turns a preview that never ends
    // into a failure instead of a hang.
    while (view.ShowsWheelPreview() && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(view.ShowsWheelPreview());
}

} // namespace
