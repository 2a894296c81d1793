// The containment order written the plain way: every pick and every adoption
// scans all unplaced siblings. The fast order must agree with it exactly.
#include "reference_containment.h"

#include <algorithm>

#include "object_start.h"
#include "polygon_tests.h"

namespace tressle::test {
namespace {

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
            nodes_[i].closed = IsClosedPath(objects[i]);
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
        PathPoint p = settings_.sweep.start;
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

    void EmitNode(const ContainmentNode& n, PathPoint& p, std::vector<PathObject*>& order) const {
        if (settings_.sweep.autoStart) {
            ApplyNearestStart(n.object, p);
            p = ObjectEnd(n.object);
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
                                        IsPolygonInside(m.object->segments, w.object->segments)))
                best = i;
        }
        return best;
    }

    void AdoptContainedSiblings(int parent, std::vector<int>& unplaced) {
        const PathObject* n = at(parent).object;
        std::vector<int> kept;
        for (std::size_t i = unplaced.size(); i-- > 0;) {
            const PathObject* m = at(unplaced[i]).object;
            const PathPoint centre{(m->minX + m->maxX) / 2.0, (m->minY + m->maxY) / 2.0};
            if (BoxWithin(m, n) && IsPointInPolygon(n->segments, centre))
                at(parent).children.push_back(unplaced[i]);
            else
                kept.push_back(unplaced[i]);
        }
        unplaced.assign(kept.rbegin(), kept.rend());
    }

    void OrderSiblings(std::vector<int>& ring) {
        std::vector<PathObject*> objects;
        objects.reserve(ring.size());
        for (int i : ring) objects.push_back(at(i).object);
        SweepSettings sweep = settings_.sweep;
        if (settings_.defaultBands) sweep.sizes = ComputeDefaultBands(objects, sweep.sizes);
        const std::vector<PathObject*> ordered = JoinSweep(OrderByBands(objects, sweep));
        std::vector<std::pair<PathObject*, int>> lookup;
        lookup.reserve(ring.size());
        for (std::size_t i = 0; i < ring.size(); ++i) lookup.emplace_back(objects[i], ring[i]);
        std::sort(lookup.begin(), lookup.end());
        for (std::size_t i = 0; i < ordered.size(); ++i)
            ring[i] = std::lower_bound(lookup.begin(), lookup.end(), std::make_pair(ordered[i], -1))->second;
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
