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

class Canvas {
public:
    virtual ~Canvas() = default;
    // The outline of every figure; closed figures include their closing edge.
    virtual void DrawPath(const qm::Path& path, const CanvasPen& pen) = 0;
    virtual void DrawLine(qm::PointF from, qm::PointF to, const CanvasPen& pen) = 0;
    // An outlined rectangle, filled first when `fill` is not 0.
    virtual void DrawRectangle(const qm::RectF& rect, const CanvasPen& pen, ArgbColor fill = 0) = 0;
};
