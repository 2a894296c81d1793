// The containment order written the plain way: every pick and every adoption
// scans all unplaced siblings. The fast order must agree with it exactly.
#include "reference_containment.h"

#include <algorithm>

#include "reference_order.h"

namespace tressle::test {
namespace {

struct Pt {
    double x, y;
};

bool Same(Pt a, Pt b) { return a.x == b.x && a.y == b.y; }
Pt SegStart(const PathSegment* s) { return {s->startX, s->startY}; }
Pt SegEnd(const PathSegment* s) { return {s->endX, s->endY}; }
bool IsClosed(const PathObject* o) { return Same(SegStart(o->segments), SegEnd(o->segments->prev)); }
double D2(Pt a, Pt b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// The quadrant of q about p, 1 to 4 counter-clockwise from the lower left.
int Quadrant(Pt q, Pt p) {
    if (q.x <= p.x && q.y <= p.y) return 1;
    if (q.x > p.x && q.y <= p.y) return 2;
    if (q.x > p.x && q.y > p.y) return 3;
    return 4;
}

// Quadrant winding of the polygon (the head's start, then every segment's
// end, repeated vertices skipped) about p: inside when it winds once.
bool PointInPolygon(const PathSegment* ring, Pt p) {
    int segments = 0;
    const PathSegment* s = ring;
    do {
        ++segments;
        s = s->next;
    } while (s != ring);
    if (segments < 3) return false;
    const Pt v0 = SegStart(ring);
    s = ring;
    while (Same(SegEnd(s), v0)) {
        s = s->next;
        if (s == ring) return false;
    }
    Pt u = v0;
    int q = Quadrant(v0, p);
    int sum = 0;
    while (true) {
        const Pt v = SegEnd(s);
        const int q2 = Quadrant(v, p);
        const int d = q2 - q;
        int step = d;
        if (d == 3) {
            step = -1;
        } else if (d == -3) {
            step = 1;
        } else if (d == 2 || d == -2) {
            const double x = v.x - (u.x - v.x) * (v.y - p.y) / (u.y - v.y);
            step = x < p.x ? -d : d;
        }
        sum += step;
        u = v;
        q = q2;
        s = s->next;
        while (s != ring && Same(SegEnd(s), u)) s = s->next;
        if (s == ring) break;
    }
    return sum == 4 || sum == -4;
}

bool OnSegment(Pt a, Pt b, Pt c) {
    return (b.x - a.x) * (c.y - a.y) == (b.y - a.y) * (c.x - a.x) && (b.y - c.y) * (c.y - a.y) >= 0 &&
           (b.x - c.x) * (c.x - a.x) >= 0;
}

double Cross(Pt a, Pt b, Pt c) { return (a.x - c.x) * (b.y - c.y) - (b.x - c.x) * (a.y - c.y); }

bool SegmentsMeet(Pt a1, Pt a2, Pt b1, Pt b2) {
    if (!(std::max(a1.x, a2.x) >= std::min(b1.x, b2.x) && std::max(b1.x, b2.x) >= std::min(a1.x, a2.x) &&
          std::max(a1.y, a2.y) >= std::min(b1.y, b2.y) && std::max(b1.y, b2.y) >= std::min(a1.y, a2.y)))
        return false;
    return Cross(b1, a2, a1) * Cross(a2, b2, a1) >= 0 && Cross(b2, a2, b1) * Cross(a1, b2, b1) >= 0;
}

// Inside the polygon or on one of its edges.
bool Covers(const PathSegment* g, Pt p) {
    const PathSegment* s = g;
    do {
        if (OnSegment(SegStart(s), SegEnd(s), p)) return true;
        s = s->next;
    } while (s != g);
    return PointInPolygon(g, p);
}

// The touch-point test: both ends covered; an edge of g that neither touches
// p1-p2 nor is touched by it must not cross it; the stretches between
// consecutive touch points (sorted by x, then y) must be covered at their middle.
bool SegmentInside(const PathSegment* g, Pt p1, Pt p2) {
    if (!Covers(g, p1) || !Covers(g, p2)) return false;
    std::vector<Pt> touches;
    const PathSegment* s = g;
    do {
        const Pt a = SegStart(s), b = SegEnd(s);
        const bool p1On = OnSegment(a, b, p1), p2On = OnSegment(a, b, p2);
        if (p1On && p2On) return true;
        const bool aOn = OnSegment(p1, p2, a), bOn = OnSegment(p1, p2, b);
        if (p1On) touches.push_back(p1);
        if (p2On) touches.push_back(p2);
        if (aOn) touches.push_back(a);
        if (bOn) touches.push_back(b);
        if (!p1On && !p2On && !aOn && !bOn && SegmentsMeet(a, b, p1, p2)) return false;
        s = s->next;
    } while (s != g);
    for (std::size_t i = 0; i < touches.size(); ++i) { // selection sort, the first met on equal keys
        std::size_t least = i;
        for (std::size_t j = i + 1; j < touches.size(); ++j)
            if (touches[j].x < touches[least].x || (touches[j].x == touches[least].x && touches[j].y < touches[least].y))
                least = j;
        std::swap(touches[i], touches[least]);
    }
    for (std::size_t i = 1; i < touches.size(); ++i)
        if (!Covers(g, {(touches[i - 1].x + touches[i].x) / 2.0, (touches[i - 1].y + touches[i].y) / 2.0}))
            return false;
    return true;
}

bool PolygonInside(const PathSegment* g, const PathSegment* h) {
    const PathSegment* s = h;
    do {
        if (!SegmentInside(g, SegStart(s), SegEnd(s))) return false;
        s = s->next;
    } while (s != h);
    return true;
}

// A closed object starts at its segment start strictly nearest to p (the head
// first); an open one is reversed when its end is strictly nearer than its start.
void NearestStart(PathObject* o, Pt p) {
    if (IsClosed(o)) {
        PathSegment* best = o->segments;
        double bestD = D2(SegStart(best), p);
        for (PathSegment* s = o->segments->next; s != o->segments; s = s->next)
            if (D2(SegStart(s), p) < bestD) {
                best = s;
                bestD = D2(SegStart(s), p);
            }
        o->segments = best;
    } else if (D2(SegEnd(o->segments->prev), p) < D2(SegStart(o->segments), p)) {
        ReversePathObject(o);
    }
}

// One node of the containment tree; nodes are indexes into the side table.
struct ContainmentNode {
    PathObject* object = nullptr;
    bool closed = false;
    int rank = 0;
    std::vector<int> children; // ring order
};

class ContainmentTree {
public:
    ContainmentTree(const std::vector<PathObject*>& objects, const ContainmentSettings& settings)
        : settings_(settings) {
        nodes_.resize(objects.size());
        for (std::size_t i = 0; i < objects.size(); ++i) {
            nodes_[i].object = objects[i];
            nodes_[i].closed = IsClosed(objects[i]);
            root_.push_back(static_cast<int>(i));
        }
    }

    // Each ring is processed after the ring holding its parent, so it sees the
    // children that ReparentOverlapping moved into it.
    void Build() {
        std::vector<std::vector<int>*> pending{&root_};
        while (!pending.empty()) {
            std::vector<int>* ring = pending.back();
            pending.pop_back();
            ProcessRing(*ring);
            for (auto it = ring->rbegin(); it != ring->rend(); ++it)
                if (!nodes_[static_cast<std::size_t>(*it)].children.empty())
                    pending.push_back(&nodes_[static_cast<std::size_t>(*it)].children);
        }
    }

    // Post-order: children first, siblings in ring order.
    std::vector<PathObject*> Emit() const {
        std::vector<PathObject*> order;
        order.reserve(nodes_.size());
        Pt p{settings_.sweep.start.x, settings_.sweep.start.y};
        struct Frame {
            const std::vector<int>* ring;
            std::size_t next;
        };
        std::vector<Frame> stack{{&root_, 0}};
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next == top.ring->size()) {
                stack.pop_back();
                if (!stack.empty()) EmitNode(node(*stack.back().ring, stack.back().next++), p, order);
                continue;
            }
            const ContainmentNode& n = node(*top.ring, top.next);
            if (n.children.empty()) {
                EmitNode(n, p, order);
                ++top.next;
            } else {
                stack.push_back({&n.children, 0});
            }
        }
        return order;
    }

private:
    const ContainmentNode& node(const std::vector<int>& ring, std::size_t i) const {
        return nodes_[static_cast<std::size_t>(ring[i])];
    }
    ContainmentNode& at(int i) { return nodes_[static_cast<std::size_t>(i)]; }

