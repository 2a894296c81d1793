// Lead-in and lead-out pieces. Angles are taken with y pointing up; the
// drawing's y points down, so dir(phi) is (cos phi, -sin phi) in drawing
// coordinates. Path arcs take screen angles (clockwise, y down).
#include "shape/shape.h"
#include "work_path_plan_p.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

qm::PointF Along(qm::PointF from, double length, double angleDeg)
{
    const double phi = angleDeg * kDegToRad;
    return {static_cast<float>(from.x + length * std::cos(phi)), static_cast<float>(from.y - length * std::sin(phi))};
}

std::vector<qm::PointF> QuarterArc(qm::PointF centre, double radius, double startDeg, double sweepDeg, float flatness)
{
    // A scratch path builds the arc and flattens it to points. If it refuses the arc the list is
    // empty, which the callers check before they touch an end point.
    qm::Path scratch;
    const auto r = static_cast<float>(radius);
    if (scratch.AddArc(centre.x - r, centre.y - r, 2.0f * r, 2.0f * r, static_cast<float>(startDeg),
                       static_cast<float>(sweepDeg)) != qm::PathStatus::Ok)
        return {};
    scratch.Flatten(flatness);
    return {scratch.Points().begin(), scratch.Points().end()};
}

} // namespace

double UpAngle(qm::PointF from, qm::PointF to)
{
    // Subtracted the other way round, since y grows downwards in the drawing.
    const double up = static_cast<double>(from.y) - to.y;
    // Two equal points also end here and give -90.
    if (to.x == from.x)
        return up > 0.0 ? 90.0 : -90.0;
    return std::atan2(up, static_cast<double>(to.x) - from.x) / kDegToRad;
}

std::vector<qm::PointF> LeadInPoints(const CShape& shape, qm::PointF start, double a, float flatness)
{
    const ShapeLead& lead = shape.Lead();
    const bool right = lead.StartDirType != 0;
    std::vector<qm::PointF> points;
    if (lead.InType == 1) {
        // The arc meets the cut along its tangent. With a = 0 and the right side, the centre lies
        // straight below the start; the arc runs from screen angle 180 by 90 to 270, the top of
        // the circle, which is the start.
        const qm::PointF centre = Along(start, lead.InLineLength, right ? a - 90.0 : a + 90.0);
        points = QuarterArc(centre, lead.InLineLength, 180.0 - a, right ? 90.0 : -90.0, flatness);
    } else {
        // The line begins behind the start, and InAngle tilts it to the same side as the arc's
        // centre. At 0 it runs straight into the cut.
        points = {Along(start, lead.InLineLength, a + 180.0 + (right ? lead.InAngle : -lead.InAngle)), start};
    }
    if (!points.empty())
        points.back() = start; // the lead ends exactly where the cut begins
    return points;
}

std::vector<qm::PointF> LeadOutPoints(const CShape& shape, qm::PointF end, double a2, float flatness)
{
    const ShapeLead& lead = shape.Lead();
    const bool right = lead.StartDirType != 0;
    std::vector<qm::PointF> points;
    if (lead.OutType == 1) {
        const qm::PointF centre = Along(end, lead.OutLineLength, right ? a2 - 90.0 : a2 + 90.0);
        // The start angle points from the centre back to the end of the cut: for a2 = 0 on the
        // right side, 270, the top of the circle. The sweep then leads away from it.
        points = QuarterArc(centre, lead.OutLineLength, right ? 360.0 - a2 - 90.0 : 360.0 - a2 + 90.0,
                            right ? 90.0 : -90.0, flatness);
    } else {
        points = {end, Along(end, lead.OutLineLength, right ? a2 - lead.OutAngle : a2 + lead.OutAngle)};
    }
    // The arc's first point carries rounding; pinned to the end, it needs no tiny joining segment.
    if (!points.empty())
        points.front() = end;
    return points;
}
