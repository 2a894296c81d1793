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
#include <memory>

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
        : tolerance_(tolerance), shapes_(shapes), chains_(shapes.size()), absorbed_(shapes.size(), false), grid_(tolerance, Extent(shapes))
    {
        for (std::uint32_t i = 0; i < shapes.size(); ++i) {
            const CShape& s = *shapes[i];
            if (CountsAsClosed(s) || s.GetPath().IsEmpty())
                continue;
            chains_[i] = std::make_unique<JoinChain>(s.GetPath());
            Index(i, true);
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
            Index(i, false);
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
    void Index(std::uint32_t i, bool insert)
    {
        if (!canMatch())
            return;
        const qm::COLORREF c = shapes_[i]->GetColor();
        for (qm::PointF p : {chains_[i]->First(), chains_[i]->Last()})
            insert ? grid_.Insert(i, c, p) : grid_.Erase(i, c, p);
    }

    // A tolerance below zero, or not a number, matches no two points.
    bool canMatch() const { return tolerance_ >= 0.0f; }

    bool JoinIntoPartner(std::uint32_t i)
    {
        if (!canMatch())
            return false;
        JoinChain& p = *chains_[i];
        const qm::PointF f = p.First();
        const qm::PointF l = p.Last();
        const qm::COLORREF color = shapes_[i]->GetColor();
        std::uint32_t best = std::numeric_limits<std::uint32_t>::max();
        Meeting how = Meeting::None;
        const auto consider = [&](std::uint32_t g) {
            if (g >= best)
                return;
            const Meeting m = MeetingOf(f, l, *chains_[g], tolerance_);
            if (m != Meeting::None) {
                best = g;
                how = m;
            }
        };
        grid_.ForEachNear(color, f, consider);
        grid_.ForEachNear(color, l, consider);
        if (how == Meeting::None)
            return false;
        Index(best, false);
        Absorb(*chains_[best], p, how);
        Index(best, true);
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
    std::vector<std::unique_ptr<JoinChain>> chains_; // for shapes open for joining
    std::vector<bool> absorbed_;
    EndPointGrid grid_;
};

} // namespace

JoinedShapes JoinCurves(float tolerance, std::span<CShape* const> shapes)
{
    return Joiner(tolerance, shapes).Run();
}
