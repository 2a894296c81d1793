// A static k-d tree over one box per owner, with lazy deletion. Nearest()
// finds the same owner as a plain scan in owner order: the smallest exact
// distance, the lowest owner on ties.
#pragma once

#include <cstdint>
#include <vector>

#include "path_point.h"

namespace tressle {

struct Box {
    double minX, minY, maxX, maxY;
};

// Lower bound of the squared distance from p to any point of the box; never
// above SquaredDistance() of such a point, since every step of both rounds
// monotonically.
inline double BoxDistance(const Box& b, PathPoint p) {
    const double dx = p.x < b.minX ? b.minX - p.x : (p.x > b.maxX ? p.x - b.maxX : 0.0);
    const double dy = p.y < b.minY ? b.minY - p.y : (p.y > b.maxY ? p.y - b.maxY : 0.0);
    return dx * dx + dy * dy;
}

class BoxIndex {
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    // Owner i has boxes[i].
    explicit BoxIndex(const std::vector<Box>& boxes);

    // The live owner with the smallest exact(owner), the lowest owner on ties,
    // or kNone. exact(owner) must not be below the distance from p to the
    // owner's box; the winner's value is left in bestDistance.
    template <typename Exact>
    std::uint32_t Nearest(PathPoint p, Exact&& exact, double& bestDistance) const {
        std::uint32_t best = kNone;
        if (!nodes_.empty()) Search(0, p, exact, bestDistance, best);
        return best;
    }

    void Remove(std::uint32_t owner);

    // Live owners whose box lies inside the range (bounds included), ascending.
    std::vector<std::uint32_t> OwnersWithin(const Box& range) const { return Query(range, true); }
    // Live owners whose box meets the range (bounds included), ascending.
    std::vector<std::uint32_t> OwnersMeeting(const Box& range) const { return Query(range, false); }

private:
    struct Item {
        Box box;
        std::uint32_t owner;
    };
    struct Node {
        Box box;
        std::uint32_t begin, end; // range of items_
        std::uint32_t alive;
        std::int32_t left = -1, right = -1;
    };
    std::int32_t Build(std::uint32_t begin, std::uint32_t end);
    std::vector<std::uint32_t> Query(const Box& range, bool within) const;

    template <typename Exact>
    void Search(std::int32_t index, PathPoint p, Exact& exact, double& bestD, std::uint32_t& best) const {
        const Node& node = nodes_[static_cast<std::size_t>(index)];
        if (node.alive == 0 || (best != kNone && BoxDistance(node.box, p) > bestD)) return;
        if (node.left < 0) {
            for (std::uint32_t i = node.begin; i < node.end; ++i) {
                const Item& item = items_[i];
                if (dead_[i] || (best != kNone && BoxDistance(item.box, p) > bestD)) continue;
                const double d = exact(item.owner);
                if (best == kNone || d < bestD || (d == bestD && item.owner < best)) {
                    bestD = d;
                    best = item.owner;
                }
            }
            return;
        }
        const Node& l = nodes_[static_cast<std::size_t>(node.left)];
        const Node& r = nodes_[static_cast<std::size_t>(node.right)];
        const bool leftFirst = BoxDistance(l.box, p) <= BoxDistance(r.box, p);
        Search(leftFirst ? node.left : node.right, p, exact, bestD, best);
        Search(leftFirst ? node.right : node.left, p, exact, bestD, best);
    }

    std::vector<Item> items_;           // in tree order
    std::vector<std::uint32_t> place_;  // owner -> index in items_
    std::vector<std::uint8_t> dead_;    // per index in items_
    std::vector<Node> nodes_;
};

} // namespace tressle