    void EmitNode(const ContainmentNode& n, Pt& p, std::vector<PathObject*>& order) const {
        if (settings_.sweep.autoStart) {
            NearestStart(n.object, p);
            p = SegEnd(n.object->segments->prev);
        }
        order.push_back(n.object);
    }

    void ProcessRing(std::vector<int>& ring) {
        PickAll(ring);
        if (ring.size() > 1) {
            OrderSiblings(ring);
            ReparentOverlapping(ring);
        }
    }

    // Repeated PickWidestNode with adoption; the ring ends in picking order,
    // latest first, as each pick moves to the head.
    void PickAll(std::vector<int>& ring) {
        std::vector<int> unplaced = ring;
        std::vector<int> picked;
        int rank = 0;
        while (!unplaced.empty()) {
            const std::size_t w = PickWidestNode(unplaced);
            const int winner = unplaced[w];
            unplaced.erase(unplaced.begin() + static_cast<std::ptrdiff_t>(w));
            at(winner).rank = ++rank;
            picked.push_back(winner);
            if (at(winner).closed) AdoptContainedSiblings(winner, unplaced);
        }
        ring.assign(picked.rbegin(), picked.rend());
    }

    // Scanning from the end: the widest, the first scanned on equal widths,
    // unless an equal box holds the winner's outline.
    std::size_t PickWidestNode(const std::vector<int>& unplaced) {
        std::size_t best = unplaced.size() - 1;
        for (std::size_t i = unplaced.size() - 1; i-- > 0;) {
            const ContainmentNode& m = at(unplaced[i]);
            const ContainmentNode& w = at(unplaced[best]);
            if (Width(m) > Width(w) || (SameBox(m, w) && m.closed && w.closed &&
                                        PolygonInside(m.object->segments, w.object->segments)))
                best = i;
        }
        return best;
    }

