// A static k-d tree over candidate points grouped by owner, with lazy
// deletion of whole owners. Nearest() finds the same point as a plain scan
// in owner order, then point order, with the same squared-distance doubles.
#pragma once

#include <cstdint>
#include <vector>

#include "path_point.h"

namespace tressle {

class PointIndex {
public:
    struct Entry {
        PathPoint point;
        std::uint32_t owner = 0; // entries of one owner are added together, owners in order
        std::uint32_t rank = 0;  // order of the point within its owner
    };
    static constexpr std::uint32_t kNone = UINT32_MAX;

    explicit PointIndex(std::vector<Entry> entries);

    // Index (in the order added) of the live entry minimising
    // (squared distance to p, owner, rank), or kNone when none is left.
    std::uint32_t Nearest(PathPoint p) const;

    // Removes every entry of the owner.
    void RemoveOwner(std::uint32_t owner);

    // Owners of live entries inside the box (bounds included), ascending, unique.
    std::vector<std::uint32_t> OwnersWithin(double minX, double minY, double maxX, double maxY) const;

    const Entry& entry(std::uint32_t index) const { return entries_[index]; }

private:
    struct Node {
        double minX, minY, maxX, maxY;
        std::uint32_t begin, end; // range of order_
        std::uint32_t alive;
        std::int32_t left = -1, right = -1;
    };
    std::int32_t Build(std::uint32_t begin, std::uint32_t end);
    void Search(std::int32_t node, PathPoint p, double& bestD, std::uint32_t& best) const;
    bool Better(std::uint32_t candidate, double d, double bestD, std::uint32_t best) const;

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> order_;    // entry indexes, permuted into tree order
    std::vector<std::uint32_t> position_; // entry index -> place in order_
    std::vector<std::uint32_t> ownerBegin_;
    std::vector<std::uint8_t> dead_; // per entry index
    std::vector<Node> nodes_;
};

} // namespace tressle
