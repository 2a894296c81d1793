// CImageShape: the drawing object of a bitmap. Its path is the five-point
// rectangle the picture covers on the table (the fifth point repeats the
// first); it carries a 1- or 8-bit bitmap whose buffers it shares with its
// clones, undo entries and work-path records (see shared_image.h).
#pragma once

#include "imageshape/shared_image.h"
#include "shape/shape.h"

#include <cstdint>

// Why CreateProcessedImage gave no image.
enum class ImageNetRefusal {
    None,
    OneBitImage,  // nothing to do
    BadSettings,  // a cell size below 1, a line step not above 0, or a cell beyond kMaxHalftoneCell
    EmptyImage,   // no pixels, or a rectangle of no height
    TooLarge,     // the result would pass kMaxImageNetPixels
};

// The largest halftone ImageNet makes, in pixels (and per side).
constexpr std::int64_t kMaxImageNetPixels = std::int64_t{1} << 28;
constexpr std::int64_t kMaxImageNetSide = std::int64_t{1} << 18;

// The caption of ImageNet's refusal messages.
inline constexpr const char* kImageNetCaption = "ImageNet";

class CImageShape : public CShape {
public:
    // An empty image: no pixels, no palette, counts 0, no path.
    CImageShape();
    // An imported record: a resolution below 1 becomes kDefaultPelsPerMeter
    // (in `image` too); pixels and palette are copied. The rectangle's
    // top-left is MakeScaledPoint(x, y); its size is the pixel size in mm at
    // the horizontal resolution, which serves both axes.
    CImageShape(EngraveImage& image, float x, float y);
    // The same from a loaded bitmap, whose buffers are shared.
    CImageShape(SharedImage image, float x, float y);
    // A bitmap placed at the rectangle (x, y, w, h) as it is (undo and redo).
    CImageShape(const SharedImage& image, float x, float y, float w, float h);

    // CShape's record, then the image record; a read that fails changes nothing.
    void SaveLoad(qm::ByteWriter& out) const override;
    RecordResult SaveLoad(qm::ByteReader& in) override;

    ShapeType GetType() const override { return SHAPE_IMAGE; }
    CShape* Clone() const override;

    // The rectangle's work paths; `image` gets this bitmap, lent (valid while
    // this shape lives unchanged; never freed by the caller), placed at the
    // current bounds, its links pointing to `image` itself.
    PathObject* GetWorkPaths(float flatness, PathObject** out, EngraveImage* image) override;

    // Inside the integer bounds: left and top inclusive, right and bottom exclusive.
    int HitTest(int x, int y) const override;
    void InvertColors() override;
    int Smooth(int) override { return 0; }

    void Draw(Canvas& canvas, int columns, double columnPitch, int rows, double rowPitch) const override;
    void DrawPath(Canvas& canvas, double factor) const override;
    void DrawLeadInOut(Canvas& canvas) const override;
    void DrawNodeHandles(Canvas&) const override {}

    // Images are never rotated.
    void RotateByPoints(float, float, float, float, float, float) override {}
    void Rotate(float, float, float) override {}
    void MirrorHorz(float x) override;
    void MirrorVert(float y) override;
    bool Stretch(const qm::RectF& rect, int handle, double dx, double dy, qm::RectF* newRect,
                 int* newHandle) override;

    void ReverseDirection() override {}
    int InsertNodeAt(int, int) override { return 0; }
    int IsClosed() const override { return 1; }
    void CloseFigure() override {}

    // ImageNet: the halftone of this 8-bit image as a new 1-bit image shape
    // on the same path, with cells of `cellSize` pixels for engraving lines
    // `lineStep` mm apart. Null when refused; `why` (when given) says why,
    // and a refusal other than OneBitImage is shown as a fixed message.
    CImageShape* CreateProcessedImage(int cellSize, double lineStep, ImageNetRefusal* why = nullptr) const;

    // Flips the pixels to match a mirrored rectangle and makes the rectangle
    // upright again, its first point at the top-left.
    void NormalizeImageOrientation();

    const SharedImage& Image() const { return image_; }
    // Puts a recorded bitmap back (undo), its buffers shared.
    void SetImage(const SharedImage& image) { image_ = image; }

protected:
    // Clone: CShape's copy, the record and its buffers shared.
    CImageShape(const CImageShape& source);

private:
    void SetRectangle(float x, float y, float w, float h);

    SharedImage image_;
};

// 1 CShape, 2 CImageShape; any other value a plain CShape.
CShape* CreateShapeByType(int type);
