#include "containment_order.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <set>

#include "box_index.h"
#include "object_start.h"
#include "polygon_tests.h"

namespace tressle {
namespace {

// One node of the containment tree; nodes are indexes into the side table.
struct ContainmentNode {
    PathObject* object = nullptr;
    bool closed = false;
    int rank = 0;
    std::vector<int> children; // ring order
};

// The unplaced nodes of one sibling ring by position: widest first (the last
// in the ring on equal widths), groups of identical boxes, and a box index.
class UnplacedSiblings {
public:
    UnplacedSiblings(const std::vector<ContainmentNode>& nodes, const std::vector<int>& ring)
        : nodes_(nodes), ring_(ring), index_(Boxes(nodes, ring)), group_(ring.size(), kNoGroup) {
        byWidth_.resize(ring.size());
        for (std::uint32_t i = 0; i < ring.size(); ++i) byWidth_[i] = i;
        std::sort(byWidth_.begin(), byWidth_.end(), [&](std::uint32_t a, std::uint32_t b) {
            const double wa = Width(node(a)), wb = Width(node(b));
            return wa > wb || (!(wb > wa) && a > b);
        });
        removed_.assign(ring.size(), 0);
        left_ = ring.size();
        GroupEqualBoxes();
    }

    bool empty() const { return left_ == 0; }
    const ContainmentNode& node(std::uint32_t pos) const { return nodes_[static_cast<std::size_t>(ring_[pos])]; }
    int id(std::uint32_t pos) const { return ring_[pos]; }
    // Widest unplaced position, the last in the ring on equal widths.
    std::uint32_t Widest() {
        while (removed_[byWidth_[next_]]) ++next_;
        return byWidth_[next_];
    }

    // Unplaced positions below pos with exactly pos's box, descending.
    std::vector<std::uint32_t> SameBoxBelow(std::uint32_t pos) const {
        std::vector<std::uint32_t> out;
        if (group_[pos] == kNoGroup) return out;
        const std::set<std::uint32_t>& g = groups_[group_[pos]];
        for (auto it = std::make_reverse_iterator(g.lower_bound(pos)); it != g.rend(); ++it) out.push_back(*it);
        return out;
    }

    std::vector<std::uint32_t> Within(const Box& box) const { return index_.OwnersWithin(box); }

    void Remove(std::uint32_t pos) {
        removed_[pos] = 1;
        --left_;
        index_.Remove(pos);
        if (group_[pos] != kNoGroup) groups_[group_[pos]].erase(pos);
    }

private:
    static constexpr std::uint32_t kNoGroup = UINT32_MAX;

    static double Width(const ContainmentNode& n) { return n.object->maxX - n.object->minX; }
    static std::array<double, 4> BoxKey(const PathObject* o) { return {o->minX, o->minY, o->maxX, o->maxY}; }

    static std::vector<Box> Boxes(const std::vector<ContainmentNode>& nodes, const std::vector<int>& ring) {
        std::vector<Box> boxes;
        boxes.reserve(ring.size());
        for (int i : ring) {
            const PathObject* o = nodes[static_cast<std::size_t>(i)].object;
            boxes.push_back({o->minX, o->minY, o->maxX, o->maxY});
        }
        return boxes;
    }

    void GroupEqualBoxes() {
        std::vector<std::uint32_t> order(ring_.size());
        for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return BoxKey(node(a).object) < BoxKey(node(b).object);
        });
        for (std::size_t i = 0; i < order.size();) {
            std::size_t j = i + 1;
            while (j < order.size() && BoxKey(node(order[j]).object) == BoxKey(node(order[i]).object)) ++j;
            if (j - i > 1) {
                groups_.emplace_back(order.begin() + static_cast<std::ptrdiff_t>(i),
                                     order.begin() + static_cast<std::ptrdiff_t>(j));
                for (std::size_t k = i; k < j; ++k) group_[order[k]] = static_cast<std::uint32_t>(groups_.size() - 1);
            }
            i = j;
        }
    }

    const std::vector<ContainmentNode>& nodes_;
    const std::vector<int>& ring_;
    BoxIndex index_;
    std::vector<std::uint32_t> byWidth_; // widest first, later positions first on equal widths
    std::size_t next_ = 0;              // byWidth_ before next_ is all placed
    std::vector<std::uint8_t> removed_;
    std::size_t left_ = 0;
    std::vector<std::uint32_t> group_; // per position
    std::vector<std::set<std::uint32_t>> groups_;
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
    // latest first, as each pick moves to the head. Positions are places in
    // the ring as it came; the unplaced nodes keep their ring order.
    void PickAll(std::vector<int>& ring) {
        UnplacedSiblings unplaced(nodes_, ring);
        std::vector<int> picked;
        picked.reserve(ring.size());
        int rank = 0;
        while (!unplaced.empty()) {
            const std::uint32_t w = PickWidestNode(unplaced);
            const int winner = ring[w];
            unplaced.Remove(w);
            at(winner).rank = ++rank;
            picked.push_back(winner);
            if (at(winner).closed) AdoptContainedSiblings(winner, unplaced);
        }
        ring.assign(picked.rbegin(), picked.rend());
    }

    // Scanning from the end: the widest, the first scanned on equal widths,
    // unless an equal box scanned later holds the winner's outline. Only the
    // winner's equal-box group can replace it, in descending position.
    std::uint32_t PickWidestNode(UnplacedSiblings& unplaced) {
        std::uint32_t w = unplaced.Widest();
        if (!unplaced.node(w).closed) return w;
        for (std::uint32_t m : unplaced.SameBoxBelow(w)) {
            const ContainmentNode& candidate = unplaced.node(m);
            if (candidate.closed && IsPolygonInside(candidate.object->segments, unplaced.node(w).object->segments))
                w = m;
        }
        return w;
    }

    // Unplaced nodes whose box lies in the parent's box and whose box centre
    // lies inside its outline, scanned from the end of the ring.
    void AdoptContainedSiblings(int parent, UnplacedSiblings& unplaced) {
        const PathObject* n = at(parent).object;
        const std::vector<std::uint32_t> within = unplaced.Within({n->minX, n->minY, n->maxX, n->maxY});
        for (auto it = within.rbegin(); it != within.rend(); ++it) {
            const PathObject* m = unplaced.node(*it).object;
            const PathPoint centre{(m->minX + m->maxX) / 2.0, (m->minY + m->maxY) / 2.0};
            if (!IsPointInPolygon(n->segments, centre)) continue;
            at(parent).children.push_back(unplaced.id(*it));
            unplaced.Remove(*it);
        }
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
        std::vector<Box> boxes;
        boxes.reserve(ring.size());
        for (int i : ring) boxes.push_back(BoxOf(at(i).object));
        const BoxIndex index(boxes);
        for (std::size_t d = ring.size() - 1; d >= 1; --d) {
            ContainmentNode& donor = at(ring[d]);
            if (donor.children.empty()) continue;
            for (std::uint32_t r : index.OwnersMeeting(boxes[d])) {
                if (r >= d || donor.children.empty()) break;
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

    static Box BoxOf(const PathObject* o) { return {o->minX, o->minY, o->maxX, o->maxY}; }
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

std::vector<PathObject*> OrderInnerToOuter(const std::vector<PathObject*>& objects,
                                           const ContainmentSettings& settings) {
    if (objects.empty()) return {};
    ContainmentTree tree(objects, settings);
    tree.Build();
    return tree.Emit();
}

} // namespace tressle
