// Cubic Bezier routines for editing curved paths: splitting a curve at a
// parameter, evaluating it, and finding where it passes near a point.
// B(t) = (1-t)^3 P0 + 3t(1-t)^2 P1 + 3t^2(1-t) P2 + t^3 P3, t in 0..1.
#pragma once

#include "path2d/geometry.h"

#include <array>
#include <span>

struct PointD {
    double x = 0.0;
    double y = 0.0;

    friend bool operator==(const PointD&, const PointD&) = default;
};

class CBezier {
public:
    CBezier() = default;
    CBezier(PointD p0, PointD p1, PointD p2, PointD p3) : p{p0, p1, p2, p3} {}

    // Splits at t (de Casteljau): `first` receives the part from P0 to B(t),
    // this curve becomes the part from B(t) to P3.
    void PointAt(std::array<PointD, 4>& first, double t);

    std::array<PointD, 4> p{};
};

// The point B(t), from the polynomial form.
void EvalCubicBezier(double& x, double& y, qm::PointF p0, qm::PointF p1, qm::PointF p2, qm::PointF p3, double t);

// Samples t = h, 2h, ... while t < 1 (h = 1 / max(control polygon length,
// 10), t summed step by step) and returns 1 with the first t whose point lies
// less than 2 from (x, y), else 0 with t untouched. Non-finite input gives 0;
// the sample count is capped at kMaxBezierSamples.
inline constexpr double kMaxBezierSamples = 1e7;
int FindBezierParam(std::span<const qm::PointF, 4> curve, float x, float y, double& t);
