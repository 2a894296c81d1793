/*
 * Splits placed shapes into pairs of halves that two heads work together and a remainder for one
 * head at a time. DivideWork gathers the shapes of each positive group, and GroupDivision cuts the
 * group at its middle column and accepts the halves if the right one repeats the left at a large
 * enough shift. Ungrouped shapes and groups that fail go to the remainder, which SplitByHead can
 * sort by side of the table. Results are indexes, so places and bounds must correspond entry by
 * entry.
 */
#include "builder/work_division.h"

#include "builder/feed_bands.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

constexpr double kCellTolerance = 0.001;

struct Cell {
    std::int64_t column = 0;
    std::int64_t row = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct CellHash {
    std::size_t operator()(const Cell& c) const
    {
        return std::hash<std::int64_t>()(c.column) * 31u + std::hash<std::int64_t>()(c.row);
    }
};

using CellMap = std::unordered_map<Cell, std::vector<std::size_t>, CellHash>;

bool Near(double a, double b)
{
    return std::fabs(a - b) <= kCellTolerance;
}

bool IsShiftedBy(const qm::RectF& moved, const qm::RectF& original, double dx)
{
    return Near(moved.x, original.x + dx) && Near(moved.y, original.y) && Near(moved.width, original.width) &&
           Near(moved.height, original.height);
}

// Divides one group (its shapes in list order) into a dual output or the
// remainder.
class GroupDivision {
public:
    // The spans are kept as views, so the arrays behind them must outlive this object.
    GroupDivision(std::span<const ArrayPlace> places, std::span<const qm::RectF> bounds, double headDistance)
        : places_(places), bounds_(bounds), headDistance_(headDistance)
    {
    }

    void Divide(const std::vector<std::size_t>& group, WorkDivision& out);

private:
    bool Repeats(const CellMap& left, const CellMap& right, std::int64_t offset, double dx) const;

    std::span<const ArrayPlace> places_;
    std::span<const qm::RectF> bounds_;
    double headDistance_;
};

void GroupDivision::Divide(const std::vector<std::size_t>& group, WorkDivision& out)
{
    std::int64_t smallest = places_[group.front()].column;
    std::int64_t largest = smallest;
    std::int64_t topRow = places_[group.front()].row;
    for (std::size_t i : group) {
        smallest = std::min<std::int64_t>(smallest, places_[i].column);
        largest = std::max<std::int64_t>(largest, places_[i].column);
        topRow = std::max<std::int64_t>(topRow, places_[i].row);
    }
    const std::int64_t span = largest - smallest;
    const std::int64_t mid = MiddleColumn(smallest, largest);
    // Columns 0 to 4 give mid 2 and rightEnd 4: 0 and 1 go left, 2 and 3 right, and 4 is over.
    // Columns 0 to 3 give the same limits with nothing over.
    const std::int64_t rightEnd = mid + (span + 1) / 2;

    DualGroup dual;
    CellMap leftCells;
    CellMap rightCells;
    std::vector<std::size_t> rest; // still in the group list, in its order
    for (std::size_t i : group) {
        const std::int64_t c = places_[i].column;
        const Cell cell{c, places_[i].row};
        if (c < mid) {
            dual.left.push_back(i);
            leftCells[cell].push_back(i);
        } else if (c < rightEnd) {
            dual.right.push_back(i);
            rightCells[cell].push_back(i);
        }
        // With an odd number of columns the last one has no partner and goes to the remainder even
        // when the halves match. A single column ends here entirely, leaving both halves empty.
        if (span % 2 == 0 && c == largest)
            out.remainder.push_back(i);
        else
            rest.push_back(i);
    }

    // The shift is measured between the corner cells of the highest row, so a missing corner sends
    // the whole group to the remainder.
    const auto leftCorner = leftCells.find({smallest, topRow});
    const auto rightCorner = rightCells.find({mid, topRow});
    bool dualOk = leftCorner != leftCells.end() && rightCorner != rightCells.end();
    if (dualOk) {
        dual.dx = static_cast<double>(UnionBounds(bounds_, rightCorner->second).x) -
                  static_cast<double>(UnionBounds(bounds_, leftCorner->second).x);
        // A shift equal to the head distance passes: halves starting at 500 and 530 give 30,
        // enough for a distance of 25 but not for 35.
        dualOk = !(dual.dx < headDistance_) && Repeats(leftCells, rightCells, mid - smallest, dual.dx);
    }
    if (dualOk)
        out.duals.push_back(std::move(dual));
    else
        out.remainder.insert(out.remainder.end(), rest.begin(), rest.end());
}

bool GroupDivision::Repeats(const CellMap& left, const CellMap& right, std::int64_t offset, double dx) const
{
    // Equal cell counts make the one-way search below sufficient: each left cell needs its own
    // partner, so no extra cell on the right can go unnoticed.
    if (left.size() != right.size())
        return false;
    for (const auto& [cell, shapes] : left) {
        const auto match = right.find({cell.column + offset, cell.row});
        if (match == right.end() || match->second.size() != shapes.size())
            return false;
        // Shapes sharing a cell are paired by list order, so two different shapes listed the other
        // way round count as a mismatch.
        for (std::size_t k = 0; k < shapes.size(); ++k) {
            if (!IsShiftedBy(bounds_[match->second[k]], bounds_[shapes[k]], dx))
                return false;
        }
    }
    return true;
}

} // namespace

std::int64_t MiddleColumn(std::int64_t smallest, std::int64_t largest)
{
    const std::int64_t sum = smallest + largest;
    // Rounds halves upwards on both sides of zero, where plain division truncates: 3 gives 2 and
    // -3 gives -1.
    return sum >= 0 ? (sum + 1) / 2 : -((-sum) / 2);
}

WorkDivision DivideWork(std::span<const ArrayPlace> places, std::span<const qm::RectF> bounds, double headDistance)
{
    // The shapes of every group in list order, gathered in one sweep.
    std::unordered_map<int, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (places[i].group > 0)
            groups[places[i].group].push_back(i);
    }
    WorkDivision out;
    GroupDivision division(places, bounds, headDistance);
    // Walking the list rather than the map makes the output follow the drawing order instead of
    // the hash order.
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (places[i].group <= 0) {
            out.remainder.push_back(i);
            continue;
        }
        const auto found = groups.find(places[i].group);
        if (found == groups.end() || found->second.front() != i)
            continue; // divided with its group's first shape
        division.Divide(found->second, out);
    }
    return out;
}

HeadLists SplitByHead(std::span<const qm::RectF> bounds, std::span<const std::size_t> remainder, double rangeX)
{
    HeadLists lists;
    const double half = rangeX / 2.0;
    for (std::size_t i : remainder) {
        const qm::RectF& r = bounds[i];
        // A centre exactly on the middle belongs to head 1: with a range of 900, x 445 and width
        // 10 give 450, which is not greater.
        const double centre = static_cast<double>(r.x) + static_cast<double>(r.width) / 2.0;
        (centre > half ? lists.head2 : lists.head1).push_back(i);
    }
    return lists;
}
