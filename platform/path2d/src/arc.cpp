#include "arc_p.h"

#include "degrees_p.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qm::detail {

namespace {

// Parameter angle of the ellipse point whose ray from the centre has the
// angle `ray` (degrees), kept in the same turn as `ray`; exact on multiples of 90.
double ParameterAngle(double a, double b, double ray)
{
    if (std::fmod(ray, 90.0) == 0.0)
        return ray;
    auto [c, s] = CosSinDegrees(ray);
    double param = std::atan2(a * s, b * c) * (180.0 / std::numbers::pi);
    return param + 360.0 * std::round((ray - param) / 360.0);
}

struct Ellipse {
    double cx, cy, a, b;

    PointF At(double deg) const
    {
        auto [c, s] = CosSinDegrees(deg);
        return {static_cast<float>(cx + a * c), static_cast<float>(cy + b * s)};
    }
};

void AppendPiece(const Ellipse& e, double from, double to, std::vector<PointF>& out)
{
    double k = 4.0 / 3.0 * std::tan((to - from) * (std::numbers::pi / 180.0) / 4.0);
    auto [c0, s0] = CosSinDegrees(from);
    auto [c1, s1] = CosSinDegrees(to);
    double x0 = e.cx + e.a * c0, y0 = e.cy + e.b * s0;
    double x1 = e.cx + e.a * c1, y1 = e.cy + e.b * s1;
    out.push_back({static_cast<float>(x0 - k * e.a * s0), static_cast<float>(y0 + k * e.b * c0)});
    out.push_back({static_cast<float>(x1 + k * e.a * s1), static_cast<float>(y1 - k * e.b * c1)});
    out.push_back(e.At(to));
}

} // namespace

void AppendArcPoints(double x, double y, double w, double h, double startDeg, double sweepDeg,
                     std::vector<PointF>& out)
{
    Ellipse e{x + w / 2.0, y + h / 2.0, w / 2.0, h / 2.0};
    double sweep = std::clamp(sweepDeg, -360.0, 360.0);
    double from = ParameterAngle(e.a, e.b, startDeg);
    double to = std::fabs(sweep) == 360.0 ? from + sweep : ParameterAngle(e.a, e.b, startDeg + sweep);
    out.push_back(e.At(from));
    if (sweep == 0.0)
        return;
    int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(to - from) / 90.0)));
    double step = (to - from) / pieces;
    double at = from;
    for (int i = 1; i <= pieces; ++i) {
        double next = i == pieces ? to : from + i * step;
        AppendPiece(e, at, next, out);
        at = next;
    }
}

} // namespace qm::detail
