// Construction, copies, work paths and the transformations of image shapes.
#include "imageshape/image_shape.h"

#include "imageshape/image_ops.h"
#include "shape/shape_geometry.h"
#include "tressle/image_bits.h"

#include <algorithm>
#include <cmath>

namespace {

// SizeInMm divides by the horizontal value, so zero must be replaced before the size is worked
// out.
void DefaultResolution(EngraveImageInfo& info)
{
    if (info.xPelsPerMeter < 1)
        info.xPelsPerMeter = kDefaultPelsPerMeter;
    if (info.yPelsPerMeter < 1)
        info.yPelsPerMeter = kDefaultPelsPerMeter;
}

// The picture's size in mm at the horizontal resolution.
qm::PointF SizeInMm(const EngraveImageInfo& info)
{
    // At 10000 pixels per metre this is 10 pixels per mm, and a picture 1000 pixels wide measures
    // 100 mm.
    const double perMm = info.xPelsPerMeter / 1000.0;
    return {static_cast<float>(info.widthPx / perMm), static_cast<float>(info.heightPx / perMm)};
}

} // namespace

CImageShape::CImageShape() = default;

// The default resolution is also written into the caller's record, before the copy is made.
CImageShape::CImageShape(EngraveImage& image, float x, float y)
{
    DefaultResolution(image.info);
    image_ = CopyEngraveImage(image);
    const qm::PointF at = MakeScaledPoint(x, y);
    const qm::PointF size = SizeInMm(image_.info);
    SetRectangle(at.x, at.y, size.x, size.y);
}

CImageShape::CImageShape(SharedImage image, float x, float y) : image_(std::move(image))
{
    DefaultResolution(image_.info);
    const qm::PointF at = MakeScaledPoint(x, y);
    const qm::PointF size = SizeInMm(image_.info);
    SetRectangle(at.x, at.y, size.x, size.y);
}

// The size is given here, so the resolution is neither needed nor filled in.
CImageShape::CImageShape(const SharedImage& image, float x, float y, float w, float h) : image_(image)
{
    SetRectangle(x, y, w, h);
}

// Copies share one pixel buffer. Code that changes pixels must therefore install a new buffer and
// not write into the old one, as InvertColors and NormalizeImageOrientation do.
CImageShape::CImageShape(const CImageShape& source) : CShape(source), image_(source.image_) {}

CShape* CImageShape::Clone() const { return new CImageShape(*this); }

void CImageShape::SetRectangle(float x, float y, float w, float h)
{
    // The order of the corners matters: drawing and NormalizeImageOrientation take points 0 and 2
    // as opposite corners.
    const qm::PointF corners[] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
    qm::Path path;
    path.AddLines(corners);
    path.CloseFigure();
    SetPath(path);
}

// With a null image this yields just the paths; otherwise the record is also filled with the
// picture and its bounds.
PathObject* CImageShape::GetWorkPaths(float flatness, PathObject** out, EngraveImage* image)
{
    CShape::GetWorkPaths(flatness, out, image);
    if (image == nullptr)
        return *out;
    *image = LendEngraveImage(image_);
    if (image->info.imageBytes <= 0)
        image->pixels = nullptr;
    if (image->info.paletteEntries == 0)
        image->info.palette = nullptr;
    const qm::RectF bounds = GetBoundsF();
    image->x = bounds.x;
    image->y = bounds.y;
    image->width = bounds.width;
    image->height = bounds.height;
    // The record forms a ring of one, so a walk along next comes back to it and does not end at
    // null.
    image->prev = image;
    image->next = image;
    return *out;
}

int CImageShape::HitTest(int x, int y) const
{
    const RectI b = GetBounds();
    // The whole area counts as a hit. The right and bottom edges are outside, so a shape without
    // width or height cannot be hit.
    return x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height ? 1 : 0;
}

void CImageShape::InvertColors()
{
    if (!image_.HasPixels())
        return;
    std::vector<std::uint8_t> inverted(*image_.pixels);
    if (tressle::InvertImageBits(image_.info, inverted.data()))
        image_.pixels = std::make_shared<const std::vector<std::uint8_t>>(std::move(inverted));
}

// The base mirrors the path, which leaves its corners in swapped order; the second call moves that
// mirroring into the pixels.
void CImageShape::MirrorHorz(float x)
{
    CShape::MirrorHorz(x);
    NormalizeImageOrientation();
}

void CImageShape::MirrorVert(float y)
{
    CShape::MirrorVert(y);
    NormalizeImageOrientation();
}

// Dragging a handle past the opposite side turns the rectangle over, which mirrors the picture
// too.
bool CImageShape::Stretch(const qm::RectF& rect, int handle, double dx, double dy, qm::RectF* newRect,
                          int* newHandle)
{
    const bool moved = CShape::Stretch(rect, handle, dx, dy, newRect, newHandle);
    NormalizeImageOrientation();
    return moved;
}

void CImageShape::NormalizeImageOrientation()
{
    const auto points = GetPath().Points();
    const int mode = GetImageMirrorState(points).Mode();
    if (mode == 0)
        return;
    // Both corners are copied because SetRectangle below replaces the path.
    const qm::PointF p1 = points[0];
    const qm::PointF p3 = points[2];
    if (image_.HasPixels()) {
        std::vector<std::uint8_t> flipped = FlipImageBits(image_.info, image_.Pixels(), mode);
        if (!flipped.empty())
            image_.pixels = std::make_shared<const std::vector<std::uint8_t>>(std::move(flipped));
    }
    // Rebuilds the path in unmirrored corner order in the same place: corners (30, 0) and (10, 20)
    // give x = 10, y = 0, width 20 and height 20. A second call then has nothing to flip.
    SetRectangle(std::min(p1.x, p3.x), std::min(p1.y, p3.y), std::abs(p3.x - p1.x), std::abs(p3.y - p1.y));
}

CShape* CreateShapeByType(int type)
{
    if (type == SHAPE_IMAGE)
        return new CImageShape();
    return new CShape();
}