    void AdoptContainedSiblings(int parent, std::vector<int>& unplaced) {
        const PathObject* n = at(parent).object;
        std::vector<int> kept;
        for (std::size_t i = unplaced.size(); i-- > 0;) {
            const PathObject* m = at(unplaced[i]).object;
            const Pt centre{(m->minX + m->maxX) / 2.0, (m->minY + m->maxY) / 2.0};
            if (BoxWithin(m, n) && PointInPolygon(n->segments, centre))
                at(parent).children.push_back(unplaced[i]);
            else
                kept.push_back(unplaced[i]);
        }
        unplaced.assign(kept.rbegin(), kept.rend());
    }

    // The plain sweep over the ring's objects, linked as a ring of their own,
    // always from the optimizer's start point.
    void OrderSiblings(std::vector<int>& ring) {
        std::vector<PathObject*> objects;
        objects.reserve(ring.size());
        for (int i : ring) objects.push_back(at(i).object);
        const SweepSettings& sweep = settings_.sweep;
        PathObject* head =
            ReferenceSweep(ReferenceLink(objects), {sweep.autoStart ? 1 : 0, sweep.startSide, settings_.defaultBands,
                                                    sweep.sizes.cellWidth, sweep.sizes.bandHeight, sweep.start.x,
                                                    sweep.start.y});
        std::vector<std::pair<PathObject*, int>> lookup;
        lookup.reserve(ring.size());
        for (std::size_t i = 0; i < ring.size(); ++i) lookup.emplace_back(objects[i], ring[i]);
        std::sort(lookup.begin(), lookup.end());
        PathObject* o = head;
        for (std::size_t i = 0; i < ring.size(); ++i, o = o->next)
            ring[i] = std::lower_bound(lookup.begin(), lookup.end(), std::make_pair(o, -1))->second;
    }

    // A node picked earlier hands children to an earlier sibling whose box
    // overlaps its own and holds the child's box; the head keeps its children.
    void ReparentOverlapping(std::vector<int>& ring) {
        for (std::size_t d = ring.size() - 1; d >= 1; --d) {
            ContainmentNode& donor = at(ring[d]);
            for (std::size_t r = 0; r < d && !donor.children.empty(); ++r) {
                ContainmentNode& receiver = at(ring[r]);
                if (donor.rank >= receiver.rank || !BoxesOverlap(donor.object, receiver.object)) continue;
                std::vector<int> kept;
                for (int c : donor.children) {
                    if (BoxWithin(at(c).object, receiver.object))
                        receiver.children.push_back(c);
                    else
                        kept.push_back(c);
                }
                donor.children.swap(kept);
            }
        }
    }

    static double Width(const ContainmentNode& n) { return n.object->maxX - n.object->minX; }
    static bool SameBox(const ContainmentNode& a, const ContainmentNode& b) {
        return a.object->minX == b.object->minX && a.object->minY == b.object->minY &&
               a.object->maxX == b.object->maxX && a.object->maxY == b.object->maxY;
    }
    static bool BoxWithin(const PathObject* inner, const PathObject* outer) {
        return inner->minX >= outer->minX && inner->minY >= outer->minY && inner->maxX <= outer->maxX &&
               inner->maxY <= outer->maxY;
    }
    static bool BoxesOverlap(const PathObject* a, const PathObject* b) {
        return b->minX < a->maxX && a->minX < b->maxX && b->minY < a->maxY && a->minY < b->maxY;
    }

    const ContainmentSettings& settings_;
    std::vector<ContainmentNode> nodes_;
    std::vector<int> root_;
};

} // namespace

std::vector<PathObject*> ReferenceInnerToOuter(const std::vector<PathObject*>& objects,
                                               const ContainmentSettings& settings) {
    if (objects.empty()) return {};
    ContainmentTree tree(objects, settings);
    tree.Build();
    return tree.Emit();
}

} // namespace tressle::test
