/*
 * Turns polyline bulges into circles and builds path objects for arcs and full circles. BulgeToArc
 * derives a third point on the curve and passes it to CircleThroughPoints, which solves for the
 * centre and uses DirectionAngle to order the ends. A failed solution comes back with valid still
 * false, so that is tested before the other fields are used. Angles stay in radians until an
 * object's segment is filled in degrees.
 */
#include "dxf_geometry.h"

#include <cmath>
#include <numbers>

namespace fennick {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDegrees = 180.0 / std::numbers::pi;
constexpr double kMaxRadius = 1e50;

} // namespace

double DirectionAngle(double cx, double cy, double x, double y)
{
    const double dx = x - cx;
    const double dy = y - cy;
    if (dx == 0.0)
        return dy < 0.0 ? 1.5 * kPi : (dy > 0.0 ? 0.5 * kPi : 0.0);
    if (dy == 0.0)
        return dx < 0.0 ? kPi : 0.0;
    double a = std::atan2(dy, dx);
    if (a < 0.0)
        a += kTwoPi;
    // Adding a full turn to a tiny negative angle such as -1e-20 rounds to 2pi itself, which
    // becomes 0 to keep the range half-open.
    return a >= kTwoPi ? 0.0 : a;
}

CircleArc CircleThroughPoints(DxfPoint p1, DxfPoint p2, DxfPoint p3)
{
    // Perpendicular bisectors of p1p2 and p2p3, relative to p2 for precision.
    const double ax = p1.x - p2.x, ay = p1.y - p2.y;
    const double bx = p3.x - p2.x, by = p3.y - p2.y;
    const double det = 2.0 * (ax * by - ay * bx);
    CircleArc arc;
    if (det == 0.0 || !std::isfinite(det))
        return arc;
    const double a2 = ax * ax + ay * ay;
    const double b2 = bx * bx + by * by;
    const double ux = (by * a2 - ay * b2) / det;
    const double uy = (ax * b2 - bx * a2) / det;
    const double radius = std::hypot(ux - ax, uy - ay);
    if (!std::isfinite(radius) || radius > kMaxRadius)
        return arc;
    arc.valid = true;
    arc.cx = p2.x + ux;
    arc.cy = p2.y + uy;
    arc.radius = radius;
    const double a1 = DirectionAngle(arc.cx, arc.cy, p1.x, p1.y);
    const double am = DirectionAngle(arc.cx, arc.cy, p2.x, p2.y);
    const double a3 = DirectionAngle(arc.cx, arc.cy, p3.x, p3.y);
    double d2 = am - a1;
    double d3 = a3 - a1;
    if (d2 < 0.0)
        d2 += kTwoPi;
    if (d3 < 0.0)
        d3 += kTwoPi;
    // d2 and d3 are the counter-clockwise turns from p1 to p2 and to p3. If p3 is met first, the
    // arc through p2 must run from p3 to p1. The start may go negative to stay below the end: p1
    // at 270 degrees, p2 at 0 and p3 at 90 give -90 to 90.
    if (d3 <= d2) {
        arc.startAngle = a3 > a1 ? a3 - kTwoPi : a3;
        arc.endAngle = a1;
    } else {
        arc.startAngle = a3 < a1 ? a1 - kTwoPi : a1;
        arc.endAngle = a3;
    }
    return arc;
}

CircleArc BulgeToArc(DxfPoint end, DxfPoint start, double bulge)
{
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    const double chord = std::hypot(dx, dy);
    const double h = chord * bulge * 0.5;
    // The middle point lies off the chord's middle by the sagitta, to the
    // right of the chord for a positive bulge.
    const double sagitta = h;
    // From (0,0) to (2,0) with bulge 1 the sagitta is 1 and this point is (1,-1), giving centre
    // (1,0) and radius 1.
    const double mx = start.x + dx * 0.5 + (chord > 0.0 ? dy / chord * sagitta : 0.0);
    const double my = start.y + dy * 0.5 - (chord > 0.0 ? dx / chord * sagitta : 0.0);
    return CircleThroughPoints(start, {mx, my}, end);
}

double ReduceAngle(double angle)
{
    // Strictly greater, so 2pi itself survives and a counter-clockwise arc from 0 to 2pi keeps its
    // full sweep.
    if (angle > kTwoPi) {
        angle = std::fmod(angle, kTwoPi);
        return angle == 0.0 ? kTwoPi : angle;
    }
    if (angle < 0.0) {
        angle = std::fmod(angle, kTwoPi);
        return angle < 0.0 ? angle + kTwoPi : 0.0;
    }
    return angle;
}

OwnedObject MakeArcObject(double cx, double cy, double radius, double start, double end, bool clockwise)
{
    if (start == end || !std::isfinite(start) || !std::isfinite(end))
        return nullptr;
    start = ReduceAngle(start);
    end = ReduceAngle(end);
    // The sign carries the direction: counter-clockwise from 350 to 10 degrees gives 20, clockwise
    // from 10 to 350 gives -20.
    double sweep = 0.0;
    if (clockwise)
        sweep = start > end ? end - start : end - start - kTwoPi;
    else
        sweep = end > start ? end - start : end + kTwoPi - start;
    OwnedObject object = NewObject(PATH_ARC);
    PathSegment* segment = AddSegment(*object, cx - radius, cy - radius, cx + radius, cy + radius);
    segment->startAngle = start * kDegrees;
    segment->sweep = sweep * kDegrees;
    return object;
}

OwnedObject MakeCircleObject(double cx, double cy, double radius)
{
    OwnedObject object = NewObject(PATH_ELLIPSE);
    PathSegment* segment = AddSegment(*object, cx - radius, cy - radius, cx + radius, cy + radius);
    segment->startAngle = 0.0;
    segment->sweep = -360.0;
    return object;
}

} // namespace fennick
