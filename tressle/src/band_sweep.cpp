/*
 * Orders objects by sweeping the drawing in overlapping rows split into cells, running
 * nearest-next inside one cell at a time. A BandAxis turns a coordinate extent into the lowest
 * band index that overlaps it, and the sweep sorts on these indices instead of walking the grid,
 * so empty bands cost no step. Each object is queued by its first row, then by its first cell
 * within that row. The cell direction reverses after a row that held objects, which gives a
 * back-and-forth path.
 */
#include "band_sweep.h"

#include <algorithm>
#include <cmath>

#include "nearest_next.h"

namespace tressle {
namespace {

// Both the reach of band 0 beyond the box and the overlap of neighbouring bands; it also pads the
// default cell width.
constexpr double kMargin = 100.0;

// Both bounds are tested against each limit because a descending axis has bound 1 above bound 2.
bool Continues(const BandAxis& axis, std::int64_t k, double minV, double maxV) {
    const double b1 = axis.Bound1(k);
    const double b2 = axis.Bound2(k);
    return (b1 <= maxV || b2 <= maxV) && (minV <= b1 || minV <= b2);
}

// Bands are visited while Continues() holds; the bounds move monotonically,
// so it holds for a prefix of k and the count is found by bisection.
std::int64_t CountBands(const BandAxis& axis, double minV, double maxV) {
    // Band 0 is counted without a test. Doubling brackets the last good band, then bisection
    // closes in: if bands 1 and 2 hold and 4 fails, 3 is tried, and when it holds the count is 4.
    std::int64_t good = 0;
    std::int64_t bad = 1;
    // The cap at 2^62 stops the doubling before it can overflow int64.
    while (bad < (std::int64_t{1} << 62) && Continues(axis, bad, minV, maxV)) {
        good = bad;
        bad *= 2;
    }
    while (bad - good > 1) {
        const std::int64_t mid = good + (bad - good) / 2;
        (Continues(axis, mid, minV, maxV) ? good : bad) = mid;
    }
    return good + 1;
}

// The y or x extent an object is taken by: a point, or (closed, autoStart) its box.
struct Key {
    double minX, maxX, minY, maxY;
};

// Returns how many keys were filled; keys[1] is written only for an open object under autoStart,
// which may be entered from either end. Without autoStart the start point alone decides, even for
// a closed object.
int KeysOf(const ObjectTable& table, ObjectTable::Id id, bool autoStart, Key keys[2]) {
    const PathPoint s = table.start(id);
    keys[0] = {s.x, s.x, s.y, s.y};
    if (!autoStart) return 1;
    if (table.closed(id)) {
        const Box& b = table.box(id);
        keys[0] = {b.minX, b.maxX, b.minY, b.maxY};
        return 1;
    }
    const PathPoint e = table.end(id);
    keys[1] = {e.x, e.x, e.y, e.y};
    return 2;
}

void Widen(Box& box, const Box& b) {
    box.minX = std::min(box.minX, b.minX);
    box.minY = std::min(box.minY, b.minY);
    box.maxX = std::max(box.maxX, b.maxX);
    box.maxY = std::max(box.maxY, b.maxY);
}

Box RingBox(const ObjectTable& table, const std::vector<ObjectTable::Id>& ids) {
    Box box = table.box(ids[0]);
    for (ObjectTable::Id id : ids) Widen(box, table.box(id));
    return box;
}

// The row count is objects / 300 rounded to nearest, at least 1: 449 objects give 1 row, 450 give
// 2. With 900 objects and a box 850 high, k is 3 and the height (850 + 50) / 3 = 300.
BandSizes DefaultBands(const Box& box, std::size_t objects) {
    std::int64_t k = (static_cast<std::int64_t>(objects) + 150) / 300;
    if (k < 1) k = 1;
    return {(box.maxX - box.minX) + kMargin, (box.maxY - box.minY + 50.0) / static_cast<double>(k)};
}

double ClampBand(double size) {
    // Written as a negated comparison so that NaN also ends up at the minimum; a zero or negative
    // size would break the monotone bounds the searches rely on.
    if (!(size >= kMinBandSize)) return kMinBandSize;
    return std::min(size, kMaxBandSize);
}

// First row the object can be taken in, or -1.
std::int64_t FirstRow(const Key keys[2], int n, const BandAxis& rows) {
    std::int64_t first = -1;
    for (int i = 0; i < n; ++i) {
        const std::int64_t k = rows.FirstBand(keys[i].minY, keys[i].maxY);
        if (k >= 0 && (first < 0 || k < first)) first = k;
    }
    return first;
}

// First cell of row `row` that takes the object, or -1.
std::int64_t FirstCell(const Key keys[2], int n, const BandAxis& rows, std::int64_t row, const BandAxis& cells) {
    std::int64_t first = -1;
    for (int i = 0; i < n; ++i) {
        // A key outside this row must not choose the cell: an open object queued for its end point
        // is placed by that end's x, not by its start.
        if (!rows.Overlaps(row, keys[i].minY, keys[i].maxY)) continue;
        const std::int64_t j = cells.FirstBand(keys[i].minX, keys[i].maxX);
        if (j >= 0 && (first < 0 || j < first)) first = j;
    }
    return first;
}

} // namespace

double BandAxis::Low(std::int64_t k) const { return std::min(Bound1(k), Bound2(k)); }
double BandAxis::High(std::int64_t k) const { return std::max(Bound1(k), Bound2(k)); }

// Bisects for the first band whose far bound reaches the extent, which needs bounds monotone in k.
// In the overlap of two bands the lower index wins: with bands -100..100, 0..200 and 100..300, the
// value 150 gives band 1.
std::int64_t BandAxis::FirstBand(double a, double b) const {
    // Ascending bands: High(k) >= a holds from some k on; descending: Low(k) <= b.
    const bool ascending = step > 0.0;
    std::int64_t lo = 0;
    std::int64_t hi = count;
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        const bool reached = ascending ? High(mid) >= a : Low(mid) <= b;
        if (reached)
            hi = mid;
        else
            lo = mid + 1;
    }
    // Reaching the far bound is not enough, since an extent lying wholly before band 0 reaches it
    // too; the overlap test turns that into -1.
    return lo < count && Overlaps(lo, a, b) ? lo : -1;
}

