// Curve smoothing of polyline outlines.
//
// SmoothPoints (levels 1 and 2) keeps every input point and lays an
// interpolating uniform cubic B-spline through runs of gently turning points.
// SmoothPolylineByLevel (levels 3 and above) builds a control polygon with
// two handles on every chord, cuts it at corners and at jumps of the local
// bend, and replaces each run by one Bezier curve of matching degree.
//
// A closed list does not repeat its first point at the end. Both return no
// result (std::nullopt) for fewer than three points; the caller then leaves
// its outline unchanged. Coordinates are floats; sums run in double.
#pragma once

#include "path2d/geometry.h"

#include <optional>
#include <span>
#include <vector>

using SmoothResult = std::optional<std::vector<qm::PointF>>;

// Levels below 1 count as 1, above 2 as 2.
SmoothResult SmoothPoints(bool closed, std::span<const qm::PointF> points, int level);
// A negative level gives no result; levels 0..3 use the level-3 row, 5 and
// above the last row. An open list's control polygon ends at its last vertex.
SmoothResult SmoothPolylineByLevel(bool closed, std::span<const qm::PointF> points, int level);

// ---- Building blocks ----

// The N + 2 control points of the uniform cubic B-spline through every D[i],
// with C[0] = C[1] and C[N+1] = C[N].
std::vector<qm::PointF> SolveSplineCoefficients(std::span<const qm::PointF> d);
qm::PointF EvalCubicBSplinePoint(qm::PointF c0, qm::PointF c1, qm::PointF c2, qm::PointF c3, double t);

// Angle 0..180 between segments a->b and c->d; when b equals c the interior
// angle at the joint (180 straight on, 0 reversal). 180 for degenerate input.
double LineAngleDegrees(qm::PointF a, qm::PointF b, qm::PointF c, qm::PointF d);
// Distance of b from the line through a and c, over the distance a..c; 0 for
// coinciding points.
double RelativeHeight(qm::PointF a, qm::PointF b, qm::PointF c);

// One record per vertex k: the vertex and two handles on the chord from it
// to the next vertex (the last chord runs back to the first vertex).
struct HandleRecord {
    qm::PointF vertex;
    qm::PointF handle1;
    qm::PointF handle2;
};

// The control polygon Q: 3n points, the records one after another.
std::vector<qm::PointF> BuildHandlePolygon(std::span<const qm::PointF> vertices, double tension, double threshold);
void PlaceEndHandles(HandleRecord& record, qm::PointF v, qm::PointF w, double angleV, double angleW, double tension,
                     double relativeHeight, double threshold);
// previousHeight is the carried relative height of the record before.
void PlaceInnerHandles(HandleRecord& record, qm::PointF v, qm::PointF w, double angleV, double angleW,
                       double relativeHeight, double tension, double threshold, double& previousHeight);
std::vector<qm::PointF> SmoothControlPolygon(bool closed, std::span<const qm::PointF> q, int level);
// The samples of one run as a Bezier curve of degree m - 1: m samples, or 3m
// when the mean chord exceeds 0.6; the first is R[0], the last exactly R[m-1].
std::vector<qm::PointF> SampleBezierPiece(std::span<const qm::PointF> run);

// These throw std::domain_error("n is less than 0") on a negative argument
// (for Binomial also k > n). Binomial and BernsteinBasis use no factorials,
// so they stay finite for any degree a run can reach.
double Factorial(int n);
double Binomial(int n, int k);
double BernsteinBasis(int n, int k, double t);
double MeanChordLength(std::span<const qm::PointF> points);
