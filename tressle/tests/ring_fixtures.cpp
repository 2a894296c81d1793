/*
 * Builds work-path rings for the ordering tests, fixed or random, and judges what an ordering did
 * to them. RingSnapshot records object pointers and shapes before the ordering; Check then uses
 * Order to map the new ring back to the recorded positions and compares the shapes object by
 * object. The snapshot holds plain pointers, so it must be taken before the ordering, and the ring
 * must outlive it. Signature replaces addresses by positions, which lets two copies of one ring be
 * compared.
 */
#include "ring_fixtures.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace tressle::test {

PathObject* MakePolyline(const std::vector<XY>& points) {
    auto* o = new PathObject;
    // Starting at 1 makes n points give n - 1 segments, and fewer than two points append none
    // without size() - 1 wrapping round.
    for (std::size_t i = 1; i < points.size(); ++i) {
        auto* s = new PathSegment;
        s->startX = points[i - 1].x;
        s->startY = points[i - 1].y;
        s->endX = points[i].x;
        s->endY = points[i].y;
        AppendPathSegment(&o->segments, s);
    }
    return o;
}

PathObject* MakeRect(double x0, double y0, double x1, double y1) {
    return MakePolyline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

Ring::Ring(const std::vector<PathObject*>& objects) {
    for (PathObject* o : objects) Add(o);
}

std::vector<PathObject*> Ring::Objects() const {
    std::vector<PathObject*> out;
    if (head == nullptr) return out;
    PathObject* o = head;
    do {
        out.push_back(o);
        o = o->next;
    } while (o != head);
    return out;
}

Ring Ring::Copy() const {
    Ring copy;
    CopyPathObjects(head, &copy.head);
    return copy;
}

ObjectShape ShapeOf(const PathObject* o) {
    ObjectShape shape;
    PathSegment* s = o->segments;
    if (s == nullptr) return shape;
    do {
        // The pointer tells later which record this was, and the four coordinates are kept by
        // value, so segment i owns coords[4 * i] to coords[4 * i + 3] even after the ring changes.
        shape.segments.push_back(s);
        shape.coords.insert(shape.coords.end(), {s->startX, s->startY, s->endX, s->endY});
        s = s->next;
    } while (s != o->segments);
    return shape;
}

namespace {

// NaN counts as equal to NaN here, so a coordinate that was NaN before the ordering does not show
// up as a change.
bool SameBits(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool IsRotation(const ObjectShape& before, const ObjectShape& after) {
    const std::size_t n = before.segments.size();
    if (after.segments.size() != n) return false;
    // Needs at least one segment, which Check ensures by dealing with empty objects first.
    const auto it = std::find(before.segments.begin(), before.segments.end(), after.segments[0]);
    if (it == before.segments.end()) return false;
    const auto shift = static_cast<std::size_t>(it - before.segments.begin());
    for (std::size_t i = 0; i < n; ++i) {
        // With A B C D turned to C D A B the shift is 2, so i = 3 compares with (3 + 2) % 4 = 1,
        // which is B.
        const std::size_t j = (i + shift) % n;
        if (after.segments[i] != before.segments[j]) return false;
        for (int c = 0; c < 4; ++c)
            if (!SameBits(after.coords[4 * i + c], before.coords[4 * j + c])) return false;
    }
    return true;
}

bool IsReversal(const ObjectShape& before, const ObjectShape& after) {
    const std::size_t n = before.segments.size();
    if (after.segments.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = n - 1 - i;
        if (after.segments[i] != before.segments[j]) return false;
        const double* a = &after.coords[4 * i];
        const double* b = &before.coords[4 * j];
        // A reversed segment swaps its ends: the new start (a[0], a[1]) must be the old end (b[2],
        // b[3]), and the other way round.
        if (!SameBits(a[0], b[2]) || !SameBits(a[1], b[3]) || !SameBits(a[2], b[0]) || !SameBits(a[3], b[1]))
            return false;
    }
    return true;
}

bool IsUnchanged(const ObjectShape& before, const ObjectShape& after) {
    if (before.segments != after.segments) return false;
    for (std::size_t i = 0; i < before.coords.size(); ++i)
        if (!SameBits(before.coords[i], after.coords[i])) return false;
    return true;
}

} // namespace

RingSnapshot::RingSnapshot(const Ring& ring) {
    for (PathObject* o : ring.Objects()) {
        objects_.push_back(o);
        shapes_.push_back(ShapeOf(o));
    }
}

std::vector<int> RingSnapshot::Order(const PathObject* head) const {
    std::vector<int> order;
    if (head == nullptr) return order;
    const PathObject* o = head;
    do {
        const auto it = std::find(objects_.begin(), objects_.end(), o);
        order.push_back(it == objects_.end() ? -1 : static_cast<int>(it - objects_.begin()));
        // Stops a walk that never comes back to head. With three recorded objects it gives up at
        // four entries, which Check then rejects by length.
        if (order.size() > objects_.size()) break;
        o = o->next;
    } while (o != head);
    return order;
}

std::string RingSnapshot::Check(const PathObject* head) const {
    std::ostringstream err;
    std::vector<int> order = Order(head);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(objects_.size());
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<int>(i);
    // Rejects lost, repeated and foreign objects (-1) alike. It has to come before the walk below,
    // since a match also proves that the next links lead back to head.
    if (sorted != expected) return "objects are not a permutation of the input";
    const PathObject* o = head;
    do {
        if (o->next->prev != o) return "object links broken";
        o = o->next;
    } while (o != head);
    for (int i : order) {
        const ObjectShape& before = shapes_[static_cast<std::size_t>(i)];
        const ObjectShape after = ShapeOf(objects_[static_cast<std::size_t>(i)]);
        for (std::size_t s = 0; s < after.segments.size(); ++s)
            if (after.segments[s]->next->prev != after.segments[s]) err << "segment links broken in " << i << "; ";
        const std::size_t n = before.segments.size();
        if (n == 0) {
            if (!after.segments.empty()) err << "object " << i << " gained segments; ";
            continue;
        }
        // Judged on the recorded shape, not on the ordered one. With n = 4 the last end point is
        // coords[14] and coords[15].
        const bool closed = before.coords[0] == before.coords[4 * n - 2] && before.coords[1] == before.coords[4 * n - 1];
        const bool ok = closed ? IsRotation(before, after) : (IsUnchanged(before, after) || IsReversal(before, after));
        if (!ok) err << "object " << i << (closed ? " is not a rotation; " : " is neither unchanged nor reversed; ");
    }
    return err.str();
}

std::vector<double> Signature(const PathObject* head, const std::vector<const PathObject*>& original) {
    std::vector<double> sig;
    if (head == nullptr) return sig;
    const PathObject* o = head;
    do {
        const auto it = std::find(original.begin(), original.end(), o);
        // The position in the original ring stands in for the pointer, which would differ between
        // copies. An object not found gets original.size().
        sig.push_back(static_cast<double>(it - original.begin()));
        const ObjectShape shape = ShapeOf(o);
        sig.insert(sig.end(), shape.coords.begin(), shape.coords.end());
        o = o->next;
    } while (o != head);
    return sig;
}

namespace {

PathObject* RandomPolygon(std::mt19937_64& rng, double cx, double cy, double r, bool grid) {
    std::uniform_int_distribution<int> sides(3, 9);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int n = sides(rng);
    const double turn = unit(rng) * 6.283185307179586;
    std::vector<XY> pts;
    for (int i = 0; i < n; ++i) {
        const double a = turn + 6.283185307179586 * i / n;
        double x = cx + r * std::cos(a);
        double y = cy + r * std::sin(a);
        if (grid) {
            x = std::round(x);
            y = std::round(y);
        }
        pts.push_back({x, y});
    }
    // Repeats the first point itself instead of computing the angle for i = n, since closedness is
    // tested by exact equality and rounding could leave a gap.
    pts.push_back(pts.front());
    return MakePolyline(pts);
}

PathObject* RandomOpen(std::mt19937_64& rng, double cx, double cy, double r, bool grid) {
    std::uniform_int_distribution<int> count(2, 6);
    std::uniform_real_distribution<double> off(-r, r);
    std::vector<XY> pts;
    const int n = count(rng);
    for (int i = 0; i < n; ++i) {
        double x = cx + off(rng);
        double y = cy + off(rng);
        if (grid) {
            x = std::round(x);
            y = std::round(y);
        }
        pts.push_back({x, y});
    }
    // Points can coincide, above all on the grid; moving the last one by 1 keeps the polyline
    // open.
    if (pts.front().x == pts.back().x && pts.front().y == pts.back().y) pts.back().x += 1.0;
    return MakePolyline(pts);
}

} // namespace

Ring RandomRing(std::mt19937_64& rng, int objects) {
    std::uniform_real_distribution<double> pos(0.0, 400.0);
    std::uniform_real_distribution<double> size(1.0, 30.0);
    std::uniform_int_distribution<int> kind(0, 9);
    Ring ring;
    while (objects > 0) {
        // Every draw advances the shared generator, so adding, dropping or reordering one changes
        // the rings that existing seeds produce.
        const bool grid = kind(rng) < 4;
        double cx = pos(rng), cy = pos(rng), r = size(rng);
        if (grid) {
            cx = std::round(cx / 10) * 10;
            cy = std::round(cy / 10) * 10;
            r = std::round(r);
        }
        const int k = kind(rng);
        if (k < 2) {
            ring.Add(RandomOpen(rng, cx, cy, r, grid));
            --objects;
        } else if (k < 4) { // nested rectangles, sometimes identical
            const int depth = 1 + kind(rng) % 3;
            for (int d = 0; d < depth && objects > 0; ++d, --objects) {
                // Outermost first: r = 30 and depth 3 give half sizes 30, 20 and 10.
                const double h = r * (depth - d) / depth;
                ring.Add(MakeRect(cx - h, cy - h, cx + h, cy + h));
                // The twin uses up one object of its own. With one left, the count drops to 0, no
                // twin is added, and the loop step takes it to -1; the loops therefore test for >
                // 0, and the ring still gets exactly the number asked for.
                if (kind(rng) == 0 && --objects > 0) ring.Add(MakeRect(cx - h, cy - h, cx + h, cy + h));
            }
        } else {
            ring.Add(RandomPolygon(rng, cx, cy, r, grid));
            --objects;
        }
    }
    return ring;
}

} // namespace tressle::test
