/*
 * Cuts the figure under a clicked pixel in two and returns both pieces along with the remaining
 * figures. SplitPathAt flattens a copy of the path, converts it to pixels, gets the segment from
 * FindSegmentAt and the cut from CutPoint, then collects the pieces from the flat points in path
 * units. The pieces are therefore polylines, while OtherFigures copies from the unflattened path
 * and keeps its curves.
 */
#include "curves/path_split.h"

#include "curves/path_segments.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kSplitFlatness = 0.05f; // mm
// FindSegmentAt reaches half of this to either side, so a click may miss by 1.5 pixels.
constexpr float kSplitPenWidth = 3.0f;  // pixels

// The cut on a-b (view pixels): the clicked y on a steep segment, else the
// clicked x, kept within the segment.
qm::PointF CutPoint(qm::PointF a, qm::PointF b, int x, int y)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const bool steep = std::fabs(dy) > std::fabs(dx);
    // Dividing by the larger delta keeps the divisor nonzero, as a hit line has length. For (0,
    // 0)-(8, 40) clicked at (5, 20), t is 20 / 40 and the cut (4, 20).
    const double t = std::clamp(steep ? (y - double(a.y)) / dy : (x - double(a.x)) / dx, 0.0, 1.0);
    return {static_cast<float>(a.x + t * dx), static_cast<float>(a.y + t * dy)};
}

// Gathers one piece's points, dropping a repeat of the previous one, so a cut exactly on a node
// adds no zero-length segment. With fewer than two points Build gives an empty path.
class Piece {
public:
    void Add(qm::PointF p)
    {
        if (points_.empty() || !(points_.back() == p))
            points_.push_back(p);
    }
    qm::Path Build() const
    {
        qm::Path path;
        if (points_.size() >= 2)
            path.AddLines(points_);
        return path;
    }
    const std::vector<qm::PointF>& Points() const { return points_; }

private:
    std::vector<qm::PointF> points_;
};

qm::Path OtherFigures(const qm::Path& path, std::size_t skip)
{
    const auto figures = path.Figures();
    const auto pts = path.Points();
    const auto types = path.Types();
    std::vector<qm::PointF> points;
    std::vector<std::uint8_t> kinds;
    for (std::size_t k = 0; k < figures.size(); ++k) {
        if (k == skip)
            continue;
        const qm::FigureSpan& f = figures[k];
        points.insert(points.end(), pts.begin() + static_cast<std::ptrdiff_t>(f.first),
                      pts.begin() + static_cast<std::ptrdiff_t>(f.first + f.count));
        kinds.insert(kinds.end(), types.begin() + static_cast<std::ptrdiff_t>(f.first),
                     types.begin() + static_cast<std::ptrdiff_t>(f.first + f.count));
    }
    qm::Path rest(path.GetFillMode());
    qm::Path::FromArrays(points, kinds, rest, path.GetFillMode());
    return rest;
}

} // namespace

std::optional<PathSplit> SplitPathAt(const qm::Path& path, double scale, int x, int y)
{
    // Written as a negation so that NaN is refused too.
    if (!(scale > 0.0))
        return std::nullopt;
    // Figures flatten one by one, so figure k of the flat path is figure k here.
    qm::Path flat = path;
    flat.Flatten(kSplitFlatness);
    const auto mm = flat.Points();
    std::vector<qm::PointF> view(mm.size());
    const auto inv = static_cast<float>(1.0 / scale);
    for (std::size_t k = 0; k < mm.size(); ++k)
        view[k] = {mm[k].x * inv, mm[k].y * inv};
    const std::optional<SegmentHit> hit =
        FindSegmentAt(view, flat.Types(), static_cast<float>(x), static_cast<float>(y), kSplitPenWidth);
    if (!hit)
        return std::nullopt;
    const auto figures = flat.Figures();
    std::size_t figure = 0;
    while (figure + 1 < figures.size() && figures[figure + 1].first <= static_cast<std::size_t>(hit->from))
        ++figure;
    const qm::FigureSpan& f = figures[figure];
    const qm::PointF cutView = CutPoint(view[static_cast<std::size_t>(hit->from)], view[static_cast<std::size_t>(hit->index)], x, y);
    const qm::PointF cut{static_cast<float>(cutView.x * scale), static_cast<float>(cutView.y * scale)};
    const std::size_t from = static_cast<std::size_t>(hit->from), last = f.first + f.count - 1;
    Piece a, b;
    for (std::size_t k = f.first; k <= from; ++k)
        a.Add(mm[k]);
    a.Add(cut);
    b.Add(cut);
    // On the closing edge the cut comes after the last point, so just the figure's start is left
    // for the second piece.
    if (!hit->closing)
        for (std::size_t k = from + 1; k <= last; ++k)
            b.Add(mm[k]);
    // Makes the closing edge explicit. A last point that already repeats the start is not added
    // twice.
    if (f.closed)
        b.Add(mm[f.first]);
    PathSplit split{a.Build(), b.Build(), OtherFigures(path, figure)};
    // An open figure cut at an end keeps one piece: the figure as it was.
    if (!f.closed && (split.first.IsEmpty() || split.second.IsEmpty()))
        return std::nullopt;
    // A closed figure cut at its start passes with one empty piece; the other holds the whole
    // outline, now open.
    if (split.first.IsEmpty() && split.second.IsEmpty())
        return std::nullopt;
    return split;
}
