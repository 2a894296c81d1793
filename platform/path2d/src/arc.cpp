#include "arc_p.h"

#include "degrees_p.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace qm::detail {

namespace {

// fmod(ray, 90) == 0.
bool OnQuarter(double ray)
{
    long whole = 0;
    if (!IsWhole(ray, whole))
        return false;
    return std::fabs(ray) < kWholeLimit ? whole % 90 == 0 : std::fmod(ray, 90.0) == 0.0;
}

// std::round(v): halves away from zero.
double Rounded(double v)
{
    if (!(std::fabs(v) < kWholeLimit))
        return std::round(v);
    const double whole = static_cast<double>(static_cast<long>(v));
    const double part = v - whole; // exact
    if (part >= 0.5)
        return whole + 1;
    if (part <= -0.5)
        return whole - 1;
    return std::copysign(whole, v); // -0.3 gives -0
}

// CosSinDegrees(ray) for a ray that is not a multiple of 90. Between these
// sizes the quotient ray / 90 is whole only for such multiples, so its test
// is left out.
CosSin OffQuarterCosSin(double ray)
{
    if (!(std::fabs(ray) > 1e-300 && std::fabs(ray) < kWholeLimit))
        return CosSinDegrees(ray);
    const double r = ray * (std::numbers::pi / 180.0);
    return {std::cos(r), std::sin(r)};
}

// CosSinDegrees(degrees), with the quarter test on the angle itself.
CosSin CosSinOf(double degrees)
{
    return OnQuarter(degrees) ? CosSinDegrees(degrees) : OffQuarterCosSin(degrees);
}

// Parameter angle of the ellipse point whose ray from the centre has the
// angle `ray` (degrees), kept in the same turn as `ray`; exact on multiples of 90.
// `at` is the cosine and sine of the angle found.
double ParameterAngle(double a, double b, double ray, CosSin& at)
{
    if (OnQuarter(ray)) {
        at = CosSinDegrees(ray);
        return ray;
    }
    const CosSin rayAt = OffQuarterCosSin(ray);
    double param = std::atan2(a * rayAt.sin, b * rayAt.cos) * (180.0 / std::numbers::pi);
    // Within a quarter turn of the ray the turn rounds to +-0, which leaves
    // a nonzero angle as it is.
    const double off = ray - param;
    if (!(std::fabs(off) < 90.0) || param == 0.0)
        param += 360.0 * Rounded(off / 360.0);
    // Often the ray's own angle comes back.
    at = param == ray ? rayAt : CosSinOf(param);
    return param;
}

struct Ellipse {
    double cx, cy, a, b;

    PointF At(CosSin t) const { return {static_cast<float>(cx + a * t.cos), static_cast<float>(cy + b * t.sin)}; }
};

// The control length of a piece that turns by `turn` degrees, for a unit
// radius. Pieces of one arc mostly turn alike: the last one is kept.
class ControlLength {
public:
    double operator()(double turn)
    {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(turn);
        if (!known_ || bits != turn_) {
            known_ = true;
            turn_ = bits;
            k_ = 4.0 / 3.0 * std::tan(turn * (std::numbers::pi / 180.0) / 4.0);
        }
        return k_;
    }

private:
    bool known_ = false;
    std::uint64_t turn_ = 0;
    double k_ = 0.0;
};

// The two control points and the end of the piece with control length k,
// whose ends have the cosines and sines t0 and t1.
void AppendPiece(const Ellipse& e, double k, CosSin t0, CosSin t1, std::vector<PointF>& out)
{
    const double c0 = t0.cos, s0 = t0.sin, c1 = t1.cos, s1 = t1.sin;
    double x0 = e.cx + e.a * c0, y0 = e.cy + e.b * s0;
    double x1 = e.cx + e.a * c1, y1 = e.cy + e.b * s1;
    out.push_back({static_cast<float>(x0 - k * e.a * s0), static_cast<float>(y0 + k * e.b * c0)});
    out.push_back({static_cast<float>(x1 + k * e.a * s1), static_cast<float>(y1 - k * e.b * c1)});
    out.push_back(e.At(t1));
}

} // namespace

void AppendArcPoints(double x, double y, double w, double h, double startDeg, double sweepDeg,
                     std::vector<PointF>& out)
{
    Ellipse e{x + w / 2.0, y + h / 2.0, w / 2.0, h / 2.0};
    double sweep = std::clamp(sweepDeg, -360.0, 360.0);
    CosSin at, toAt{};
    double from = ParameterAngle(e.a, e.b, startDeg, at);
    bool toKnown = std::fabs(sweep) != 360.0;
    double to = toKnown ? ParameterAngle(e.a, e.b, startDeg + sweep, toAt) : from + sweep;
    out.push_back(e.At(at));
    if (sweep == 0.0)
        return;
    // Up to 90 degrees the quotient by 90 is at most 1: one piece.
    const double span = std::fabs(to - from);
    ControlLength control;
    if (span <= 90.0 && toKnown) {
        AppendPiece(e, control(to - from), at, toAt, out);
        return;
    }
    const int pieces = std::max(1, static_cast<int>(std::ceil(span / 90.0)));
    double step = (to - from) / pieces;
    double atDeg = from;
    for (int i = 1; i <= pieces; ++i) {
        double next = i == pieces ? to : from + i * step;
        const CosSin nextAt = i == pieces && toKnown ? toAt : CosSinOf(next);
        AppendPiece(e, control(next - atDeg), at, nextAt, out);
        atDeg = next;
        at = nextAt;
    }
}

} // namespace qm::detail
