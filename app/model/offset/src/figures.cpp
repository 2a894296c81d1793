#include "figures_p.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

namespace offset_detail {

namespace {

bool ClosedShape(const qm::FigureSpan& f) { return f.closed && f.count > 2; }

// True when the path has one figure: no point after the first starts one.
bool OneFigure(std::span<const std::uint8_t> types)
{
    const auto starts = std::count_if(types.begin() + 1, types.end(),
                                      [](std::uint8_t t) { return qm::PointKind(t) == qm::kPointStart; });
    return starts == 0;
}

// Each figure of a copy of the path, flattened.
std::vector<FlatFigure> FiguresOfFlattenedCopy(const qm::Path& path, const std::vector<qm::FigureSpan>& source,
                                               float flatness)
{
    qm::Path flat = path;
    std::vector<FlatFigure> figures;
    if (flat.Flatten(flatness) != qm::PathStatus::Ok)
        return figures;
    const std::vector<qm::FigureSpan> flattened = flat.Figures();
    if (source.size() != flattened.size())
        return figures;
    figures.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        const auto pts = flat.Points().subspan(flattened[i].first, flattened[i].count);
        figures.push_back({std::vector<qm::PointF>(pts.begin(), pts.end()), ClosedShape(source[i])});
    }
    return figures;
}

} // namespace

std::vector<FlatFigure> FlattenedFigures(const qm::Path& path, float flatness)
{
    const std::span<const std::uint8_t> types = path.Types();
    if (types.empty())
        return {};
    if (!OneFigure(types))
        return FiguresOfFlattenedCopy(path, path.Figures(), flatness);
    // One figure flattens to one figure: all the points.
    std::vector<FlatFigure> figures(1);
    if (path.FlattenedPoints(flatness, figures.front().points) != qm::PathStatus::Ok)
        return {};
    figures.front().closed = ClosedShape({0, types.size(), qm::ClosesFigure(types.back())});
    return figures;
}

namespace {

constexpr double kPi = 3.1415926535;
constexpr double kTwoPi = 6.283185307;

struct Probe {
    double x, y;
};

double Angle(qm::PointF p, Probe c) { return std::atan2(p.y - c.y, p.x - c.x); }

// The turn from the angle `previous` to `current`, within half a turn.
double Turn(double previous, double current)
{
    double d = previous - current;
    if (d > kPi)
        d -= kTwoPi;
    else if (d < -kPi)
        d += kTwoPi;
    return d;
}

// The sum of the turns of the direction from the probe to the points.
double WindingSum(const std::vector<qm::PointF>& p, bool closed, Probe c)
{
    double sum = 0.0;
    const double first = Angle(p[0], c);
    double previous = first;
    for (std::size_t i = 1; i < p.size(); ++i) {
        const double current = Angle(p[i], c);
        sum += Turn(previous, current);
        previous = current;
    }
    if (closed)
        sum += Turn(previous, first);
    return sum;
}

// Closed figures of up to this many points have their turns summed with
// rounding far below half a turn.
constexpr std::size_t kMostCountedPoints = 1000000;
// Directions from the probe whose angle's sine is below this are taken as
// opposite.
constexpr double kOppositeSine = 1e-8;

struct Direction {
    double x, y;
};

// Around a closed figure the turns of WindingSum add up to 2 pi for each
// step that Turn brings back by a full turn: a step whose angles jump by more
// than half a turn. Such a step passes the negative x axis of the probe, on
// which the cross product of its directions tells; the jump of the others is
// below half a turn. With the angles of atan2 off by less than 1e-15 that
// decides each step as Turn does, unless its directions are nearly opposite
// (a jump near half a turn) or one has y 0 (atan2 tells +0 from -0): then
// nothing is returned.
std::optional<bool> WindsAround(const std::vector<qm::PointF>& p, Probe c)
{
    const auto at = [&](std::size_t i) { return Direction{p[i].x - c.x, p[i].y - c.y}; };
    Direction u = at(p.size() - 1);
    long fullTurns = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Direction w = at(i);
        if (!std::isfinite(w.x) || !std::isfinite(w.y) || w.y == 0.0)
            return std::nullopt;
        const double cross = u.x * w.y - u.y * w.x;
        const double dot = u.x * w.x + u.y * w.y;
        if (dot < 0 && cross * cross <= kOppositeSine * kOppositeSine * (u.x * u.x + u.y * u.y) * (w.x * w.x + w.y * w.y))
            return std::nullopt;
        if ((u.y > 0) != (w.y > 0)) {
            // Across the x axis: on its negative side when the cross product says so.
            if (cross == 0.0)
                return std::nullopt;
            if (u.y > 0 && cross > 0)
                --fullTurns;
            else if (u.y < 0 && cross < 0)
                ++fullTurns;
        }
        u = w;
    }
    return fullTurns != 0;
}

} // namespace

// The winding sum of the figure around a probe 0.001 to side 0 of the
// middle of its first segment of at least 0.005.
int FigureLeftSideOutside(const FlatFigure& figure)
{
    const std::vector<qm::PointF>& p = figure.points;
    for (std::size_t k = 1; k < p.size(); ++k) {
        const double dx = static_cast<double>(p[k].x) - p[k - 1].x, dy = static_cast<double>(p[k].y) - p[k - 1].y;
        const double len = std::hypot(dx, dy);
        if (!(len >= 0.005))
            continue;
        const Probe c{p[k - 1].x + dx / 2 - 0.001 * dy / len, p[k - 1].y + dy / 2 + 0.001 * dx / len};
        if (figure.closed && p.size() <= kMostCountedPoints)
            if (const std::optional<bool> around = WindsAround(p, c))
                return *around ? 0 : 1;
        return std::fabs(WindingSum(p, figure.closed, c)) > kPi ? 0 : 1;
    }
    return 0;
}

} // namespace offset_detail
