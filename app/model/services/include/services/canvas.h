// The surface drawing objects draw on, in device units. The view implements
// it over its painter; tests record the calls.
#pragma once

#include "path2d/geometry.h"
#include "path2d/path.h"
#include "platform/win_types.h"

#include <cstdint>

// A colour with alpha, 0xAARRGGBB.
using ArgbColor = std::uint32_t;

constexpr ArgbColor OpaqueArgb(qm::COLORREF c)
{
    return 0xFF000000u | (static_cast<ArgbColor>(qm::GetRValue(c)) << 16) |
           (static_cast<ArgbColor>(qm::GetGValue(c)) << 8) | qm::GetBValue(c);
}

struct CanvasPen {
    ArgbColor color = 0xFF000000u;
    float width = 1.0f;

    friend bool operator==(const CanvasPen&, const CanvasPen&) = default;
};

// A bitmap of bottom-up rows of 1 or 8 bits a pixel, each pixel an index into
// `palette` (entries of blue, green, red, 0). The part drawn is sourceWidth x
// sourceHeight pixels from the origin.
struct CanvasBitmap {
    const std::uint8_t* bits = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bitsPerPixel = 0;
    std::int32_t rowBytes = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    const std::uint8_t* palette = nullptr;
    std::int32_t paletteEntries = 0;
    std::int32_t sourceWidth = 0;
    std::int32_t sourceHeight = 0;
};

class Canvas {
public:
    virtual ~Canvas() = default;
    // The outline of every figure; closed figures include their closing edge.
    virtual void DrawPath(const qm::Path& path, const CanvasPen& pen) = 0;
    virtual void DrawLine(qm::PointF from, qm::PointF to, const CanvasPen& pen) = 0;
    // An outlined rectangle, filled first when `fill` is not 0.
    virtual void DrawRectangle(const qm::RectF& rect, const CanvasPen& pen, ArgbColor fill = 0) = 0;
    // The bitmap stretched into the device rectangle, pixel colours as they
    // are (no smoothing). A canvas that shows no bitmaps draws nothing.
    virtual void DrawBitmap(const CanvasBitmap& /*bitmap*/, int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
};
