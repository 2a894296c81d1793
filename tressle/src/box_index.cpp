/*
 * Answers which boxes touch or lie within a range, using a balanced tree over an array of items
 * that Build reorders so each node owns a contiguous slice. Removal keeps the tree's shape: it
 * marks the item dead and lowers the live count on the path from the root, which lets Query skip
 * emptied subtrees.
 */
#include "box_index.h"

#include <algorithm>
#include <array>
#include <limits>

namespace tressle {
namespace {

constexpr std::uint32_t kLeafSize = 8;

double CentreX(const Box& b) { return b.minX + (b.maxX - b.minX) / 2.0; }
double CentreY(const Box& b) { return b.minY + (b.maxY - b.minY) / 2.0; }

} // namespace

BoxIndex::BoxIndex(const std::vector<Box>& boxes) {
    const auto n = static_cast<std::uint32_t>(boxes.size());
    items_.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) items_.push_back({boxes[i], i});
    // Indexed by position in items_, not by owner; place_ translates from one to the other.
    dead_.assign(n, 0);
    if (n == 0) return;
    // Splitting nine or more items leaves at least four on each side, so the node count stays
    // within this reserve: 20 items make 7 nodes, and 12 are reserved.
    nodes_.reserve(4 * (n / kLeafSize + 1));
    Build(0, n);
    place_.resize(n);
    // Must follow Build, which permutes items_; positions taken earlier would be stale.
    for (std::uint32_t i = 0; i < n; ++i) place_[items_[i].owner] = i;
}

std::int32_t BoxIndex::Build(std::uint32_t begin, std::uint32_t end) {
    Node node{};
    node.box = items_[begin].box;
    double cMinX = std::numeric_limits<double>::infinity(), cMaxX = -cMinX;
    double cMinY = cMinX, cMaxY = -cMinX;
    for (std::uint32_t i = begin; i < end; ++i) {
        const Box& b = items_[i].box;
        node.box.minX = std::min(node.box.minX, b.minX);
        node.box.minY = std::min(node.box.minY, b.minY);
        node.box.maxX = std::max(node.box.maxX, b.maxX);
        node.box.maxY = std::max(node.box.maxY, b.maxY);
        cMinX = std::min(cMinX, CentreX(b));
        cMaxX = std::max(cMaxX, CentreX(b));
        cMinY = std::min(cMinY, CentreY(b));
        cMaxY = std::max(cMaxY, CentreY(b));
    }
    node.begin = begin;
    node.end = end;
    node.alive = end - begin;
    const auto self = static_cast<std::int32_t>(nodes_.size());
    nodes_.push_back(node);
    if (end - begin <= kLeafSize) return self;
    // Splits across the wider spread of box centres. The cut is by count, not coordinate, so boxes
    // with identical centres still halve and the recursion ends.
    const bool splitX = cMaxX - cMinX >= cMaxY - cMinY;
    const std::uint32_t mid = begin + (end - begin) / 2;
    std::nth_element(items_.begin() + begin, items_.begin() + mid, items_.begin() + end,
                     [splitX](const Item& a, const Item& b) {
                         return splitX ? CentreX(a.box) < CentreX(b.box) : CentreY(a.box) < CentreY(b.box);
                     });
    const std::int32_t left = Build(begin, mid);
    const std::int32_t right = Build(mid, end);
    // The parent is reached by index again because the recursive calls append to nodes_, which may
    // move its elements.
    nodes_[static_cast<std::size_t>(self)].left = left;
    nodes_[static_cast<std::size_t>(self)].right = right;
    return self;
}

void BoxIndex::Remove(std::uint32_t owner) {
    if (owner >= place_.size()) return;
    const std::uint32_t pos = place_[owner];
    // A second removal must stop here, or the unsigned live counts would be lowered twice for one
    // item.
    if (dead_[pos]) return;
    dead_[pos] = 1;
    std::int32_t index = 0;
    while (index >= 0) {
        Node& node = nodes_[static_cast<std::size_t>(index)];
        --node.alive;
        if (node.left < 0) break;
        // The left child's end is the split position, so comparing pos with it finds the slice
        // that holds the item.
        index = pos < nodes_[static_cast<std::size_t>(node.left)].end ? node.left : node.right;
    }
}

std::vector<std::uint32_t> BoxIndex::Query(const Box& range, bool within) const {
    std::vector<std::uint32_t> owners;
    // Each level leaves at most one sibling on the stack; the tree is balanced.
    std::array<std::int32_t, 128> stack;
    std::size_t depth = 0;
    if (!nodes_.empty()) stack[depth++] = 0;
    while (depth > 0) {
        const Node& node = nodes_[static_cast<std::size_t>(stack[--depth])];
        const Box& b = node.box;
        // Boxes that merely touch the range count as overlapping. This pruning also serves the
        // within case, as a box inside the range overlaps it. Node boxes do not shrink on removal,
        // hence the separate live count.
        if (node.alive == 0 || b.maxX < range.minX || b.minX > range.maxX || b.maxY < range.minY ||
            b.minY > range.maxY)
            continue;
        if (node.left >= 0) {
            stack[depth++] = node.left;
            stack[depth++] = node.right;
            continue;
        }
        for (std::uint32_t i = node.begin; i < node.end; ++i) {
            const Box& q = items_[i].box;
            const bool hit = within ? q.minX >= range.minX && q.maxX <= range.maxX && q.minY >= range.minY &&
                                          q.maxY <= range.maxY
                                    : q.maxX >= range.minX && q.minX <= range.maxX && q.maxY >= range.minY &&
                                          q.minY <= range.maxY;
            if (!dead_[i] && hit) owners.push_back(items_[i].owner);
        }
    }
    // The traversal yields tree order; sorting makes the result ascend by owner, whatever the
    // tree's layout.
    std::sort(owners.begin(), owners.end());
    return owners;
}

} // namespace tressle
