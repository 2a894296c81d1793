// JoinCurves over a span of shapes: end points are looked up in a hash grid,
// the first partner in input order is the smallest input index among the
// hits, and joined outlines grow as chains of pieces, built once. A few
// shapes are searched in input order instead: the first that meets is the
// same partner, found without building the grid.
#include "joining/join_curves.h"

#include "end_point_grid_p.h"
#include "join_chain_p.h"
#include "shape/shape.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

bool CountsAsClosed(const CShape& shape) { return shape.GetType() == SHAPE_IMAGE || shape.IsClosed() != 0; }

namespace {

using joining::EndPointGrid;
using joining::JoinChain;

// Up to this many shapes, scanning the later shapes costs less than a grid.
constexpr std::size_t kScanLimit = 64;

// The two end points of an outline.
struct Ends {
    qm::PointF first;
    qm::PointF last;
};

// How P's ends meet a partner G, in the order the tests are tried.
enum class Meeting { None, FirstFirst, FirstLast, LastFirst, LastLast };

#if defined(__SSE2__)
// False when no end of P lies within the tolerance of an end of G on x, read
// in floats. Rounding is monotonic and the tolerance is a float, so a float
// difference exceeds it only where the exact one does, and with it the
// double one that MeetingOf reads: such ends never meet.
inline bool MayMeet(qm::PointF f, qm::PointF l, const Ends& g, float tolerance)
{
    static_assert(sizeof(Ends) == 4 * sizeof(float));
    const __m128 ends = _mm_loadu_ps(reinterpret_cast<const float*>(&g));
    const __m128 gx = _mm_shuffle_ps(ends, ends, _MM_SHUFFLE(2, 2, 0, 0));
    const __m128 px = _mm_set_ps(l.x, f.x, l.x, f.x);
    const __m128 apart = _mm_andnot_ps(_mm_set1_ps(-0.0f), _mm_sub_ps(px, gx));
    return _mm_movemask_ps(_mm_cmple_ps(apart, _mm_set1_ps(tolerance))) != 0;
}
#else
inline bool MayMeet(qm::PointF, qm::PointF, const Ends&, float) { return true; }
#endif

Meeting MeetingOf(qm::PointF f, qm::PointF l, Ends g, float tolerance)
{
#if defined(__SSE2__)
    // The four EndsMatch tests side by side, two axes each: the first pair
    // whose axes both hold, in the order of the tests.
    static_assert(sizeof(Ends) == 4 * sizeof(float));
    const __m128 ends = _mm_loadu_ps(reinterpret_cast<const float*>(&g));
    const __m128d gFirst = _mm_cvtps_pd(ends), gLast = _mm_cvtps_pd(_mm_movehl_ps(ends, ends));
    const __m128d pFirst = _mm_set_pd(f.y, f.x), pLast = _mm_set_pd(l.y, l.x);
    const __m128d sign = _mm_set1_pd(-0.0), tol = _mm_set1_pd(tolerance);
    const auto near = [&](__m128d a, __m128d b) {
        return static_cast<unsigned>(_mm_movemask_pd(_mm_cmple_pd(_mm_andnot_pd(sign, _mm_sub_pd(a, b)), tol)));
    };
    const unsigned bits = near(pFirst, gFirst) | near(pFirst, gLast) << 2 | near(pLast, gFirst) << 4 |
                          near(pLast, gLast) << 6;
    const unsigned both = bits & bits >> 1 & 0x55u;
    if (both == 0)
        return Meeting::None;
    return static_cast<Meeting>(1 + std::countr_zero(both) / 2);
#else
    if (EndsMatch(f, g.first, tolerance))
        return Meeting::FirstFirst;
    if (EndsMatch(f, g.last, tolerance))
        return Meeting::FirstLast;
    if (EndsMatch(l, g.first, tolerance))
        return Meeting::LastFirst;
    if (EndsMatch(l, g.last, tolerance))
        return Meeting::LastLast;
    return Meeting::None;
#endif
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

// Where a shape stands in the join.
enum class Standing : std::uint8_t {
    PassesThrough, // closed or empty at the start
    Open,          // open for joining, its turn still to come
    Absorbed,
    Done,
};

class Joiner {
public:
    Joiner(float tolerance, std::span<CShape* const> shapes)
        : tolerance_(tolerance), shapes_(shapes), entries_(shapes.size(), Entry{{}, {}, Standing::PassesThrough}),
          chains_(shapes.size())
    {
        if (shapes.size() > kScanLimit && CanMatch())
            grid_.emplace(tolerance, Extent(shapes), 2 * shapes.size());
        for (std::uint32_t i = 0; i < shapes.size(); ++i) {
            const CShape& s = *shapes[i];
            const auto points = s.GetPath().Points();
            if (CountsAsClosed(s) || points.empty())
                continue;
            entries_[i].standing = Standing::Open;
            entries_[i].ends = {points.front(), points.back()};
            entries_[i].color = s.GetColor();
            Index(i);
        }
    }

    JoinedShapes Run()
    {
        JoinedShapes result;
        result.shapes.reserve(shapes_.size());
        for (std::uint32_t i = 0; i < shapes_.size(); ++i) {
            if (entries_[i].standing == Standing::Absorbed)
                continue;
            if (entries_[i].standing == Standing::PassesThrough) {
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

    // The chain of an open shape, made when it first takes part in a join.
    JoinChain& Chain(std::uint32_t i)
    {
        if (!chains_[i])
            chains_[i].emplace(shapes_[i]->GetPath());
        return *chains_[i];
    }

    void Index(std::uint32_t i)
    {
        if (grid_) {
            grid_->Insert(i, entries_[i].color, entries_[i].ends.first);
            grid_->Insert(i, entries_[i].color, entries_[i].ends.last);
        }
    }

    // Stores the ends of `g` that are new since it had the ends `was`.
    void Reindex(std::uint32_t g, Ends was)
    {
        if (!grid_)
            return;
        for (qm::PointF p : {entries_[g].ends.first, entries_[g].ends.last})
            if (!(p == was.first) && !(p == was.last))
                grid_->Insert(g, entries_[g].color, p);
    }

    // The first shape after i, in input order, whose ends meet i's.
    Meeting ScanForPartner(std::uint32_t i, std::uint32_t& partner) const
    {
        const Ends p = entries_[i].ends;
        for (std::uint32_t g = i + 1; g < shapes_.size(); ++g) {
            if (entries_[g].standing != Standing::Open || entries_[g].color != entries_[i].color)
                continue;
            if (!MayMeet(p.first, p.last, entries_[g].ends, tolerance_))
                continue;
            const Meeting m = MeetingOf(p.first, p.last, entries_[g].ends, tolerance_);
            if (m != Meeting::None) {
                partner = g;
                return m;
            }
        }
        return Meeting::None;
    }

    // The partner with the smallest input index among the grid's hits.
    Meeting GridPartner(std::uint32_t i, std::uint32_t& partner)
    {
        const Ends p = entries_[i].ends;
        std::uint32_t best = std::numeric_limits<std::uint32_t>::max();
        Meeting how = Meeting::None;
        const auto consider = [&](std::uint32_t g, EndPointGrid::CellId cell) {
            if (g == i)
                return true;
            // Shapes before i have had their turn; an entry of an end that
            // has moved on no longer holds.
            if (entries_[g].standing != Standing::Open)
                return false;
            const Ends e = entries_[g].ends;
            if (!grid_->InCell(e.first, cell) && !grid_->InCell(e.last, cell))
                return false;
            if (g < best) {
                const Meeting m = MeetingOf(p.first, p.last, e, tolerance_);
                if (m != Meeting::None) {
                    best = g;
                    how = m;
                }
            }
            return true;
        };
        grid_->ForEachNear(entries_[i].color, p.first, consider);
        grid_->ForEachNear(entries_[i].color, p.last, consider);
        partner = best;
        return how;
    }

    bool JoinIntoPartner(std::uint32_t i)
    {
        if (!CanMatch())
            return false;
        std::uint32_t best = 0;
        const Meeting how = grid_ ? GridPartner(i, best) : ScanForPartner(i, best);
        if (how == Meeting::None)
            return false;
        JoinChain& g = Chain(best);
        const Ends was = entries_[best].ends;
        Absorb(g, Chain(i), how);
        entries_[best].ends = {g.First(), g.Last()};
        Reindex(best, was);
        chains_[i].reset();
        entries_[i].standing = Standing::Absorbed;
        return true;
    }

    // Writes the joined outline back, closed when its own ends meet.
    void Finish(std::uint32_t i)
    {
        entries_[i].standing = Standing::Done;
        const bool close = EndsMatch(entries_[i].ends.first, entries_[i].ends.last, tolerance_);
        if (!chains_[i] && !close)
            return;
        const JoinChain& chain = Chain(i);
        if (chain.Changed() || close) {
            qm::Path path = chain.Build();
            if (close)
                path.CloseFigure();
            // Built with just the room its points need.
            shapes_[i]->SetPath(std::move(path));
        }
        chains_[i].reset();
    }

    float tolerance_;
    std::span<CShape* const> shapes_;
    // Per shape, side by side for the scan.
    struct Entry {
        Ends ends; // of an open shape, as joined so far
        qm::COLORREF color;
        Standing standing;
    };
    std::vector<Entry> entries_;
    std::vector<std::optional<JoinChain>> chains_; // of the open shapes that took part in a join
    std::optional<EndPointGrid> grid_;             // for more than kScanLimit shapes
};

} // namespace

JoinedShapes JoinCurves(float tolerance, std::span<CShape* const> shapes)
{
    return Joiner(tolerance, shapes).Run();
}
