/*
 * Plain versions of the join and the overlap check, written as direct searches for the faster ones
 * to be compared with. The join takes shapes from the front of a work list and tries each against
 * those still waiting; TryJoin changes the waiting shape, which is met again with its longer path
 * when its turn comes. The overlap check sorts the outlines by size and looks for a covering one
 * among the later entries. Both search in a fixed order, and that order is part of the result.
 */
#include "plain_reference.h"

#include "shape/shape.h"
#include "shape/shape_list.h"

#include <cmath>
#include <iterator>
#include <list>
#include <memory>

namespace {

constexpr float kLowestOverlapTolerance = 0.01f;

// Two end points meet when x and y each differ by at most the tolerance.
bool EndsMeet(qm::PointF a, qm::PointF b, float tol)
{
    const double dx = std::fabs(static_cast<double>(a.x) - static_cast<double>(b.x));
    const double dy = std::fabs(static_cast<double>(a.y) - static_cast<double>(b.y));
    // A NaN tolerance fails both comparisons, so no ends meet.
    return dx <= tol && dy <= tol;
}

bool ClosedAtStart(const CShape& s) { return s.GetType() == SHAPE_IMAGE || s.IsClosed() != 0; }

// Every point of a has a point of b strictly within d on both axes, the
// search starting behind the previous match and wrapping round.
bool PointsCovered(const std::vector<qm::PointF>& a, const std::vector<qm::PointF>& b, float d)
{
    std::size_t start = 0;
    for (const qm::PointF p : a) {
        bool found = false;
        for (std::size_t n = 0; n < b.size() && !found; ++n) {
            // start may equal b.size(), which the modulo wraps to 0. For an empty b the loop body
            // does not run, so there is no division by zero.
            const std::size_t j = (start + n) % b.size();
            if (std::fabs(static_cast<double>(p.x) - b[j].x) < d && std::fabs(static_cast<double>(p.y) - b[j].y) < d) {
                found = true;
                start = j + 1;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

struct Entry {
    CShape* shape;
    // Taken before the first join and not refreshed later.
    bool closed;
};

void AddPathTo(CShape& target, const qm::Path& added)
{
    qm::Path path = target.GetPath();
    path.AddPath(added, true);
    target.SetPath(path);
}

// Tries the four tests of P against G; true when G took P in.
bool TryJoin(CShape& p, CShape& g, float tol)
{
    // Both paths must have points; the caller sorts out empty ones first.
    const qm::PointF f = p.GetPath().Points().front(), l = p.GetPath().Points().back();
    const qm::PointF gf = g.GetPath().Points().front(), gl = g.GetPath().Points().back();
    // The order of the four tests decides the result when several ends meet at once. Here G is
    // turned round so that its meeting end comes last and P can follow it.
    if (EndsMeet(f, gf, tol)) {
        g.ReverseDirection();
        AddPathTo(g, p.GetPath());
    } else if (EndsMeet(f, gl, tol)) {
        AddPathTo(g, p.GetPath());
    } else if (EndsMeet(l, gf, tol)) {
        // P's points must come first, but G is the shape that survives. P + G is therefore built
        // in a clone and copied into G, leaving P's own path as it was.
        const std::unique_ptr<CShape> copy(p.Clone());
        AddPathTo(*copy, g.GetPath());
        qm::Path path = g.GetPath();
        path.Reset();
        path.AddPath(copy->GetPath(), true);
        g.SetPath(path);
    } else if (EndsMeet(l, gl, tol)) {
        const std::unique_ptr<CShape> copy(p.Clone());
        copy->ReverseDirection();
        AddPathTo(g, copy->GetPath());
    } else {
        return false;
    }
    return true;
}

bool Contains(const qm::RectF& c, const qm::RectF& s)
{
    // Shared edges count as inside, so equal boxes contain each other and identical outlines can
    // match.
    return c.x <= s.x && c.y <= s.y && s.x + s.width <= c.x + c.width && s.y + s.height <= c.y + c.height;
}

} // namespace

JoinedShapes PlainJoinCurves(float tolerance, std::span<CShape* const> shapes)
{
    std::list<Entry> work;
    for (CShape* s : shapes)
        work.push_back({s, ClosedAtStart(*s)});
    JoinedShapes result;
    while (!work.empty()) {
        const Entry p = work.front();
        work.pop_front();
        if (p.closed || p.shape->GetPath().IsEmpty()) {
            result.shapes.push_back(p.shape);
            continue;
        }
        bool joined = false;
        for (const Entry& g : work) {
            // Entries before P have already left the list, so a join always goes into a later
            // shape of the same colour.
            if (g.closed || g.shape->GetPath().IsEmpty() || g.shape->GetColor() != p.shape->GetColor())
                continue;
            if (TryJoin(*p.shape, *g.shape, tolerance)) {
                joined = true;
                break;
            }
        }
        if (joined) {
            // G is not added here: it still waits in work. For pieces 0-1, 1-2 and 2-3 the first
            // goes into the second, and that one into the third, which survives.
            result.absorbed.push_back(p.shape);
            continue;
        }
        const qm::Path& path = p.shape->GetPath();
        if (EndsMeet(path.Points().front(), path.Points().back(), tolerance)) {
            qm::Path closed = path;
            closed.CloseFigure();
            p.shape->SetPath(closed);
        }
        result.shapes.push_back(p.shape);
    }
    return result;
}

std::vector<CShape*> PlainCheckPointOverlap(const CShapeList& shapes, float tolerance)
{
    // Written as a negation so that NaN is caught along with values that are too small; infinity
    // passes the comparison and needs its own test.
    if (!(tolerance >= kLowestOverlapTolerance) || std::isinf(tolerance))
        tolerance = kLowestOverlapTolerance;
    // Scales the tolerance to 2 units, the distance given to PointsCovered below: 0.5 gives k = 4
    // and 0.01 gives 200. Curves are thus flattened in proportion to the tolerance.
    const float k = 2.0f / tolerance;
    struct Item {
        CShape* shape;
        qm::RectF bounds;
        std::vector<qm::PointF> points;
    };
    std::list<Item> sorted;
    for (CShape* s : shapes) {
        if (s->GetType() == SHAPE_IMAGE)
            continue;
        const std::unique_ptr<CShape> copy(s->Clone());
        copy->Scale(k, k, 0.0f, 0.0f);
        qm::Path flat = copy->GetPath();
        flat.Flatten(0.1f);
        Item item{s, s->GetBoundsF(), {flat.Points().begin(), flat.Points().end()}};
        auto at = sorted.end();
        // Walks back past entries of equal or larger size, so among equals the last added comes
        // first: identical A, B, C are sorted C, B, A, and C and B are reported.
        while (at != sorted.begin()) {
            const auto prev = std::prev(at);
            const qm::RectF& b = prev->bounds;
            if (b.width < item.bounds.width || (b.width == item.bounds.width && b.height < item.bounds.height))
                break;
            at = prev;
        }
        sorted.insert(at, std::move(item));
    }
    std::vector<CShape*> reported;
    // A containing box is no narrower or lower than the one inside, so candidates are sought
    // behind s. The break reports a shape once however many cover it.
    for (auto s = sorted.begin(); s != sorted.end(); ++s)
        for (auto c = std::next(s); c != sorted.end(); ++c)
            if (Contains(c->bounds, s->bounds) && PointsCovered(s->points, c->points, 2.0f)) {
                reported.push_back(s->shape);
                break;
            }
    return reported;
}
