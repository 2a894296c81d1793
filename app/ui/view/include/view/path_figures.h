// A path's figures as polylines: curves flattened first, each figure handed
// over with whether it closes.
#pragma once

#include "path2d/path.h"

#include <algorithm>
#include <span>

// Cuts the points into runs in one pass over their types. The callback must not keep its span,
// which may point into a local flattened copy.
template <typename Figure>
void ForEachFlatFigure(const qm::Path& path, float flatness, Figure&& figure)
{
    const auto kinds = path.Types();
    const bool curved = std::any_of(kinds.begin(), kinds.end(),
                                    [](std::uint8_t t) { return qm::PointKind(t) == qm::kPointBezier; });
    qm::Path flat;
    if (curved) {
        flat = path;
        flat.Flatten(flatness);
    }
    const qm::Path& lines = curved ? flat : path;
    const std::span<const qm::PointF> points = lines.Points();
    const auto types = lines.Types();
    std::size_t start = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // With start, line, start, the third point hands over points 0 and 1 as open. The i >
        // start test avoids an empty figure at index 0 or right after a closed one.
        if (qm::PointKind(types[i]) == qm::kPointStart && i > start) {
            figure(points.subspan(start, i - start), false);
            start = i;
        }
        if (qm::ClosesFigure(types[i])) {
            figure(points.subspan(start, i + 1 - start), true);
            start = i + 1;
        }
    }
    // Hands over a last figure left open; nothing remains after a closing point or for an empty
    // path.
    if (start < points.size())
        figure(points.subspan(start), false);
}
