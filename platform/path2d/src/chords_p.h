// Walks the chords of a path flattened on the fly, without allocating.
#pragma once

#include "cubic_p.h"
#include "path2d/path.h"

#include <algorithm>
#include <span>

namespace qm::detail {

struct Chord {
    PointF a;
    PointF b;
    bool first = false;    // starts at its figure's first point
    bool last = false;     // the figure's last chord (the closing edge when there is one)
    bool closed = false;   // its figure is closed
    bool afterGap = false; // chords right before it were left out by `keep`
};

struct Box {
    float minX, minY, maxX, maxY;
};

inline Box HullBox(PointF p0, PointF p1, PointF p2, PointF p3)
{
    return {std::min({p0.x, p1.x, p2.x, p3.x}), std::min({p0.y, p1.y, p2.y, p3.y}),
            std::max({p0.x, p1.x, p2.x, p3.x}), std::max({p0.y, p1.y, p2.y, p3.y})};
}

// visit(chord) returns true to stop the walk; keep(p) says whether the cubic
// with the control points p[0..3] can matter at all. closeAll treats every
// figure as closed. Returns true when a visit stopped the walk.
template <class Keep, class Visit>
bool VisitChords(std::span<const PointF> pts, std::span<const std::uint8_t> types, double flatness, bool closeAll,
                 Keep&& keep, Visit&& visit)
{
    const std::size_t count = pts.size();
    std::size_t s = 0;
    while (s < count) {
        std::size_t e = s + 1;
        while (e < count && PointKind(types[e]) != kPointStart)
            ++e;
        const bool closed = closeAll || ClosesFigure(types[e - 1]);
        const bool closingEdge = closed && e - s >= 2 && !(pts[e - 1] == pts[s]);
        bool gap = false;
        for (std::size_t i = s + 1; i < e;) {
            if (PointKind(types[i]) == kPointBezier && i + 2 < e) {
                PointF p0 = pts[i - 1], p1 = pts[i], p2 = pts[i + 1], p3 = pts[i + 2];
                const bool first = i == s + 1, last = !closingEdge && i + 3 == e;
                i += 3;
                if (!keep(pts.data() + (i - 4))) {
                    gap = true;
                    continue;
                }
                const int n = CubicPieces(p0, p1, p2, p3, flatness);
                int j = 0;
                PointF prev = p0;
                bool stop = false;
                EmitCubicPoints(p0, p1, p2, p3, n, [&](PointF q) {
                    ++j;
                    if (!stop)
                        stop = visit(Chord{prev, q, first && j == 1, last && j == n, closed, gap && j == 1});
                    prev = q;
                });
                if (stop)
                    return true;
            } else {
                const bool first = i == s + 1, last = !closingEdge && i + 1 == e;
                if (visit(Chord{pts[i - 1], pts[i], first, last, closed, gap}))
                    return true;
                ++i;
            }
            gap = false;
        }
        if (closingEdge && visit(Chord{pts[e - 1], pts[s], false, true, true, gap}))
            return true;
        s = e;
    }
    return false;
}

} // namespace qm::detail
