/*
 * Sorts the shapes of a list into a uniform grid of cells so that a rectangle query looks at few
 * of them. The constructor takes one pass for the boxes and their common extent, picks a cell
 * size, then counts and fills one flat array of shape indexes by cell. Candidates reads that array
 * back and hands out shapes in list order. The grid keeps raw shape pointers and the bounds as
 * they were when it was built, so it must be rebuilt after the list or an outline changes.
 */
#include "shape/shape_grid.h"

#include "shape/shape.h"
#include "shape/shape_list.h"

#include <algorithm>
#include <cmath>

namespace {

// Limits the cell table to 2048 x 2048, about 4.2 million entries, however thinly the shapes are
// spread.
constexpr int kMaxCellsPerSide = 2048;
constexpr int kMaxCellsPerShape = 16; // larger shapes are tested at every point

struct Box {
    double x0, y0, x1, y1;
};

// The bounds as a shape's bounds test reads them: the far edges summed in float.
Box BoxOf(const CShape& shape)
{
    const qm::RectF b = shape.GetBoundsF();
    return {b.x, b.y, static_cast<double>(b.x + b.width), static_cast<double>(b.y + b.height)};
}

bool Finite(const Box& b)
{
    return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
}

// Clamps to 0..count-1, so a place outside the extent falls in the border cell. The comparison is
// made in double before the cast, because casting a value too big for int is undefined. With
// origin 0, cell 100 and count 11, 250 gives 2 and 5000 gives 10.
int CellOf(double v, double origin, double cell, int count)
{
    const double c = std::floor((v - origin) / cell);
    if (!(c >= 0.0)) // also NaN
        return 0;
    return c >= count - 1 ? count - 1 : static_cast<int>(c);
}

} // namespace

ShapeGrid::ShapeGrid(const CShapeList& list)
{
    shapes_.reserve(list.GetCount());
    std::vector<Box> boxes;
    boxes.reserve(list.GetCount());
    Box extent{0, 0, 0, 0};
    bool any = false;
    for (CShape* shape : list) {
        shape->WatchOutline();
        shapes_.push_back(shape);
        boxes.push_back(BoxOf(*shape));
        const Box& b = boxes.back();
        // A box with an infinity or NaN would spoil the extent for all the others; it is kept in
        // boxes so that the indexes still match shapes_.
        if (!Finite(b))
            continue;
        // The first finite box replaces the zero extent, otherwise the origin would be drawn into
        // it.
        extent = any ? Box{std::min(extent.x0, b.x0), std::min(extent.y0, b.y0), std::max(extent.x1, b.x1),
                           std::max(extent.y1, b.y1)}
                     : b;
        any = true;
    }
    const double width = extent.x1 - extent.x0;
    const double height = extent.y1 - extent.y0;
    const double count = static_cast<double>(std::max<std::size_t>(shapes_.size(), 1));
    originX_ = extent.x0;
    originY_ = extent.y0;
    // About two shapes a cell when they are spread evenly.
    cell_ = std::sqrt(std::max(width * height, 0.0) * 2.0 / count);
    // The lower limits keep the table within kMaxCellsPerSide and the divisor above zero when the
    // extent has no area. For 100 shapes over 1000 x 500 the root gives 100, hence 11 columns and
    // 6 rows.
    cell_ = std::max({cell_, width / kMaxCellsPerSide, height / kMaxCellsPerSide, 1e-6});
    columns_ = std::clamp(static_cast<int>(width / cell_) + 1, 1, kMaxCellsPerSide);
    rows_ = std::clamp(static_cast<int>(height / cell_) + 1, 1, kMaxCellsPerSide);

    std::vector<CellRange> ranges(shapes_.size());
    // One entry more than there are cells, so that the sums below also give the end of the last
    // cell.
    std::vector<std::uint32_t> counts(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_) + 1, 0);
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        const Box& b = boxes[i];
        CellRange& r = ranges[i];
        r = Finite(b) ? RangeOf(b.x0, b.y0, b.x1, b.y1) : CellRange{0, -1, 0, -1};
        const long long cells = static_cast<long long>(r.lastColumn - r.firstColumn + 1) * (r.lastRow - r.firstRow + 1);
        if (!Finite(b) || cells > kMaxCellsPerShape) {
            everywhere_.push_back(static_cast<std::uint32_t>(i));
            // An empty range: the fill loops below run zero times for this shape, which is reached
            // through everywhere_ instead.
            r = CellRange{0, -1, 0, -1};
            continue;
        }
        for (int row = r.firstRow; row <= r.lastRow; ++row)
            for (int column = r.firstColumn; column <= r.lastColumn; ++column)
                ++counts[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)];
    }
    // Running sums turn counts into start offsets: cells with 2, 0 and 3 entries start at 0, 2 and
    // 2, and the last value, 5, is the total.
    cellStart_.assign(counts.size(), 0);
    for (std::size_t c = 1; c < counts.size(); ++c)
        cellStart_[c] = cellStart_[c - 1] + counts[c - 1];
    cellItems_.resize(cellStart_.back());
    // The next free slot of each cell; cellStart_ itself must stay unchanged for the queries.
    std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        const CellRange& r = ranges[i];
        for (int row = r.firstRow; row <= r.lastRow; ++row)
            for (int column = r.firstColumn; column <= r.lastColumn; ++column)
                cellItems_[fill[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                                static_cast<std::size_t>(column)]++] = static_cast<std::uint32_t>(i);
    }
}

int ShapeGrid::Column(double x) const { return CellOf(x, originX_, cell_, columns_); }

int ShapeGrid::Row(double y) const { return CellOf(y, originY_, cell_, rows_); }

ShapeGrid::CellRange ShapeGrid::RangeOf(double x0, double y0, double x1, double y1) const
{
    return {Column(x0), Column(x1), Row(y0), Row(y1)};
}

// Appends to out without clearing it. The result may hold shapes that miss the rectangle, so the
// caller still has to test each one. A rectangle that is inverted or not finite yields just the
// shapes in everywhere_.
void ShapeGrid::Candidates(double x0, double y0, double x1, double y1, std::vector<CShape*>& out) const
{
    if (shapes_.empty())
        return;
    std::vector<std::uint32_t> places(everywhere_);
    if (std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1) && x0 <= x1 && y0 <= y1) {
        // A little wider, so that a bounds test rounding the other way still
        // finds its shape among the candidates.
        const double slack = 1e-7 * (1.0 + std::max({std::abs(x0), std::abs(y0), std::abs(x1), std::abs(y1)}));
        const CellRange r = RangeOf(x0 - slack, y0 - slack, x1 + slack, y1 + slack);
        const long long cells = static_cast<long long>(r.lastColumn - r.firstColumn + 1) * (r.lastRow - r.firstRow + 1);
        // When the query covers more than about half the cells, the whole list is cheaper than
        // collecting and sorting.
        if (cells * 2 > static_cast<long long>(cellStart_.size())) {
            out.insert(out.end(), shapes_.begin(), shapes_.end());
            return;
        }
        for (int row = r.firstRow; row <= r.lastRow; ++row)
            for (int column = r.firstColumn; column <= r.lastColumn; ++column) {
                const std::size_t c = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                                      static_cast<std::size_t>(column);
                places.insert(places.end(), cellItems_.begin() + cellStart_[c], cellItems_.begin() + cellStart_[c + 1]);
            }
    }
    // Indexes follow list order, so sorting restores it, and a shape spanning several cells is
    // then reduced to one entry.
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    for (std::uint32_t place : places)
        out.push_back(shapes_[place]);
}
