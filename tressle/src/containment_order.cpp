#include "containment_order.h"

#include <algorithm>
#include <functional>

#include "box_index.h"
#include "object_table.h"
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
// in the ring on equal widths), and a box index. Node ids are table ids.
class UnplacedSiblings {
public:
    UnplacedSiblings(const ObjectTable& table, const std::vector<int>& ring)
        : ring_(ring), boxes_(Boxes(table, ring)), index_(boxes_), removed_(ring.size(), 0), left_(ring.size()) {
        std::vector<std::pair<double, std::uint32_t>> byWidth(ring.size());
        for (std::uint32_t i = 0; i < ring.size(); ++i) byWidth[i] = {boxes_[i].maxX - boxes_[i].minX, i};
        std::sort(byWidth.begin(), byWidth.end(), std::greater<>());
        byWidth_.reserve(ring.size());
        for (const auto& w : byWidth) byWidth_.push_back(w.second);
    }

    bool empty() const { return left_ == 0; }
    int id(std::uint32_t pos) const { return ring_[pos]; }
    const Box& box(std::uint32_t pos) const { return boxes_[pos]; }
    // Widest unplaced position, the last in the ring on equal widths.
    std::uint32_t Widest() {
        while (removed_[byWidth_[next_]]) ++next_;
        return byWidth_[next_];
    }

    // Unplaced positions whose box lies in `box`, ascending.
    void Within(const Box& box, std::vector<std::uint32_t>& out) const { index_.OwnersWithin(box, out); }

    void Remove(std::uint32_t pos) {
        removed_[pos] = 1;
        --left_;
        index_.Remove(pos);
    }

private:
    static std::vector<Box> Boxes(const ObjectTable& table, const std::vector<int>& ring) {
        std::vector<Box> boxes;
        boxes.reserve(ring.size());
        for (int i : ring) boxes.push_back(table.box(static_cast<ObjectTable::Id>(i)));
        return boxes;
    }

    const std::vector<int>& ring_;
    std::vector<Box> boxes_; // per position
    BoxIndex index_;
    std::vector<std::uint32_t> byWidth_; // widest first, later positions first on equal widths
    std::size_t next_ = 0;              // byWidth_ before next_ is all placed
    std::vector<std::uint8_t> removed_;
    std::size_t left_ = 0;
};

bool SameBox(const Box& a, const Box& b) {
    return a.minX == b.minX && a.minY == b.minY && a.maxX == b.maxX && a.maxY == b.maxY;
}

class ContainmentTree {
public:
    // Node i holds table id i.
    ContainmentTree(ObjectTable& table, const ContainmentSettings& settings) : table_(table), settings_(settings) {
        nodes_.resize(table.size());
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            nodes_[i].object = table.object(static_cast<ObjectTable::Id>(i));
            nodes_[i].closed = table.closed(static_cast<ObjectTable::Id>(i));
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
    std::vector<PathObject*> Emit() {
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
                if (!stack.empty()) EmitNode((*stack.back().ring)[stack.back().next++], p, order);
                continue;
            }
            const int i = (*top.ring)[top.next];
            const ContainmentNode& n = at(i);
            if (n.children.empty()) {
                EmitNode(i, p, order);
                ++top.next;
            } else {
                stack.push_back({&n.children, 0});
            }
        }
        return order;
    }

