// Drawing of image shapes: the bitmap over the rectangle, its array copies,
// then the rectangle as CShape draws it.
#include "imageshape/image_draw.h"
#include "imageshape/image_shape.h"
#include "services/canvas.h"
#include "services/draw_scale.h"

#include <cmath>

namespace {

struct DeviceRect {
    int x, y, width, height;
};

// From the first point to the third, truncated or rounded to integers.
DeviceRect RectOf(const qm::Path& path, bool nearest)
{
    const auto p = path.Points();
    // The cast drops the fraction, so 10.7 becomes 10, where lround gives 11.
    const auto toInt = [nearest](float v) { return static_cast<int>(nearest ? std::lround(v) : static_cast<long>(v)); };
    const int x1 = toInt(p[0].x), y1 = toInt(p[0].y), x3 = toInt(p[2].x), y3 = toInt(p[2].y);
    // The size is the difference of the converted corners, so the far edge lands exactly on the
    // converted third point. It is negative when that point lies left of or above the first.
    return {x1, y1, x3 - x1, y3 - y1};
}

} // namespace

// An unusable bitmap draws nothing; the callers still go on to draw the rectangle.
void DrawImageStretched(Canvas& canvas, const SharedImage& image, int x, int y, int width, int height)
{
    if (!IsUsableBitmap(image))
        return;
    const EngraveImageInfo& info = image.info;
    CanvasBitmap bitmap;
    bitmap.bits = image.Pixels();
    bitmap.width = info.widthPx;
    bitmap.height = info.heightPx;
    bitmap.bitsPerPixel = info.bitsPerPixel;
    bitmap.rowBytes = info.rowBytes;
    bitmap.xPelsPerMeter = info.xPelsPerMeter;
    bitmap.yPelsPerMeter = info.yPelsPerMeter;
    // Pointer and count are set together, so the canvas gets both or neither.
    bitmap.palette = info.paletteEntries > 0 ? info.palette : nullptr;
    bitmap.paletteEntries = bitmap.palette != nullptr ? info.paletteEntries : 0;
    // The source extent is one less than the pixel count: a picture 100 pixels wide passes 99.
    bitmap.sourceWidth = info.widthPx - 1;
    bitmap.sourceHeight = info.heightPx - 1;
    canvas.DrawBitmap(bitmap, x, y, width, height);
}

// Draws the copies without the original at row 0, column 0, which the caller must draw itself.
void DrawImageArrayCopies(Canvas& canvas, const SharedImage& image, int x, int y, int width, int height,
                          int columns, double columnPitch, int rows, double rowPitch)
{
    if (columns <= 1 && rows <= 1)
        return;
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < columns; ++i) {
            // Odd rows run backwards, so three columns are drawn 0, 1, 2 and then 2, 1, 0.
            const int c = r % 2 == 0 ? i : columns - 1 - i;
            if (r == 0 && c == 0)
                continue;
            // Each offset is computed from the full distance, so truncation does not add up over
            // the copies. With a pitch of 10 and a scale of 0.5, column 3 lies 60 to the right and
            // row 2 lies 40 towards smaller y.
            const int dx = static_cast<int>(c * columnPitch / g_DrawScale);
            const int dy = static_cast<int>(-r * rowPitch / g_DrawScale);
            DrawImageStretched(canvas, image, x + dx, y + dy, width, height);
        }
}

void CImageShape::Draw(Canvas& canvas, int columns, double columnPitch, int rows, double rowPitch) const
{
    if (IsShown() == 0)
        return;
    const qm::Path device = CloneScaledPath();
    // RectOf reads the third point, so a path without its corners must not reach it.
    if (device.PointCount() > 3) {
        const DeviceRect r = RectOf(device, false);
        DrawImageStretched(canvas, image_, r.x, r.y, r.width, r.height);
        DrawImageArrayCopies(canvas, image_, r.x, r.y, r.width, r.height, columns, columnPitch, rows, rowPitch);
    }
    CShape::Draw(canvas, columns, columnPitch, rows, rowPitch);
}

// Unlike Draw, this rounds the corners and draws no array copies.
void CImageShape::DrawLeadInOut(Canvas& canvas) const
{
    if (IsShown() == 0)
        return;
    const qm::Path device = CloneScaledPath();
    if (device.PointCount() > 3) {
        const DeviceRect r = RectOf(device, true);
        DrawImageStretched(canvas, image_, r.x, r.y, r.width, r.height);
    }
    CShape::DrawLeadInOut(canvas);
}

void CImageShape::DrawPath(Canvas& canvas, double factor) const
{
    if (IsShown() == 0)
        return;
    // Scales a copy of the unscaled path by factor, leaving the shape and the current drawing
    // scale out of it.
    qm::Path preview = GetPath();
    preview.Transform(qm::Matrix2D::Scaling(static_cast<float>(factor), static_cast<float>(factor)));
    if (preview.PointCount() > 3) {
        const DeviceRect r = RectOf(preview, true);
        DrawImageStretched(canvas, image_, r.x, r.y, r.width, r.height);
    }
    CShape::DrawPath(canvas, factor);
}
