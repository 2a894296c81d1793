// Where the leads, the overlap and the gap go. The lead-in belongs to the
// first figure; the overlap, the gap and the lead-out to the last, so that
// no cut runs from one figure across the part to another.
#include "shape/shape.h"
#include "shape/work_paths.h"
#include "work_path_plan_p.h"

#include <cmath>

namespace {

constexpr float kNearTolerance = 0.1f; // per axis

bool FarFrom(qm::PointF p, qm::PointF q) { return std::fabs(p.x - q.x) > kNearTolerance || std::fabs(p.y - q.y) > kNearTolerance; }

double Distance(qm::PointF p, qm::PointF q) { return std::hypot(static_cast<double>(q.x) - p.x, static_cast<double>(q.y) - p.y); }

// The point at distance d from p towards q; q itself when d is the whole length.
qm::PointF TowardsBy(qm::PointF p, qm::PointF q, double d, double length)
{
    if (d >= length)
        return q;
    const double t = d / length;
    return {static_cast<float>(p.x + (q.x - p.x) * t), static_cast<float>(p.y + (q.y - p.y) * t)};
}

std::vector<FlatFigure> FlattenedFigures(const qm::Path& source, float flatness)
{
    qm::Path flat = source;
    flat.Flatten(flatness);
    const auto points = flat.Points();
    std::vector<FlatFigure> figures;
    for (const qm::FigureSpan& span : flat.Figures()) {
        FlatFigure figure;
        figure.points.assign(points.begin() + static_cast<std::ptrdiff_t>(span.first),
                             points.begin() + static_cast<std::ptrdiff_t>(span.first + span.count));
        figure.closed = span.closed;
        figures.push_back(std::move(figure));
    }
    return figures;
}

// The first point of the figure far from its start; (0, 0) when none is.
qm::PointF DirectionPoint(const FlatFigure& figure)
{
    for (std::size_t i = 1; i < figure.points.size(); ++i)
        if (FarFrom(figure.points[i], figure.points[0]))
            return figure.points[i];
    return {0.0f, 0.0f};
}

// The end anchor of an uncut-to-the-end figure and the point before it.
void EndScan(const FlatFigure& figure, qm::PointF* end, qm::PointF* before)
{
    const qm::PointF start = figure.points.front();
    *end = figure.points.back();
    *before = start;
    if (figure.closed && FarFrom(*end, start)) {
        *before = *end; // the closing edge runs from the last point back to the start
        *end = start;
        return;
    }
    for (std::size_t k = figure.points.size(); k-- > 0;) {
        if (FarFrom(figure.points[k], *end)) {
            *before = figure.points[k];
            break;
        }
    }
    if (figure.closed)
        *end = start; // the closing segment ends the cut on the start
}

// The last point of `points` before its end that differs from the end.
qm::PointF PointBeforeEnd(const std::vector<qm::PointF>& points)
{
    for (std::size_t k = points.size() - 1; k-- > 0;)
        if (!(points[k] == points.back()))
            return points[k];
    return points.back();
}

// The start of a closed figure cut again, `length` along its outline.
std::vector<qm::PointF> OverlapPiece(const FlatFigure& figure, double length)
{
    const auto& p = figure.points;
    std::vector<qm::PointF> piece{p.front()};
    double left = length;
    for (std::size_t i = 1; i < p.size(); ++i) {
        const double seg = Distance(p[i - 1], p[i]);
        if (seg >= left) {
            piece.push_back(TowardsBy(p[i - 1], p[i], left, seg));
            return piece;
        }
        piece.push_back(p[i]);
        left -= seg;
    }
    return p; // longer than the outline: all of it is cut again
}

// Cuts `length` off the end of a closed figure, walking back over its
// closing edge and no further than its start. False when the gap is not
// shorter than the outline.
bool CutGap(FlatFigure& figure, double length)
{
    std::vector<qm::PointF> loop = figure.points;
    if (!(loop.back() == loop.front()))
        loop.push_back(loop.front());
    double outline = 0.0;
    for (std::size_t i = 1; i < loop.size(); ++i)
        outline += Distance(loop[i - 1], loop[i]);
    if (length >= outline)
        return false;
    double left = length;
    for (std::size_t i = loop.size() - 1; i-- > 0;) {
        const double seg = Distance(loop[i + 1], loop[i]);
        if (seg >= left) {
            const qm::PointF gapStart = TowardsBy(loop[i + 1], loop[i], left, seg);
            loop.resize(i + 1);
            loop.push_back(gapStart);
            figure.points = std::move(loop);
            figure.closed = false;
            return true;
        }
        left -= seg;
    }
    return false;
}

} // namespace

float ClampWorkPathFlatness(float flatness)
{
    return flatness >= kMinWorkPathFlatness ? flatness : kMinWorkPathFlatness; // NaN too
}

WorkPathPlan PlanWorkPaths(const CShape& shape, float flatness)
{
    flatness = ClampWorkPathFlatness(flatness);
    WorkPathPlan plan;
    plan.figures = FlattenedFigures(shape.GetPath(), flatness);
    const ShapeLead& lead = shape.Lead();
    if (lead.Valid == 0 || plan.figures.empty())
        return plan;
    plan.leads = true;

    const FlatFigure& first = plan.figures.front();
    const qm::PointF start = first.points.front();
    plan.leadIn = LeadInPoints(shape, start, UpAngle(start, DirectionPoint(first)), flatness);

    FlatFigure& last = plan.figures.back();
    const double closeLength = std::fabs(lead.CloseLength);
    const bool overlap = last.closed && closeLength > 0.0 && lead.CloseType == 0.0;
    const bool gap = last.closed && closeLength > 0.0 && lead.CloseType == 1.0;

    qm::PointF end, before;
    if (overlap) {
        plan.overlap = OverlapPiece(last, closeLength);
        end = plan.overlap.back();
        before = PointBeforeEnd(plan.overlap);
    } else if (gap) {
        if (!CutGap(last, closeLength)) {
            plan.figures.clear();
            plan.leadIn.clear();
            plan.gapTooLong = true;
            return plan;
        }
        end = last.points.back();
        before = PointBeforeEnd(last.points);
    } else {
        EndScan(last, &end, &before);
    }
    plan.leadOut = LeadOutPoints(shape, end, UpAngle(before, end), flatness);
    return plan;
}