// For 0..250 with size 100 upwards, band 0 is -100..100, band 1 is 0..200 and so on; downwards,
// band 0 is 350..150 and band 1 is 250..50.
BandAxis MakeBandAxis(double minV, double maxV, double size, int direction) {
    BandAxis axis;
    if (direction > 0)
        axis = {minV - kMargin, minV + size, size, 1};
    else
        axis = {maxV + kMargin, maxV - size, -size, 1};
    axis.count = CountBands(axis, minV, maxV);
    return axis;
}

BandSizes ComputeDefaultBands(const ObjectTable& table, const std::vector<ObjectTable::Id>& ids,
                              BandSizes current) {
    // RingBox reads ids[0], so an empty list has to leave here with the sizes it came with.
    if (ids.empty()) return current;
    return DefaultBands(RingBox(table, ids), ids.size());
}

BandSizes ComputeDefaultBands(const std::vector<PathObject*>& objects, BandSizes current) {
    if (objects.empty()) return current;
    Box box{objects[0]->minX, objects[0]->minY, objects[0]->maxX, objects[0]->maxY};
    for (const PathObject* o : objects) Widen(box, {o->minX, o->minY, o->maxX, o->maxY});
    return DefaultBands(box, objects.size());
}

std::vector<ObjectTable::Id> OrderByBands(ObjectTable& table, const std::vector<ObjectTable::Id>& ids,
                                          const SweepSettings& settings) {
    std::vector<ObjectTable::Id> order;
    if (ids.empty()) return order;
    order.reserve(ids.size());
    const Box box = RingBox(table, ids);
    const double height = ClampBand(settings.sizes.bandHeight);
    const double width = ClampBand(settings.sizes.cellWidth);
    const BandAxis rows = MakeBandAxis(box.minY, box.maxY, height, settings.startSide == 0 ? 1 : -1);
    const BandAxis cellsUp = MakeBandAxis(box.minX, box.maxX, width, 1);
    const BandAxis cellsDown = MakeBandAxis(box.minX, box.maxX, width, -1);
    const double sx = settings.start.x;
    // The first row runs away from the side nearer to the start x; a tie runs towards larger x.
    int direction = std::fabs(sx - box.maxX) < std::fabs(sx - box.minX) ? -1 : 1;

    // (row, place in ids) of every object, rows in sweep order.
    std::vector<std::pair<std::int64_t, std::size_t>> queue;
    queue.reserve(ids.size());
    std::vector<bool> taken(ids.size(), false);
    Key keys[2];
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // KeysOf fills the same array FirstRow reads; its return value is an argument, so the keys
        // are complete before FirstRow's body runs.
        const std::int64_t row = FirstRow(keys, KeysOf(table, ids[i], settings.autoStart, keys), rows);
        if (row >= 0) queue.emplace_back(row, i);
    }
    // Sorting by pair breaks ties on the place in ids, so objects of one row stay in ring order.
    std::sort(queue.begin(), queue.end());

    PathPoint p = settings.start;
    std::vector<std::pair<std::int64_t, std::size_t>> inRow;
    std::vector<ObjectTable::Id> ring;
    // No increment here: the inner loop moves q past all entries of the current row, and the next
    // entry names the next occupied row.
    for (std::size_t q = 0; q < queue.size();) {
        const std::int64_t row = queue[q].first;
        const BandAxis& cells = direction > 0 ? cellsUp : cellsDown;
        inRow.clear();
        for (; q < queue.size() && queue[q].first == row; ++q) {
            const std::size_t i = queue[q].second;
            const int n = KeysOf(table, ids[i], settings.autoStart, keys);
            const std::int64_t cell = FirstCell(keys, n, rows, row, cells);
            if (cell >= 0) inRow.emplace_back(cell, i);
        }
        std::sort(inRow.begin(), inRow.end());
        for (std::size_t r = 0; r < inRow.size();) {
            const std::int64_t cell = inRow[r].first;
            ring.clear();
            for (; r < inRow.size() && inRow[r].first == cell; ++r) {
                ring.push_back(ids[inRow[r].second]);
                taken[inRow[r].second] = true;
            }
            // The same p is passed for each cell and is not reset to the start between cells or
            // rows.
            OrderNearestNext(table, ring, settings.autoStart, p);
            order.insert(order.end(), ring.begin(), ring.end());
        }
        // A row in which no object found a cell leaves the direction unchanged, so the alternation
        // follows occupied rows only.
        if (!inRow.empty()) direction = -direction;
    }
    // With finite coordinates every object is taken in its first row; this
    // only keeps anything the cells missed.
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (!taken[i]) order.push_back(ids[i]);
    return order;
}

std::vector<PathObject*> OrderByBands(const std::vector<PathObject*>& objects, const SweepSettings& settings) {
    ObjectTable table(objects);
    std::vector<ObjectTable::Id> ids(objects.size());
    // Ids are positions in objects, which lets the table version do the work and table.object map
    // the result back.
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<ObjectTable::Id>(i);
    std::vector<PathObject*> ordered;
    ordered.reserve(objects.size());
    for (ObjectTable::Id id : OrderByBands(table, ids, settings)) ordered.push_back(table.object(id));
    return ordered;
}

} // namespace tressle
