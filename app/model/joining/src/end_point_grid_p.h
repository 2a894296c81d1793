// A hash grid of the end points of the shapes still open for joining, keyed
// by colour and cell. Cells are a little wider than the tolerance, so two
// points that match lie in the same or in neighbouring cells.
#pragma once

#include "path2d/geometry.h"
#include "platform/win_types.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace joining {

class EndPointGrid {
public:
    // `extent`: the largest absolute coordinate that will be stored.
    EndPointGrid(float tolerance, double extent);

    void Insert(std::uint32_t shape, qm::COLORREF color, qm::PointF p);
    void Erase(std::uint32_t shape, qm::COLORREF color, qm::PointF p);
    // Calls `visit` with every shape stored at a point of `color` near `p`
    // (a shape may come twice).
    void ForEachNear(qm::COLORREF color, qm::PointF p, const std::function<void(std::uint32_t)>& visit) const;

private:
    struct Key {
        qm::COLORREF color;
        std::int64_t x;
        std::int64_t y;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };

    // False for points that can match nothing.
    bool CellOf(qm::PointF p, std::int64_t& x, std::int64_t& y) const;

    double cell_ = 1.0;
    bool oneCell_ = false;
    std::unordered_map<Key, std::vector<std::uint32_t>, KeyHash> cells_;
};

} // namespace joining
