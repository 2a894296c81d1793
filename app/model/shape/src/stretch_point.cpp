// The point mapping of a stretch by one of the nine handles.
#include "shape/shape_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

struct Edges {
    double left, top, right, bottom;
};

// A corner handle answers yes to one horizontal and one vertical question, an edge handle to just
// one.
bool MovesLeft(int h) { return h == HANDLE_TOP_LEFT || h == HANDLE_BOTTOM_LEFT || h == HANDLE_LEFT; }
bool MovesRight(int h) { return h == HANDLE_TOP_RIGHT || h == HANDLE_BOTTOM_RIGHT || h == HANDLE_RIGHT; }
bool MovesTop(int h) { return h == HANDLE_TOP_LEFT || h == HANDLE_TOP_RIGHT || h == HANDLE_TOP; }
bool MovesBottom(int h) { return h == HANDLE_BOTTOM_LEFT || h == HANDLE_BOTTOM_RIGHT || h == HANDLE_BOTTOM; }
bool IsCorner(int h) { return h == HANDLE_TOP_LEFT || h == HANDLE_TOP_RIGHT || h == HANDLE_BOTTOM_RIGHT || h == HANDLE_BOTTOM_LEFT; }

// Corners keep the rectangle's proportions: the edge of the axis that moved
// less (relative to its size) follows the other axis.
void KeepProportions(int h, const Edges& old, double w, double hgt, Edges& e)
{
    // The new sizes are signed: negative once the dragged edge has crossed the fixed one.
    const double nw = MovesLeft(h) ? old.right - e.left : e.right - old.left;
    const double nh = MovesTop(h) ? old.bottom - e.top : e.bottom - old.top;
    // Compares the two scale factors without dividing; the axis with the larger one takes the
    // other's. A 10 by 5 box dragged at the bottom right by (10, 1) has nw 20 and nh 6; 60 <= 100,
    // so the right edge goes to 6 * 10 / 5 = 12.
    if (w * std::fabs(nh) <= hgt * std::fabs(nw)) {
        if (MovesLeft(h))
            e.left = old.right - nh * w / hgt;
        else
            e.right = old.left + nh * w / hgt;
    } else {
        if (MovesTop(h))
            e.top = old.bottom - nw * hgt / w;
        else
            e.bottom = old.top + nw * hgt / w;
    }
}

// One axis of step 5: the fixed edge a, the moved edge m with old value m0.
bool MapAxis(double p, double lowOld, double highOld, double lowNew, double highNew, float* out)
{
    // Exact comparison works because the new edges start as copies of the old ones. With a 10 wide
    // box and its right edge at 20, a is 0, and the point 5 goes to 5 * 20 / 10 = 10.
    const bool lowKept = lowNew == lowOld;
    const double a = lowKept ? lowOld : highOld;
    const double m = lowKept ? highNew : lowNew;
    const double m0 = lowKept ? highOld : lowOld;
    // Leaves *out untouched for an axis that did not move; the second test also keeps the division
    // below from a zero length.
    if (m == m0 || m0 == a)
        return false;
    *out = static_cast<float>(a + (p - a) * (m - a) / (m0 - a));
    return true;
}

} // namespace

int StretchPointByHandle(const qm::RectF& r, int handle, double dx, double dy, qm::PointF p, qm::PointF* mapped,
                         qm::RectF* newRect, int* newHandle)
{
    if (handle == HANDLE_MOVE) {
        *mapped = {static_cast<float>(p.x + dx), static_cast<float>(p.y + dy)};
        *newRect = {static_cast<float>(r.x + dx), static_cast<float>(r.y + dy), r.width, r.height};
        *newHandle = handle;
        return 1;
    }
    // An unknown handle writes none of the outputs, so the caller's own values remain.
    if (handle < HANDLE_TOP_LEFT || handle > HANDLE_LEFT)
        return 0;

    const double w = r.width, h = r.height;
    const Edges old{r.x, r.y, static_cast<double>(r.x) + w, static_cast<double>(r.y) + h};
    Edges e = old;
    // An axis of zero size cannot be scaled: its edges stay.
    const bool scaleX = w != 0.0, scaleY = h != 0.0;
    if (scaleX && MovesLeft(handle))
        e.left += dx;
    if (scaleX && MovesRight(handle))
        e.right += dx;
    if (scaleY && MovesTop(handle))
        e.top += dy;
    if (scaleY && MovesBottom(handle))
        e.bottom += dy;
    // KeepProportions divides by both sizes, so neither may be zero.
    if (IsCorner(handle) && scaleX && scaleY)
        KeepProportions(handle, old, w, h, e);

    *newRect = {static_cast<float>(std::min(e.left, e.right)), static_cast<float>(std::min(e.top, e.bottom)),
                static_cast<float>(std::fabs(e.right - e.left)), static_cast<float>(std::fabs(e.bottom - e.top))};
    *newHandle = handle;
    // Past the fixed edge the drag goes on with the opposite handle, four numbers away: 4 becomes
    // 8, and 1 becomes 5.
    if (e.left > e.right || e.top > e.bottom)
        *newHandle = handle < 5 ? handle + 4 : handle - 4;

    *mapped = p;
    // Both calls are made before the result is formed; joined by || directly, a moved x would
    // leave y unmapped.
    const bool movedX = MapAxis(p.x, old.left, old.right, e.left, e.right, &mapped->x);
    const bool movedY = MapAxis(p.y, old.top, old.bottom, e.top, e.bottom, &mapped->y);
    return movedX || movedY ? 1 : 0;
}
