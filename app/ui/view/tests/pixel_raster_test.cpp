/*
 * Checks PixelRaster against pictures that QPainter draws of the same figures. Points and
 * rectangles must match pixel for pixel, while polylines may sit one pixel off. A last test
 * compares the raster with itself, drawn whole and in clipped bands, and feeds it coordinates that
 * are huge or not numbers.
 */
#include "view/pixel_raster.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <random>
#include <vector>

namespace {

// Has the alpha byte set because QImage::pixel returns RGB32 pixels as opaque.
constexpr QRgb kPaper = 0xFFFFFFFFu;
// Fixed, so a failing round can be repeated.
constexpr unsigned kSeed = 27;

QImage Paper(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it has to be filled before any comparison.
    image.fill(kPaper);
    return image;
}

// What the toolkit's aliased cosmetic pen draws.
template <typename Draw>
QImage PainterPicture(int width, int height, Draw draw)
{
    QImage image = Paper(width, height);
    QPainter p(&image);
    QPen pen(Qt::black);
    pen.setWidthF(0);
    pen.setCosmetic(true);
    p.setPen(pen);
    draw(p);
    return image;
}

// Walks the size of the first image, so both must be equally large.
int Differing(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return count;
}

// Pixels inked in `a` with no inked pixel of `b` within one pixel.
int InkedFarFrom(const QImage& a, const QImage& b)
{
    // One-sided: ink missing from the first image goes unnoticed, so callers run it both ways
    // round.
    int far = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == kPaper)
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = b.valid(x + dx, y + dy) && b.pixel(x + dx, y + dy) == a.pixel(x, y);
            far += near ? 0 : 1;
        }
    return far;
}

TEST(PixelRaster, PointsAndMarksLightTheToolkitsPixels)
{
    // The coordinates lie on a half, just beside it and below zero, where rounding rules would
    // differ.
    const qm::PointF points[] = {{3.0f, 3.0f}, {6.5f, 3.5f}, {9.49f, 3.51f}, {12.2f, 7.7f}, {-0.4f, 1.6f}};
    const QImage painted = PainterPicture(20, 20, [&](QPainter& p) {
        for (const qm::PointF& at : points)
            p.drawPoint(QPointF(at.x, at.y));
        p.setBrush(QColor(255, 255, 0));
        p.drawRect(QRectF(4, 9, 7, 7));
        p.drawRect(QRectF(13, 2, 3, 5));
    });
    QImage drawn = Paper(20, 20);
    PixelRaster raster(drawn, {0, 0}, drawn.rect());
    for (const qm::PointF& at : points)
        raster.Point(at, 0);
    const std::uint32_t yellow = 0xFFFF00;
    raster.Rectangle({4, 9, 7, 7}, 0, &yellow);
    raster.Rectangle({13, 2, 3, 5}, 0, &yellow);
    EXPECT_EQ(Differing(painted, drawn), 0);
}

// Slanted lines step by this raster's own rule, so a pixel may sit one off
// the toolkit's, but none strays further and none is missing.
TEST(PixelRaster, PolylinesLieWhereTheToolkitDrawsThem)
{
    std::printf("seed %u\n", kSeed);
    std::mt19937 random(kSeed);
    // Steps of up to 15 pixels can carry a figure off the 120 pixel image, so clipping at the edge
    // is tested as well.
    std::uniform_real_distribution<float> start(10.0f, 110.0f), step(-15.0f, 15.0f);
    int inked = 0, same = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        std::vector<qm::PointF> points;
        qm::PointF at{start(random), start(random)};
        // Gives 2 to 8 points, from a single line up to a longer figure.
        for (int k = 0; k < 2 + round % 7; ++k) {
            points.push_back(at);
            at = {at.x + step(random), at.y + step(random)};
        }
        const bool closed = round % 2 == 1;
        const QImage painted = PainterPicture(120, 120, [&](QPainter& p) {
            QPolygonF figure;
            for (const qm::PointF& q : points)
                figure.append(QPointF(q.x, q.y));
            if (closed)
                p.drawPolygon(figure);
            else
                p.drawPolyline(figure);
        });
        QImage drawn = Paper(120, 120);
        PixelRaster raster(drawn, {0, 0}, drawn.rect());
        raster.Polyline(points, closed, 0);
        // The first check finds stray pixels, the second missing ones.
        EXPECT_EQ(InkedFarFrom(drawn, painted), 0);
        EXPECT_EQ(InkedFarFrom(painted, drawn), 0);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) {
                inked += drawn.pixel(x, y) != kPaper ? 1 : 0;
                same += drawn.pixel(x, y) != kPaper && painted.pixel(x, y) == drawn.pixel(x, y) ? 1 : 0;
            }
    }
    std::printf("%d of %d pixels where the toolkit puts them\n", same, inked);
    // The one-pixel tolerance alone would accept a picture shifted as a whole, so over all rounds
    // more than three quarters must match exactly: of 1000 inked pixels, at least 751.
    EXPECT_GT(same, inked * 3 / 4);
}

// Drawn through clips of a few rows each, at an origin, the picture is the
// one drawn at once: bands drawn apart join without a seam.
TEST(PixelRaster, ClipsAndOriginsChangeNoPixel)
{
    std::mt19937 random(kSeed + 1);
    // Reaches below zero so that some lines cross the image border.
    std::uniform_real_distribution<float> coordinate(-30.0f, 130.0f);
    std::vector<qm::PointF> points;
    for (int k = 0; k < 60; ++k)
        points.push_back({coordinate(random), coordinate(random)});
    const std::uint32_t fill = 0x00FF00;
    auto draw = [&](PixelRaster& raster) {
        raster.Polyline(points, true, 0xFF0000);
        raster.Rectangle({20.0f, 37.0f, 7.0f, 7.0f}, 0, &fill);
        raster.Point({50.5f, 40.5f}, 0x0000FF);
    };
    QImage whole = Paper(140, 140);
    PixelRaster once(whole, {5, 7}, whole.rect());
    draw(once);
    QImage banded = Paper(140, 140);
    // Every band draws the full picture and its clip keeps 13 rows. The last one starts at 130 and
    // reaches past the image's 140 rows, so the raster also has to respect the image's own size.
    for (int top = 0; top < 140; top += 13) {
        PixelRaster band(banded, {5, 7}, QRect(0, top, 140, 13));
        draw(band);
    }
    EXPECT_EQ(Differing(whole, banded), 0);
    // Far off the image and not finite: nothing drawn, nothing written out
    // of bounds.
    QImage untouched = Paper(10, 10);
    PixelRaster far(untouched, {0, 0}, untouched.rect());
    far.Line({-1e30f, 5.0f}, {1e30f, 5.0f}, 0);
    far.Line({std::numeric_limits<float>::quiet_NaN(), 0.0f}, {5.0f, 5.0f}, 0);
    // This rectangle and the first line both span the image, yet no pixel may change: coordinates
    // this large drop the figure instead of being clipped to the visible part.
    far.Rectangle({-1e30f, -1e30f, 2e30f, 2e30f}, 0, &fill);
    EXPECT_EQ(Differing(untouched, Paper(10, 10)), 0);
}

} // namespace
