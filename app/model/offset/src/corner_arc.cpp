#include "corner_arc_p.h"

#include <algorithm>
#include <cmath>

namespace offset_detail {

namespace {

struct Unit {
    double x, y;
};

// u turned by the angle with cosine c and sine s.
Unit Turned(Unit u, double c, double s) { return {c * u.x - s * u.y, s * u.x + c * u.y}; }

class Circle {
public:
    Circle(qm::PointF centre, double radius, double turn) : cx_(centre.x), cy_(centre.y), r_(radius), turn_(turn) {}

    // The point in direction u, moved by k radii along the tangent the
    // arc's way there.
    qm::PointF At(Unit u, double k) const
    {
        const double tx = -turn_ * u.y, ty = turn_ * u.x;
        return {static_cast<float>(cx_ + r_ * (u.x + k * tx)), static_cast<float>(cy_ + r_ * (u.y + k * ty))};
    }

private:
    double cx_, cy_, r_;
    double turn_; // +1 counterclockwise, -1 clockwise
};

// 4/3 tan(t / 4) for a turn t of at most 90 degrees with cosine c and sine s,
// by the half-angle formulas.
double ControlLength(double c, double s)
{
    const double halfCos = std::sqrt((1 + c) / 2);
    const double halfSin = s / (2 * halfCos);
    return 4.0 / 3.0 * halfSin / (1 + halfCos);
}

} // namespace

CornerArc MakeCornerArc(qm::PointF from, qm::PointF to, qm::PointF centre, float radius, bool counterclockwise)
{
    CornerArc arc;
    const double ax = static_cast<double>(from.x) - centre.x, ay = static_cast<double>(from.y) - centre.y;
    const double bx = static_cast<double>(to.x) - centre.x, by = static_cast<double>(to.y) - centre.y;
    // Float differences are exact in doubles and their squares cannot
    // overflow. A cross product of zero, of the wrong sign or not finite
    // gives no arc.
    const double cross = ax * by - ay * bx;
    if (!(counterclockwise ? cross > 0 : cross < 0))
        return arc;
    const double la = std::sqrt(ax * ax + ay * ay), lb = std::sqrt(bx * bx + by * by);
    const Unit u{ax / la, ay / la}, w{bx / lb, by / lb};
    const double c = u.x * w.x + u.y * w.y, s = std::fabs(u.x * w.y - u.y * w.x);
    const double turn = counterclockwise ? 1.0 : -1.0;
    const Circle circle(centre, radius, turn);
    arc.points[0] = from;
    if (!(c < 0)) {
        const double k = ControlLength(std::min(c, 1.0), s);
        arc.points[1] = circle.At(u, k);
        arc.points[2] = circle.At(w, -k);
        arc.points[3] = to;
        arc.count = 4;
        return arc;
    }
    // Over 90 degrees: halves of the turn, their sine first (no cancellation
    // there), the cosine from sin t = 2 sin(t/2) cos(t/2).
    const double halfSin = std::sqrt(std::min(1.0, (1 - c) / 2));
    const double halfCos = s / (2 * halfSin);
    const Unit m = Turned(u, halfCos, turn * halfSin);
    const double k = ControlLength(halfCos, halfSin);
    arc.points[1] = circle.At(u, k);
    arc.points[2] = circle.At(m, -k);
    arc.points[3] = circle.At(m, 0);
    arc.points[4] = circle.At(m, k);
    arc.points[5] = circle.At(w, -k);
    arc.points[6] = to;
    arc.count = 7;
    return arc;
}

} // namespace offset_detail
