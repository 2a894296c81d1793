/*
 * Scales the bounds to the pane less 10 pixels each way, centres them, then works back to the
 * pixel where model (0, 0) lands.
 */
#include "preview/preview_fit.h"

#include <algorithm>
#include <cmath>

namespace qm {

PreviewFit FitPreview(int paneWidth, int paneHeight, const RectF& bounds)
{
    PreviewFit fit;
    if (paneWidth < 10 || paneHeight < 10)
        return fit;
    const double width = paneWidth - 10.0;
    const double height = paneHeight - 10.0;
    const double bw = bounds.width;
    const double bh = bounds.height;
    // NaN fails every comparison, so the sign tests alone would let it through.
    if (!std::isfinite(bw) || !std::isfinite(bh) || !std::isfinite(bounds.x) || !std::isfinite(bounds.y) || bw < 0 ||
        bh < 0)
        return fit;
    double scale = 1.0;
    if (bw > 0 && bh > 0)
        scale = std::min(width / bw, height / bh);
    else if (bw > 0)
        scale = width / bw;
    else if (bh > 0)
        scale = height / bh;
    const double shownWidth = bw * scale;
    const double shownHeight = bh * scale;
    const double x0 = std::trunc((paneWidth - shownWidth) * 0.5);
    // For a pane 200 high and a drawing shown 14.5 high, 92.75 becomes 92.
    const double y0 = std::trunc((paneHeight - shownHeight) * 0.5);
    const double ox = x0 - bounds.x * scale;
    const double oy = y0 - bounds.y * scale;
    // Tested before the casts, since converting a double outside int's range is undefined.
    if (!std::isfinite(ox) || !std::isfinite(oy) || std::abs(ox) > 1e9 || std::abs(oy) > 1e9)
        return fit;
    fit.draw = true;
    fit.scale = scale;
    fit.originX = static_cast<int>(ox);
    fit.originY = static_cast<int>(oy);
    return fit;
}

} // namespace qm
