// The plain scan of a 1-bit image, in bands of scan lines: each band builds
// its own segments on a worker thread, and the bands are joined in line
// order, so the result is the one a single pass gives.
#pragma once

#include <cstdint>
#include <vector>

#include "bit_runs.h"

#include "scan_segments.h"
#include "tressle/engrave_image.h"

namespace tressle {

// How the scan is split; 0 picks from the image and the machine.
struct BandPlan {
    int threads = 0;                // at most the cores and kMaxScanThreads
    std::int32_t linesPerBand = 0;
};

constexpr int kMaxScanThreads = 8;

// Adds the runs of one row at height y to out, in the line's direction;
// runs is scratch space kept between rows.
void ScanRowRuns(const std::uint8_t* row, std::int32_t width, double y, bool forward, ScanSink& out,
                 std::vector<PixelRun>& runs);

// Adds the runs of every scan line (see WalkScanLines) to sink: left to
// right on forward lines, right to left on the others.
void ScanPlainImage(const EngraveImageInfo& info, const std::uint8_t* pixels, double pixelStep, int rowOrder,
                    int oneWay, const BandPlan& plan, ScanSink& sink);

} // namespace tressle
