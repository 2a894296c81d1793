// Plane geometry of the DXF conversion: the circle of a polyline bulge and
// the arc and circle objects of the rings. Angles in radians unless named
// degrees.
#pragma once

#include "ring_builder.h"

namespace fennick {

struct DxfPoint {
    double x = 0.0;
    double y = 0.0;
};

struct CircleArc {
    bool valid = false; // false: the points lie on one line (or nearly), no circle
    double cx = 0.0;
    double cy = 0.0;
    double radius = 0.0;
    double startAngle = 0.0; // the counter-clockwise arc from startAngle to endAngle
    double endAngle = 0.0;
};

// The circle through three points and the counter-clockwise arc from p1 or
// p3 that passes through p2 and ends at the other one.
CircleArc CircleThroughPoints(DxfPoint p1, DxfPoint p2, DxfPoint p3);

// The circle of the bulge b on the chord from start to end (b > 0 turns
// counter-clockwise, y up); the angles are those of the circle's arc as
// CircleThroughPoints gives them.
CircleArc BulgeToArc(DxfPoint end, DxfPoint start, double bulge);

// The angle of (x, y) seen from the centre, in [0, 2pi).
double DirectionAngle(double cx, double cy, double x, double y);

// An angle brought into [0, 2pi]: values above 2pi by the remainder (an
// exact multiple giving 2pi), negative values by adding whole turns.
double ReduceAngle(double angle);

// The arc object of a circle from start to end (radians, as the rings count
// them), clockwise for clockwise true; null when start equals end or the
// values are not finite.
OwnedObject MakeArcObject(double cx, double cy, double radius, double start, double end, bool clockwise);

// A full circle: kind 2, start 0, sweep -360.
OwnedObject MakeCircleObject(double cx, double cy, double radius);

} // namespace fennick
