// Smoothing of polyline outlines, figure by figure, so that the figures of
// a part with holes or of a text stay apart.
#include "curves/smoothing.h"
#include "shape/shape.h"

#include <cstdint>
#include <vector>

namespace {

constexpr int kSplineLevels = 2; // levels up to this lay a spline through the points

SmoothResult SmoothFigure(bool closed, std::vector<qm::PointF> points, int level)
{
    if (closed && points.size() > 1 && points.back() == points.front())
        points.pop_back(); // a closed list does not repeat its start
    return level <= kSplineLevels ? SmoothPoints(closed, points, level) : SmoothPolylineByLevel(closed, points, level);
}

} // namespace

int CShape::Smooth(int level)
{
    const auto points = GetPath().Points();
    const auto types = GetPath().Types();
    if (points.size() <= 2)
        return 0;
    for (std::size_t i = 1; i < types.size(); ++i)
        if (qm::PointKind(types[i]) == qm::kPointBezier)
            return 0;

    std::vector<qm::PointF> outPoints;
    std::vector<std::uint8_t> outTypes;
    bool changed = false;
    for (const qm::FigureSpan& figure : GetPath().Figures()) {
        const auto first = static_cast<std::ptrdiff_t>(figure.first);
        const auto last = static_cast<std::ptrdiff_t>(figure.first + figure.count);
        SmoothResult result =
            SmoothFigure(figure.closed, std::vector<qm::PointF>(points.begin() + first, points.begin() + last), level);
        if (!result || result->empty()) { // kept as it was, flags and all
            outPoints.insert(outPoints.end(), points.begin() + first, points.begin() + last);
            outTypes.insert(outTypes.end(), types.begin() + first, types.begin() + last);
            continue;
        }
        changed = true;
        for (std::size_t i = 0; i < result->size(); ++i) {
            outPoints.push_back((*result)[i]);
            outTypes.push_back(i == 0 ? qm::kPointStart : qm::kPointLine);
        }
        if (figure.closed)
            outTypes.back() |= qm::kPointClose;
    }
    qm::Path smoothed;
    if (!changed || qm::Path::FromArrays(outPoints, outTypes, smoothed, GetPath().GetFillMode()) != qm::PathStatus::Ok)
        return 0;
    EditPath() = std::move(smoothed);
    return 1;
}
