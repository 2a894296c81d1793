/*
 * Answers nearest-point and box queries over a fixed set of points grouped by owner, and lets
 * whole owners be withdrawn. The constructor works out each owner's range of entries, then builds
 * the tree by permuting indexes in order_, so entries_ keeps the order it was given. RemoveOwner
 * marks entries in dead_ and lowers the alive counts from root to leaf, and both queries use those
 * counts to skip emptied subtrees. Boxes are not shrunk on removal, so they may be wider than the
 * live points need, which costs time but not correctness.
 */
#include "point_index.h"

#include <algorithm>
#include <limits>

namespace tressle {
namespace {

constexpr std::uint32_t kLeafSize = 8;

// Lower bound of the squared distance from p to any point of the box; never
// above the distance SquaredDistance() gives for such a point, since every
// step of both computations rounds monotonically.
double BoxDistance(double minX, double minY, double maxX, double maxY, PathPoint p) {
    const double dx = p.x < minX ? minX - p.x : (p.x > maxX ? p.x - maxX : 0.0);
    const double dy = p.y < minY ? minY - p.y : (p.y > maxY ? p.y - maxY : 0.0);
    return dx * dx + dy * dy;
}

} // namespace

PointIndex::PointIndex(std::vector<Entry> entries) : entries_(std::move(entries)) {
    const auto n = static_cast<std::uint32_t>(entries_.size());
    order_.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) order_[i] = i;
    dead_.assign(n, 0);
    std::uint32_t owners = n == 0 ? 0 : entries_.back().owner + 1;
    ownerBegin_.assign(owners + 1, n);
    // Owners must ascend: the last entry sets the owner count, and an owner's entries are treated
    // as one contiguous range. Walking backwards leaves the first entry of each owner, and the
    // next loop gives owners without entries an empty range. Owners 0, 0, 2 yield 0, 2, 2, 3.
    for (std::uint32_t i = n; i-- > 0;) ownerBegin_[entries_[i].owner] = i;
    for (std::uint32_t o = owners; o-- > 0;) ownerBegin_[o] = std::min(ownerBegin_[o], ownerBegin_[o + 1]);
    if (n > 0) {
        nodes_.reserve(2 * (n / kLeafSize + 1));
        Build(0, n);
    }
    // The inverse of order_, so it can only be filled once Build has finished permuting.
    position_.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) position_[order_[i]] = i;
}

std::int32_t PointIndex::Build(std::uint32_t begin, std::uint32_t end) {
    Node node{};
    node.minX = node.minY = std::numeric_limits<double>::infinity();
    node.maxX = node.maxY = -std::numeric_limits<double>::infinity();
    for (std::uint32_t i = begin; i < end; ++i) {
        const PathPoint& q = entries_[order_[i]].point;
        node.minX = std::min(node.minX, q.x);
        node.minY = std::min(node.minY, q.y);
        node.maxX = std::max(node.maxX, q.x);
        node.maxY = std::max(node.maxY, q.y);
    }
    node.begin = begin;
    node.end = end;
    node.alive = end - begin;
    const auto self = static_cast<std::int32_t>(nodes_.size());
    // Stored before the children are built, which puts the root at index 0, where the queries and
    // RemoveOwner start.
    nodes_.push_back(node);
    if (end - begin <= kLeafSize) return self;
    const bool splitX = node.maxX - node.minX >= node.maxY - node.minY;
    // Halving by count rather than by coordinate keeps both sides non-empty even when all points
    // coincide, so the recursion ends. 20 entries split into 10 and 10, then into leaves of 5.
    const std::uint32_t mid = begin + (end - begin) / 2;
    std::nth_element(order_.begin() + begin, order_.begin() + mid, order_.begin() + end,
                     [&](std::uint32_t a, std::uint32_t b) {
                         return splitX ? entries_[a].point.x < entries_[b].point.x
                                       : entries_[a].point.y < entries_[b].point.y;
                     });
    const std::int32_t left = Build(begin, mid);
    const std::int32_t right = Build(mid, end);
    // Reached through the index because the recursive calls may have reallocated nodes_.
    nodes_[static_cast<std::size_t>(self)].left = left;
    nodes_[static_cast<std::size_t>(self)].right = right;
    return self;
}

