#include "figures_p.h"

#include <cmath>

namespace offset_detail {

std::vector<FlatFigure> FlattenedFigures(const qm::Path& path, float flatness)
{
    qm::Path flat = path;
    flat.Flatten(flatness);
    const std::vector<qm::FigureSpan> source = path.Figures();
    const std::vector<qm::FigureSpan> flattened = flat.Figures();
    std::vector<FlatFigure> figures;
    if (source.size() != flattened.size())
        return figures;
    figures.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        const auto pts = flat.Points().subspan(flattened[i].first, flattened[i].count);
        figures.push_back({std::vector<qm::PointF>(pts.begin(), pts.end()), source[i].closed && source[i].count > 2});
    }
    return figures;
}

namespace {

constexpr double kPi = 3.1415926535;
constexpr double kTwoPi = 6.283185307;

double Angle(qm::PointF p, double px, double py) { return std::atan2(p.y - py, p.x - px); }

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
        const double px = p[k - 1].x + dx / 2 - 0.001 * dy / len;
        const double py = p[k - 1].y + dy / 2 + 0.001 * dx / len;
        double sum = 0.0;
        const double first = Angle(p[0], px, py);
        double previous = first;
        for (std::size_t i = 1; i < p.size(); ++i) {
            const double current = Angle(p[i], px, py);
            sum += Turn(previous, current);
            previous = current;
        }
        if (figure.closed)
            sum += Turn(previous, first);
        return std::fabs(sum) > kPi ? 0 : 1;
    }
    return 0;
}

} // namespace offset_detail
