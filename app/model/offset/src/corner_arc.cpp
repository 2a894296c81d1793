#include "corner_arc_p.h"

#include <cmath>

namespace offset_detail {

namespace {

struct Vec {
    double x, y;
};

qm::PointF At(qm::PointF centre, double x, double y)
{
    return {static_cast<float>(centre.x + x), static_cast<float>(centre.y + y)};
}

// A direction from the centre with its squared length and the factor that
// takes it to the radius; the middle direction of a two-piece arc serves
// both pieces.
struct End {
    Vec v;
    double length2;
    double toRadius;
};

End EndOf(Vec v, double radius)
{
    const double length2 = v.x * v.x + v.y * v.y;
    return {v, length2, radius / std::sqrt(length2)};
}

// The control points of the piece about `centre` from direction a to
// direction b (both of about the radius' length) that turns by t, at most
// 90 degrees: from the point at the radius in its end's direction, each
// lies 4/3 tan(t / 4) radii along the tangent there. With p = r^2 and
// q = sqrt(2 p (p + a.b)) = 2 r^2 cos(t/2), the half-angle formula
// tan(t/4) = sin(t/2) / (1 + cos(t/2)) is 2 p (a x b) / (q (2 p + q)), signed
// as the turn; nothing in it cancels.
void AddControlPoints(qm::PointF centre, const End& ea, const End& eb, qm::PointF* out)
{
    const Vec a = ea.v, b = eb.v;
    const double cross = a.x * b.y - a.y * b.x, dot = a.x * b.x + a.y * b.y;
    const double p = (ea.length2 + eb.length2) / 2;
    const double q = std::sqrt(2 * p * (p + dot));
    const double k = 4.0 / 3.0 * (2 * p * cross) / (q * (2 * p + q));
    const double sa = ea.toRadius, sb = eb.toRadius;
    out[0] = At(centre, sa * (a.x - k * a.y), sa * (a.y + k * a.x));
    out[1] = At(centre, sb * (b.x + k * b.y), sb * (b.y - k * b.x));
}

} // namespace

CornerArc MakeCornerArc(qm::PointF from, qm::PointF to, qm::PointF centre, float radius, bool counterclockwise)
{
    CornerArc arc;
    // Differences of floats: the products below neither overflow nor underflow.
    const Vec a{static_cast<double>(from.x) - centre.x, static_cast<double>(from.y) - centre.y};
    const Vec b{static_cast<double>(to.x) - centre.x, static_cast<double>(to.y) - centre.y};
    // A cross product of zero, of the wrong sign or not finite gives no arc.
    const double cross = a.x * b.y - a.y * b.x;
    if (!(counterclockwise ? cross > 0 : cross < 0))
        return arc;
    arc.points[0] = from;
    if (!(a.x * b.x + a.y * b.y < 0)) {
        AddControlPoints(centre, EndOf(a, radius), EndOf(b, radius), arc.points + 1);
        arc.points[3] = to;
        arc.count = 4;
        return arc;
    }
    // Over 90 degrees: two pieces that meet where the bisector, square to
    // the chord from a to b, crosses the circle.
    const double cx = b.x - a.x, cy = b.y - a.y;
    const double toCircle = radius / std::sqrt(cx * cx + cy * cy);
    const Vec m = counterclockwise ? Vec{cy * toCircle, -cx * toCircle} : Vec{-cy * toCircle, cx * toCircle};
    const End middle = EndOf(m, radius);
    AddControlPoints(centre, EndOf(a, radius), middle, arc.points + 1);
    arc.points[3] = At(centre, m.x, m.y);
    AddControlPoints(centre, middle, EndOf(b, radius), arc.points + 4);
    arc.points[6] = to;
    arc.count = 7;
    return arc;
}

} // namespace offset_detail