bool PointIndex::Better(std::uint32_t candidate, double d, double bestD, std::uint32_t best) const {
    if (best == kNone || d < bestD) return true;
    if (d > bestD) return false;
    const Entry& c = entries_[candidate];
    const Entry& b = entries_[best];
    // Equal distances fall back to owner, then rank, so the result does not depend on the order in
    // which leaves are visited.
    return c.owner < b.owner || (c.owner == b.owner && c.rank < b.rank);
}

void PointIndex::Search(std::int32_t index, PathPoint p, double& bestD, std::uint32_t& best) const {
    const Node& node = nodes_[static_cast<std::size_t>(index)];
    if (node.alive == 0) return;
    // Strictly greater: a box at exactly bestD may still hold a tied point with a lower owner or
    // rank.
    if (best != kNone && BoxDistance(node.minX, node.minY, node.maxX, node.maxY, p) > bestD) return;
    if (node.left < 0) {
        for (std::uint32_t i = node.begin; i < node.end; ++i) {
            const std::uint32_t e = order_[i];
            if (dead_[e]) continue;
            const double d = SquaredDistance(entries_[e].point, p);
            if (Better(e, d, bestD, best)) {
                bestD = d;
                best = e;
            }
        }
        return;
    }
    const Node& l = nodes_[static_cast<std::size_t>(node.left)];
    const Node& r = nodes_[static_cast<std::size_t>(node.right)];
    // Visiting the nearer child first tends to lower bestD early, so the other child is more often
    // pruned.
    const bool leftFirst = BoxDistance(l.minX, l.minY, l.maxX, l.maxY, p) <=
                           BoxDistance(r.minX, r.minY, r.maxX, r.maxY, p);
    Search(leftFirst ? node.left : node.right, p, bestD, best);
    Search(leftFirst ? node.right : node.left, p, bestD, best);
}

std::uint32_t PointIndex::Nearest(PathPoint p) const {
    std::uint32_t best = kNone;
    double bestD = 0.0;
    if (!nodes_.empty()) Search(0, p, bestD, best);
    return best;
}

void PointIndex::RemoveOwner(std::uint32_t owner) {
    if (owner + 1 >= ownerBegin_.size()) return;
    for (std::uint32_t e = ownerBegin_[owner]; e < ownerBegin_[owner + 1]; ++e) {
        // Skipping dead entries keeps a repeated removal from lowering the alive counts twice.
        if (dead_[e]) continue;
        dead_[e] = 1;
        const std::uint32_t pos = position_[e];
        std::int32_t index = 0;
        while (index >= 0) {
            Node& node = nodes_[static_cast<std::size_t>(index)];
            --node.alive;
            if (node.left < 0) break;
            // Children split their parent's range at the left child's end, so the entry's position
            // alone picks the path down to its leaf.
            index = pos < nodes_[static_cast<std::size_t>(node.left)].end ? node.left : node.right;
        }
    }
}

std::vector<std::uint32_t> PointIndex::OwnersWithin(double minX, double minY, double maxX, double maxY) const {
    std::vector<std::uint32_t> owners;
    std::vector<std::int32_t> stack;
    if (!nodes_.empty()) stack.push_back(0);
    while (!stack.empty()) {
        const Node& node = nodes_[static_cast<std::size_t>(stack.back())];
        stack.pop_back();
        if (node.alive == 0 || node.maxX < minX || node.minX > maxX || node.maxY < minY || node.minY > maxY)
            continue;
        if (node.left >= 0) {
            stack.push_back(node.left);
            stack.push_back(node.right);
            continue;
        }
        for (std::uint32_t i = node.begin; i < node.end; ++i) {
            const std::uint32_t e = order_[i];
            const PathPoint& q = entries_[e].point;
            if (!dead_[e] && q.x >= minX && q.x <= maxX && q.y >= minY && q.y <= maxY)
                owners.push_back(entries_[e].owner);
        }
    }
    // Leaves come in tree order and an owner may have several points in the box, hence the sort
    // before removing duplicates.
    std::sort(owners.begin(), owners.end());
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    return owners;
}

} // namespace tressle
