// JoinCurves over a span of shapes: end points are looked up in a hash grid,
// the first partner in input order is the smallest input index among the
// hits, and joined outlines grow as chains of pieces, built once.
#include "joining/join_curves.h"

#include "end_point_grid_p.h"
#include "join_chain_p.h"
#include "shape/shape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

bool EndsMatch(qm::PointF a, qm::PointF b, float tolerance)
{
    const double tol = tolerance;
    return std::fabs(static_cast<double>(a.x) - b.x) <= tol && std::fabs(static_cast<double>(a.y) - b.y) <= tol;
}

bool CountsAsClosed(const CShape& shape) { return shape.GetType() == SHAPE_IMAGE || shape.IsClosed() != 0; }

namespace {

using joining::EndPointGrid;
using joining::JoinChain;

// How P's ends meet a partner G, in the order the tests are tried.
enum class Meeting { None, FirstFirst, FirstLast, LastFirst, LastLast };

Meeting MeetingOf(qm::PointF f, qm::PointF l, const JoinChain& g, float tolerance)
{
    if (EndsMatch(f, g.First(), tolerance))
        return Meeting::FirstFirst;
    if (EndsMatch(f, g.Last(), tolerance))
        return Meeting::FirstLast;
    if (EndsMatch(l, g.First(), tolerance))
        return Meeting::LastFirst;
    if (EndsMatch(l, g.Last(), tolerance))
        return Meeting::LastLast;
    return Meeting::None;
}

// G takes P in: the joined outline lives on in G.
void Absorb(JoinChain& g, JoinChain& p, Meeting how)
{
    switch (how) {
    case Meeting::FirstFirst:
        g.Reverse();
        g.Append(p, false);
        break;
    case Meeting::FirstLast:
        g.Append(p, false);
        break;
    case Meeting::LastFirst:
        g.Prepend(p);
        break;
    case Meeting::LastLast:
        g.Append(p, true);
        break;
    case Meeting::None:
        break;
    }
}

double Extent(std::span<CShape* const> shapes)
{
    double extent = 0.0;
    for (const CShape* s : shapes)
        for (qm::PointF p : s->GetPath().Points())
            if (std::isfinite(p.x) && std::isfinite(p.y))
                extent = std::max({extent, std::fabs(static_cast<double>(p.x)), std::fabs(static_cast<double>(p.y))});
    return extent;
}

class Joiner {
public:
    Joiner(float tolerance, std::span<CShape* const> shapes)
        : tolerance_(tolerance), shapes_(shapes), chains_(shapes.size()), colors_(shapes.size()),
          absorbed_(shapes.size(), false), grid_(tolerance, Extent(shapes))
    {
        for (std::uint32_t i = 0; i < shapes.size(); ++i) {
            const CShape& s = *shapes[i];
            if (CountsAsClosed(s) || s.GetPath().IsEmpty())
                continue;
            chains_[i].emplace(s.GetPath());
            colors_[i] = s.GetColor();
            Index(i);
        }
    }

    JoinedShapes Run()
    {
        JoinedShapes result;
        result.shapes.reserve(shapes_.size());
        for (std::uint32_t i = 0; i < shapes_.size(); ++i) {
            if (absorbed_[i])
                continue;
            if (!chains_[i]) {
                result.shapes.push_back(shapes_[i]);
                continue;
            }
            if (JoinIntoPartner(i)) {
                result.absorbed.push_back(shapes_[i]);
                continue;
            }
            Finish(i);
            result.shapes.push_back(shapes_[i]);
        }
        return result;
    }

private:
    // A tolerance below zero, or not a number, matches no two points.
    bool CanMatch() const { return tolerance_ >= 0.0f; }

    void Index(std::uint32_t i)
    {
        if (CanMatch()) {
            grid_.Insert(i, colors_[i], chains_[i]->First());
            grid_.Insert(i, colors_[i], chains_[i]->Last());
        }
    }

    // Stores the ends of `g` that are new since it had the ends `was`.
    void Reindex(std::uint32_t g, qm::PointF wasFirst, qm::PointF wasLast)
    {
        for (qm::PointF p : {chains_[g]->First(), chains_[g]->Last()})
            if (!(p == wasFirst) && !(p == wasLast))
                grid_.Insert(g, colors_[g], p);
    }

    bool JoinIntoPartner(std::uint32_t i)
    {
        if (!CanMatch())
            return false;
        JoinChain& p = *chains_[i];
        const qm::PointF f = p.First();
        const qm::PointF l = p.Last();
        std::uint32_t best = std::numeric_limits<std::uint32_t>::max();
        Meeting how = Meeting::None;
        const auto consider = [&](std::uint32_t g, EndPointGrid::CellId cell) {
            if (g == i)
                return true;
            // Shapes before i have had their turn and hold no chain; an
            // entry of an end that has moved on no longer holds.
            if (!chains_[g])
                return false;
            const JoinChain& c = *chains_[g];
            if (!grid_.InCell(c.First(), cell) && !grid_.InCell(c.Last(), cell))
                return false;
            if (g < best) {
                const Meeting m = MeetingOf(f, l, c, tolerance_);
                if (m != Meeting::None) {
                    best = g;
                    how = m;
                }
            }
            return true;
        };
        grid_.ForEachNear(colors_[i], f, consider);
        grid_.ForEachNear(colors_[i], l, consider);
        if (how == Meeting::None)
            return false;
        JoinChain& g = *chains_[best];
        const qm::PointF wasFirst = g.First(), wasLast = g.Last();
        Absorb(g, p, how);
        Reindex(best, wasFirst, wasLast);
        chains_[i].reset();
        absorbed_[i] = true;
        return true;
    }

    // Writes the joined outline back, closed when its own ends meet.
    void Finish(std::uint32_t i)
    {
        const JoinChain& chain = *chains_[i];
        const bool close = EndsMatch(chain.First(), chain.Last(), tolerance_);
        if (chain.Changed() || close) {
            qm::Path path = chain.Build();
            if (close)
                path.CloseFigure();
            shapes_[i]->SetPath(path);
        }
        chains_[i].reset();
    }

    float tolerance_;
    std::span<CShape* const> shapes_;
    std::vector<std::optional<JoinChain>> chains_; // for shapes open for joining
    std::vector<qm::COLORREF> colors_;
    std::vector<bool> absorbed_;
    EndPointGrid grid_;
};

} // namespace

JoinedShapes JoinCurves(float tolerance, std::span<CShape* const> shapes)
{
    return Joiner(tolerance, shapes).Run();
}