private:
    ContainmentNode& at(int i) { return nodes_[static_cast<std::size_t>(i)]; }
    static ObjectTable::Id Id(int i) { return static_cast<ObjectTable::Id>(i); }

    void EmitNode(int i, PathPoint& p, std::vector<PathObject*>& order) {
        if (settings_.sweep.autoStart) {
            table_.ApplyNearestStart(Id(i), p);
            p = table_.end(Id(i));
        }
        order.push_back(at(i).object);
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
    // the ring as it came; the unplaced nodes keep their ring order. A closed
    // pick's equal boxes and the nodes it may adopt all lie within its box, so
    // one query serves both.
    void PickAll(std::vector<int>& ring) {
        UnplacedSiblings unplaced(table_, ring);
        std::vector<int> picked;
        picked.reserve(ring.size());
        std::vector<std::uint32_t> within;
        int rank = 0;
        while (!unplaced.empty()) {
            std::uint32_t w = unplaced.Widest();
            const bool closed = at(unplaced.id(w)).closed;
            if (closed) {
                unplaced.Within(unplaced.box(w), within);
                w = PickWidestNode(unplaced, w, within);
            }
            const int winner = ring[w];
            unplaced.Remove(w);
            at(winner).rank = ++rank;
            picked.push_back(winner);
            if (closed) AdoptContainedSiblings(winner, w, unplaced, within);
        }
        ring.assign(picked.rbegin(), picked.rend());
    }

    // Scanning from the end: the widest w, the first scanned on equal widths,
    // unless an equal box scanned later holds the winner's outline. Only the
    // closed winner's equal boxes below it can replace it, in descending
    // position; `within` holds them among the positions inside its box.
    std::uint32_t PickWidestNode(const UnplacedSiblings& unplaced, std::uint32_t w,
                                 const std::vector<std::uint32_t>& within) {
        const Box box = unplaced.box(w);
        for (auto it = std::lower_bound(within.begin(), within.end(), w); it != within.begin();) {
            const std::uint32_t m = *--it;
            const ContainmentNode& candidate = at(unplaced.id(m));
            if (candidate.closed && SameBox(unplaced.box(m), box) &&
                IsPolygonInside(candidate.object->segments, at(unplaced.id(w)).object->segments))
                w = m;
        }
        return w;
    }

    // Unplaced nodes whose box lies in the parent's box and whose box centre
    // lies inside its outline, scanned from the end of the ring. `within` is
    // every such box, the parent's own (at `self`) included.
    void AdoptContainedSiblings(int parent, std::uint32_t self, UnplacedSiblings& unplaced,
                                const std::vector<std::uint32_t>& within) {
        const PathObject* n = at(parent).object;
        for (auto it = within.rbegin(); it != within.rend(); ++it) {
            if (*it == self) continue;
            const Box& m = unplaced.box(*it);
            const PathPoint centre{(m.minX + m.maxX) / 2.0, (m.minY + m.maxY) / 2.0};
            if (!IsPointInPolygon(n->segments, centre)) continue;
            at(parent).children.push_back(unplaced.id(*it));
            unplaced.Remove(*it);
        }
    }

    // Node ids are table ids, so the sweep's order is the ring's.
    void OrderSiblings(std::vector<int>& ring) {
        std::vector<ObjectTable::Id> ids(ring.begin(), ring.end());
        SweepSettings sweep = settings_.sweep;
        if (settings_.defaultBands) sweep.sizes = ComputeDefaultBands(table_, ids, sweep.sizes);
        const std::vector<ObjectTable::Id> ordered = OrderByBands(table_, ids, sweep);
        ring.assign(ordered.begin(), ordered.end());
    }

    // A node picked earlier hands children to an earlier sibling whose box
    // overlaps its own and holds the child's box; the head keeps its children.
    void ReparentOverlapping(std::vector<int>& ring) {
        if (std::none_of(ring.begin() + 1, ring.end(), [&](int i) { return !at(i).children.empty(); })) return;
        std::vector<Box> boxes;
        boxes.reserve(ring.size());
        for (int i : ring) boxes.push_back(table_.box(Id(i)));
        const BoxIndex index(boxes);
        for (std::size_t d = ring.size() - 1; d >= 1; --d) {
            ContainmentNode& donor = at(ring[d]);
            if (donor.children.empty()) continue;
            for (std::uint32_t r : index.OwnersMeeting(boxes[d])) {
                if (r >= d || donor.children.empty()) break;
                ContainmentNode& receiver = at(ring[r]);
                if (donor.rank >= receiver.rank || !BoxesOverlap(boxes[d], boxes[r])) continue;
                std::vector<int> kept;
                for (int c : donor.children) {
                    if (BoxWithin(table_.box(Id(c)), boxes[r]))
                        receiver.children.push_back(c);
                    else
                        kept.push_back(c);
                }
                donor.children.swap(kept);
            }
        }
    }

    static bool BoxWithin(const Box& inner, const Box& outer) {
        return inner.minX >= outer.minX && inner.minY >= outer.minY && inner.maxX <= outer.maxX &&
               inner.maxY <= outer.maxY;
    }
    static bool BoxesOverlap(const Box& a, const Box& b) {
        return b.minX < a.maxX && a.minX < b.maxX && b.minY < a.maxY && a.minY < b.maxY;
    }

    ObjectTable& table_;
    const ContainmentSettings& settings_;
    std::vector<ContainmentNode> nodes_;
    std::vector<int> root_;
};

} // namespace

std::vector<PathObject*> OrderInnerToOuter(const std::vector<PathObject*>& objects,
                                           const ContainmentSettings& settings) {
    if (objects.empty()) return {};
    ObjectTable table(objects);
    ContainmentTree tree(table, settings);
    tree.Build();
    return tree.Emit();
}

} // namespace tressle
