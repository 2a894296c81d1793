// Import results built in memory the way the import library returns them:
// groups of objects in ring coordinates (y up), with a colour table.
#pragma once

#include "fennick/fennick.h"
#include "path2d/path.h"
#include "rings/path_ring.h"
#include "shape/shape.h"
#include "shape/shape_list.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace convert_test {

using Pt = std::pair<double, double>;

inline PathSegment* Segment(Pt a, Pt b)
{
    auto* s = new PathSegment;
    s->startX = a.first;
    s->startY = a.second;
    s->endX = b.first;
    s->endY = b.second;
    return s;
}

// A polyline through the points (kind 0), or the control polygon of cubics (kind 3).
inline PathObject* Chain(std::initializer_list<Pt> points, std::int32_t kind = PATH_POLYLINE)
{
    auto* o = new PathObject;
    o->kind = kind;
    const std::vector<Pt> p(points);
    for (std::size_t i = 1; i < p.size(); ++i)
        AppendPathSegment(&o->segments, Segment(p[i - 1], p[i]));
    return o;
}

// Kind 2 or 4: the box (x0, y0)..(x1, y1) with angles and rotation.
inline PathObject* Curved(std::int32_t kind, Pt min, Pt max, double start, double sweep, double rotation = 0.0)
{
    auto* o = new PathObject;
    o->kind = kind;
    o->rotation = rotation;
    PathSegment* s = Segment(min, max);
    s->startAngle = start;
    s->sweep = sweep;
    AppendPathSegment(&o->segments, s);
    return o;
}

// A circular arc of centre c and radius r, angles as the ring stores them.
inline PathObject* Arc(Pt c, double r, double start, double sweep)
{
    return Curved(PATH_ARC, {c.first - r, c.second - r}, {c.first + r, c.second + r}, start, sweep);
}

// Owns the groups and the colour table of one result.
class ResultBuilder {
public:
    ResultBuilder() = default;
    ResultBuilder(const ResultBuilder&) = delete;
    ResultBuilder& operator=(const ResultBuilder&) = delete;
    ~ResultBuilder() { FreePathLayers(layers_); }

    // A group numbered `number` holding the objects, with its colour.
    ResultBuilder& Group(std::int16_t number, std::uint32_t colour, std::initializer_list<PathObject*> objects)
    {
        auto* g = new PathLayer;
        g->layer = number;
        for (PathObject* o : objects)
            AppendPathObject(&g->objects, o);
        AppendPathLayer(&layers_, g);
        colours_.push_back(colour);
        return *this;
    }

    ImportResult Result()
    {
        ImportResult r{};
        r.layers = layers_;
        r.colours = colours_.empty() ? nullptr : colours_.data();
        r.colourCount = static_cast<std::int32_t>(colours_.size());
        return r;
    }

private:
    PathLayer* layers_ = nullptr;
    std::vector<std::uint32_t> colours_;
};

// Deletes the shapes of a list at the end of a test.
struct OwnedList {
    CShapeList list;
    OwnedList() = default;
    OwnedList(const OwnedList&) = delete;
    OwnedList& operator=(const OwnedList&) = delete;
    ~OwnedList() { list.DeleteAll(); }
    CShape* At(std::size_t i) const
    {
        auto it = list.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(i));
        return *it;
    }
};

inline std::vector<qm::PointF> PointsOf(const CShape& s)
{
    return {s.GetPath().Points().begin(), s.GetPath().Points().end()};
}

inline bool Closed(const CShape& s)
{
    const auto t = s.GetPath().Types();
    return !t.empty() && qm::ClosesFigure(t.back());
}

} // namespace convert_test
