// Image shapes: construction, shared buffers, work-path records, mirrors,
// hit tests, drawing and the factory.
#include "image_fixture.h"

#include "imageshape/import_image.h"
#include "services/canvas.h"
#include "shape/shape_list.h"
#include "tressle/engrave_image_check.h"

#include <memory>

namespace {

// Returns its own copy of the points, so a list taken earlier can be compared after the shape has
// changed.
std::vector<qm::PointF> PointsOf(const CShape& shape)
{
    const auto p = shape.GetPath().Points();
    return {p.begin(), p.end()};
}

// Corner order matters: the tests use points 0 and 2 as opposite corners. The fifth point repeats
// the first to close the outline.
std::vector<qm::PointF> Rect(float x, float y, float w, float h)
{
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
}

TEST_F(ImageShapeTest, RecordConstructionDefaultsTheResolutionAndCopies)
{
    Bytes pixels = {1, 2, 3, 0, 4, 5, 6, 0};
    SharedImage source = Ramp8(3, 2);
    EngraveImage record = LendEngraveImage(source);
    record.pixels = pixels.data();
    // Zero and negative resolutions both count as missing.
    record.info.xPelsPerMeter = 0;
    record.info.yPelsPerMeter = -5;
    const CImageShape shape(record, 10.0f, 20.0f);
    EXPECT_EQ(record.info.xPelsPerMeter, kDefaultPelsPerMeter) << "the caller's record too";
    EXPECT_EQ(record.info.yPelsPerMeter, kDefaultPelsPerMeter);
    EXPECT_EQ(PointsOf(shape), Rect(10.0f, 20.0f, 0.75f, 0.5f)); // 0.25 mm a pixel
    // Changes the caller's buffer after construction; the shape must still show the old byte.
    pixels[0] = 99;
    EXPECT_EQ(RowBytesOf(shape.Image(), 0, 3), (Bytes{1, 2, 3})) << "pixels copied";
    EXPECT_NE(shape.Image().info.palette, record.info.palette) << "palette copied";
    EXPECT_EQ(shape.GetType(), SHAPE_IMAGE);
    EXPECT_EQ(shape.IsClosed(), 1);
}

TEST_F(ImageShapeTest, HeightUsesTheHorizontalResolution)
{
    SharedImage image = Ramp8(100, 50);
    image.info.xPelsPerMeter = 11811; // 300 dpi
    image.info.yPelsPerMeter = 5906;
    // The scale moves the corner from 1 to 2 but does not enlarge the picture, whose size follows
    // from the resolution alone.
    g_DrawScale = 2.0;
    const CImageShape shape(image, 1.0f, 1.0f);
    const auto p = PointsOf(shape);
    EXPECT_FLOAT_EQ(p[0].x, 2.0f) << "top-left is MakeScaledPoint";
    EXPECT_NEAR(p[2].x - p[0].x, 100 * 1000.0 / 11811, 1e-4);
    // 50 pixels give 4.23 mm by the horizontal figure. The vertical one, 5906, would give about
    // 8.47 mm.
    EXPECT_NEAR(p[2].y - p[0].y, 50 * 1000.0 / 11811, 1e-4);
}

TEST_F(ImageShapeTest, ClonesShareTheBitmapUntilOneChanges)
{
    CImageShape shape(Ramp8(4, 2), 0.0f, 0.0f);
    shape.StoreLayerColor(0x00FF00);
    std::unique_ptr<CShape> clone(shape.Clone());
    auto& copy = dynamic_cast<CImageShape&>(*clone);
    EXPECT_NE(copy.GetId(), shape.GetId());
    EXPECT_EQ(copy.GetColor(), 0x00FF00u);
    EXPECT_EQ(PointsOf(copy), PointsOf(shape));
    EXPECT_EQ(copy.Image().pixels, shape.Image().pixels) << "one buffer for both";
    EXPECT_EQ(copy.Image().info.palette, shape.Image().info.palette);

    // Inverting must put a new buffer in place. Writing into the shared one would change the
    // original shape as well.
    copy.InvertColors();
    EXPECT_NE(copy.Image().pixels, shape.Image().pixels);
    EXPECT_EQ(RowBytesOf(shape.Image(), 0, 4), (Bytes{0, 1, 2, 3})) << "the original is untouched";
    EXPECT_EQ(RowBytesOf(copy.Image(), 0, 4), (Bytes{255, 254, 253, 252}));

    SharedImage entry;
    CopyImageParams(shape.Image(), entry);
    // Given a width and height, the shape takes this rectangle and not the size its resolution
    // would give.
    const CImageShape restored(entry, 5.0f, 6.0f, 7.0f, 8.0f);
    EXPECT_EQ(restored.Image().pixels, shape.Image().pixels);
    EXPECT_EQ(PointsOf(restored), Rect(5.0f, 6.0f, 7.0f, 8.0f));
}

TEST_F(ImageShapeTest, WorkPathsLendTheBitmapPlacedAtTheBounds)
{
    CImageShape shape(Ramp8(4, 2), 0.0f, 0.0f);
    // Moves the shape after construction, so the placement checked below has to come from the
    // current bounds.
    shape.Offset(3.0f, -7.0f);
    EngraveImage image{};
    PathObject* outline = nullptr;
    shape.GetWorkPaths(0.01f, &outline, &image);
    ASSERT_NE(outline, nullptr) << "the rectangle";
    // The outline belongs to the caller and is freed here. The pixels are just lent, as the
    // pointer comparison below shows, and stay with the shape.
    FreePathObjects(outline);
    EXPECT_EQ(image.pixels, shape.Image().Pixels());
    EXPECT_EQ(image.info.imageBytes, 8);
    EXPECT_EQ(image.info.paletteEntries, 256);
    EXPECT_EQ(image.info.palette, shape.Image().info.palette);
    EXPECT_DOUBLE_EQ(image.x, 3.0);
    EXPECT_DOUBLE_EQ(image.y, -7.0);
    EXPECT_DOUBLE_EQ(image.width, 1.0);
    EXPECT_DOUBLE_EQ(image.height, 0.5);
    // A single record is a ring of one, linked to itself in both directions.
    EXPECT_EQ(image.prev, &image);
    EXPECT_EQ(image.next, &image);
    EXPECT_TRUE(tressle::IsUsableEngraveImage(image));

    CImageShape empty;
    EngraveImage none{};
    // Without a bitmap the record keeps null pointers, so a caller can test pixels before using
    // it.
    empty.GetWorkPaths(0.01f, &outline, &none);
    FreePathObjects(outline);
    EXPECT_EQ(none.pixels, nullptr);
    EXPECT_EQ(none.info.palette, nullptr);
}

TEST_F(ImageShapeTest, MirrorsFlipThePixelsAndKeepTheRectangleUpright)
{
    CImageShape shape(Ramp8(3, 2), 0.0f, 0.0f); // 0.75 x 0.5 mm
    shape.MirrorHorz(1.0f);
    // Mirrored about x = 1, the span 0 to 0.75 becomes 1.25 to 2. The points keep their corner
    // order while the pixels are reversed.
    EXPECT_EQ(PointsOf(shape), Rect(1.25f, 0.0f, 0.75f, 0.5f));
    EXPECT_EQ(RowBytesOf(shape.Image(), 0, 3), (Bytes{2, 1, 0}));
    shape.MirrorVert(0.0f);
    EXPECT_EQ(PointsOf(shape), Rect(1.25f, -0.5f, 0.75f, 0.5f));
    // The second mirror acts on the result of the first: the former row 1, already reversed, is
    // now row 0.
    EXPECT_EQ(RowBytesOf(shape.Image(), 0, 3), (Bytes{12, 11, 10}));

    // Dragging the right edge past the left one mirrors too.
    qm::RectF rect;
    int handle = 0;
    // The right edge at 2 moves by -1 to 1, which is left of the other edge at 1.25. The pixels
    // are reversed again and the rectangle stays upright.
    ASSERT_TRUE(shape.Stretch({1.25f, -0.5f, 0.75f, 0.5f}, 4, -1.0, 0.0, &rect, &handle));
    EXPECT_EQ(RowBytesOf(shape.Image(), 0, 3), (Bytes{10, 11, 12}));
    const auto p = PointsOf(shape);
    EXPECT_LT(p[0].x, p[2].x);

    const auto before = PointsOf(shape);
    shape.Rotate(90.0f, 0.0f, 0.0f);
    shape.RotateByPoints(0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(PointsOf(shape), before) << "images are never rotated";
}

TEST_F(ImageShapeTest, HitTestIsTheIntegerBoundsRightAndBottomExclusive)
{
    const CImageShape shape(Ramp8(40, 20), 0.0f, 0.0f); // 10 x 5 mm
    // The rectangle covers 10 x 5 mm, so x = 0 to 9 and y = 0 to 4 hit.
    EXPECT_EQ(shape.HitTest(0, 0), 1);
    EXPECT_EQ(shape.HitTest(9, 4), 1);
    EXPECT_EQ(shape.HitTest(10, 4), 0);
    EXPECT_EQ(shape.HitTest(9, 5), 0);
    EXPECT_EQ(shape.HitTest(-1, 0), 0);
}

// Counts the vector calls and records where bitmaps are placed, without drawing.
class BitmapCanvas final : public Canvas {
public:
    struct Placed {
        int x, y, width, height, sourceWidth, sourceHeight;
    };
    void DrawPath(const qm::Path&, const CanvasPen&) override { ++paths; }
    void DrawLine(qm::PointF, qm::PointF, const CanvasPen&) override { ++lines; }
    void DrawRectangle(const qm::RectF&, const CanvasPen&, ArgbColor) override { ++rectangles; }
    void DrawBitmap(const CanvasBitmap& b, int x, int y, int width, int height) override
    {
        bitmaps.push_back({x, y, width, height, b.sourceWidth, b.sourceHeight});
    }
    std::vector<Placed> bitmaps;
    int paths = 0, lines = 0, rectangles = 0;
};

TEST_F(ImageShapeTest, DrawShowsTheBitmapAndTheRectangleOnly)
{
    CImageShape shape(Ramp8(40, 20), 0.0f, 0.0f); // 10 x 5 mm
    shape.Offset(2.6f, 3.0f);
    BitmapCanvas canvas;
    shape.DrawLeadInOut(canvas);
    ASSERT_EQ(canvas.bitmaps.size(), 1u);
    EXPECT_EQ(canvas.bitmaps[0].x, 3) << "rounded";
    EXPECT_EQ(canvas.bitmaps[0].width, 10);
    // The source size handed to the canvas is one less than the bitmap's 40 x 20 pixels.
    EXPECT_EQ(canvas.bitmaps[0].sourceWidth, 39);
    EXPECT_EQ(canvas.bitmaps[0].sourceHeight, 19);
    // The one path is the rectangle around the bitmap.
    EXPECT_EQ(canvas.paths, 1);
    EXPECT_EQ(canvas.lines + canvas.rectangles, 0) << "no start mark or arrow";

    BitmapCanvas arrayCanvas;
    // Two columns 20 apart and two rows 10 apart. The left edge at 2.6 is cut to 2 here, while
    // DrawLeadInOut rounds it to 3.
    shape.Draw(arrayCanvas, 2, 20.0, 2, 10.0);
    // Own place and three copies from Draw, then the bitmap of DrawLeadInOut.
    ASSERT_EQ(arrayCanvas.bitmaps.size(), 5u);
    EXPECT_EQ(arrayCanvas.bitmaps[0].x, 2) << "truncated";
    EXPECT_EQ(arrayCanvas.bitmaps[1].x, 22);
    EXPECT_EQ(arrayCanvas.bitmaps[2].x, 22) << "odd rows right to left";
    // The second row lies at 3 - 10 = -7, so rows are added towards smaller y.
    EXPECT_EQ(arrayCanvas.bitmaps[2].y, -7);
    EXPECT_EQ(arrayCanvas.bitmaps[3].x, 2);

    // Hiding also suppresses the extra bitmap from DrawLeadInOut, so the list must be quite empty.
    shape.SetShown(0);
    BitmapCanvas hidden;
    shape.Draw(hidden, 1, 0.0, 1, 0.0);
    EXPECT_TRUE(hidden.bitmaps.empty());
}

TEST_F(ImageShapeTest, FactoryAndImportAddShapesOfTheirType)
{
    std::unique_ptr<CShape> image(CreateShapeByType(SHAPE_IMAGE));
    // A type number of 7 gives a vector shape.
    std::unique_ptr<CShape> vector(CreateShapeByType(7));
    EXPECT_EQ(image->GetType(), SHAPE_IMAGE);
    EXPECT_EQ(vector->GetType(), SHAPE_VECTOR);

    SharedImage a = Ramp8(2, 2), b = Ramp8(4, 4);
    EngraveImage ra = LendEngraveImage(a), rb = LendEngraveImage(b);
    // Links the two records into a ring, so the import has to stop when it comes back to the
    // first.
    ra.next = &rb;
    rb.next = &ra;
    CShapeList list;
    AddImportedImageShapes(&ra, list);
    AddImportedImageShapes(nullptr, list);
    AddImportedImageShape(a, list);
    AddImportedImageShape(b.Pixels(), b.info, list);
    // The ring adds two shapes, null adds none, and the two single imports add one each.
    ASSERT_EQ(list.GetCount(), 4u);
    EXPECT_EQ(dynamic_cast<CImageShape*>(list.GetHead())->Image().info.widthPx, 2);
    EXPECT_EQ(dynamic_cast<CImageShape*>(list.GetTail())->Image().info.widthPx, 4);
    list.DeleteAll();
}

} // namespace
