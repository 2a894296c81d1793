#include "plain_reference.h"

#include "joining/data_check.h"
#include "shape/shape.h"
#include "shape/shape_list.h"

#include <cmath>
#include <iterator>
#include <list>
#include <memory>

namespace {

struct Entry {
    CShape* shape;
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
    const qm::PointF f = p.GetPath().Points().front(), l = p.GetPath().Points().back();
    const qm::PointF gf = g.GetPath().Points().front(), gl = g.GetPath().Points().back();
    if (EndsMatch(f, gf, tol)) {
        g.ReverseDirection();
        AddPathTo(g, p.GetPath());
    } else if (EndsMatch(f, gl, tol)) {
        AddPathTo(g, p.GetPath());
    } else if (EndsMatch(l, gf, tol)) {
        const std::unique_ptr<CShape> copy(p.Clone());
        AddPathTo(*copy, g.GetPath());
        qm::Path path = g.GetPath();
        path.Reset();
        path.AddPath(copy->GetPath(), true);
        g.SetPath(path);
    } else if (EndsMatch(l, gl, tol)) {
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
    return c.x <= s.x && c.y <= s.y && s.x + s.width <= c.x + c.width && s.y + s.height <= c.y + c.height;
}

} // namespace

JoinedShapes PlainJoinCurves(float tolerance, std::span<CShape* const> shapes)
{
    std::list<Entry> work;
    for (CShape* s : shapes)
        work.push_back({s, CountsAsClosed(*s)});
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
            if (g.closed || g.shape->GetPath().IsEmpty() || g.shape->GetColor() != p.shape->GetColor())
                continue;
            if (TryJoin(*p.shape, *g.shape, tolerance)) {
                joined = true;
                break;
            }
        }
        if (joined) {
            result.absorbed.push_back(p.shape);
            continue;
        }
        const qm::Path& path = p.shape->GetPath();
        if (EndsMatch(path.Points().front(), path.Points().back(), tolerance)) {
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
    if (!std::isfinite(tolerance) || tolerance < kMinOverlapTolerance)
        tolerance = kMinOverlapTolerance;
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
    for (auto s = sorted.begin(); s != sorted.end(); ++s)
        for (auto c = std::next(s); c != sorted.end(); ++c)
            if (Contains(c->bounds, s->bounds) && ArePointsCovered(s->points, c->points, 2.0f) != 0) {
                reported.push_back(s->shape);
                break;
            }
    return reported;
}
