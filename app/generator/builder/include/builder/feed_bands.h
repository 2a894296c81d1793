// Feed bands: the part of the drawing the table holds before the material
// is fed on. Shapes are known by index into their float bounds.
#pragma once

#include "path2d/geometry.h"
#include "worker/worker_services.h"

#include <cstddef>
#include <span>
#include <vector>

// Feed mode: the machine feeds, the output is not immediate, the drawing
// (union bounds `all`) is deeper than the table and there is no array.
bool UseFeedMode(const qm::RectF& all);

// Moves the shapes of the next band from `rest` to `band` (empty on entry),
// in list order, and returns the band offset g in mm: 0 for the first band
// when a shape fits at 0, else the least machine y of the rest less 0.01
// (0 when that is negative). A shape fits when its far edge (machine y of
// its top) lies within RangeY + g - 0.01. `band` stays empty when nothing
// fits.
double TakeFeedBand(std::vector<std::size_t>& rest, std::vector<std::size_t>& band, bool first,
                    std::span<const qm::RectF> bounds);

// The union of the bounds of the listed shapes; all zero for none.
qm::RectF UnionBounds(std::span<const qm::RectF> bounds, std::span<const std::size_t> shapes);

// The bands of a build in order: in feed mode band after band as the table
// holds them, otherwise one band of all shapes with offset 0.
class FeedBandWalk {
public:
    explicit FeedBandWalk(std::span<const qm::RectF> bounds);

    const std::vector<std::size_t>& Band() const { return band_; }
    double Offset() const { return g_; }
    bool FeedMode() const { return feed_; }
    // Moves on to the next band; false when none is left. Shapes left over
    // that fit no band (taller than the table) are reported as an error.
    bool Next(WorkerServices& services);

private:
    std::span<const qm::RectF> bounds_;
    bool feed_ = false;
    std::vector<std::size_t> rest_;
    std::vector<std::size_t> band_;
    double g_ = 0.0;
};
