// NURBS curves of DXF splines: one evaluator (de Boor on the span that
// holds the parameter) and one flattener into straight pieces.
#pragma once

#include <cstddef>
#include <vector>

namespace fennick {

// Largest distance of a flattened spline from its curve, in drawing units.
inline constexpr double kSplineTolerance = 0.00055;

struct SplinePoint {
    double x = 0.0, y = 0.0;
};

struct SplineData {
    int degree = 3;
    std::vector<SplinePoint> control;
    std::vector<double> knots;
    std::vector<double> weights;
};

// Checks and completes a spline for evaluation: a degree outside 1..15 or
// not below the control point count gives degree 1 (the control polygon);
// knots that are not n + p + 1 finite, non-decreasing values with a span
// give a clamped uniform vector; weights that are not one finite positive
// value per control point are all 1. False with fewer than 2 control points.
bool PrepareSpline(SplineData& spline);

// The point at parameter t of a prepared spline.
SplinePoint EvaluateSpline(const SplineData& spline, double t);

// The points of a prepared spline from its first to its last parameter of
// the valid range, no chord further than tolerance from the curve;
// at most maxPoints. Splines without weights go in even steps a knot span,
// counted from a bound on the second derivative; rational ones by halving.
std::vector<SplinePoint> FlattenSpline(const SplineData& spline, double tolerance, std::size_t maxPoints);

// The cubic through fit points (fewer than four points: the degree below
// their count), parameters by chord length; with both end tangents given
// (not zero) the curve leaves and arrives along them. Repeated points count
// once. False with fewer than two distinct points or no solution.
bool InterpolateFitPoints(const std::vector<SplinePoint>& fit, const SplinePoint* startTangent,
                          const SplinePoint* endTangent, SplineData& spline);

} // namespace fennick
