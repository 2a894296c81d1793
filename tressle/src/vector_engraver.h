// Scan lines that fill the closed outlines of a ring: through a raster and
// the image engraver in grade mode, or by crossing the outlines directly.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "rings/path_ring.h"
#include "scan_segments.h"
#include "tressle/engrave_image.h"

namespace tressle {

class CVectorEngraver {
public:
    CVectorEngraver() = default;
    CVectorEngraver(const CVectorEngraver&) = delete;
    CVectorEngraver& operator=(const CVectorEngraver&) = delete;
    virtual ~CVectorEngraver() = default;

    int oneWay = 0;
    int rowOrder = 0;
    double lineStep = 0.1;
    double reverseOffset = 0.0;
    double levelStep = 0.0;

    // One object of scan-line segments in mm, or null. The ring is not
    // changed, except that grade mode stores every object's box.
    PathObject* Engrave(PathObject* ring);

private:
    PathObject* EngraveRaster(PathObject* ring);
    PathObject* EngraveDirect(const PathObject* ring) const;
};

struct ScanBox {
    double minX, minY, maxX, maxY;
};

// A 1-bit image, all white but for the insides of the closed objects.
struct Raster {
    EngraveImageInfo info{};
    std::array<std::uint8_t, 8> palette{}; // black, white
    std::vector<std::uint8_t> pixels;
};

// Pixels per mm of the raster for a drawing of W x H mm (its box plus 1 mm):
// from 40, shrunk by 10 % while the 1-bit raster would exceed 10485760
// bytes; a result of 3 or below means no raster.
double RasterScale(double w, double h);

// The ring scaled by s into a raster whose pixel centres lie on whole pixel
// units of its box, its closed objects filled even-odd. The caller keeps s
// within the raster budget.
Raster RasterizeObjects(const PathObject* ring, double s);

// Toggles, on every sample row y = minY + i of the box, the columns between
// the pairs of crossings; rows outside the image are skipped.
void FillEvenOdd(Raster& image, const PathObject* ring, const ScanBox& box);

// The scan-line segments of the closed objects, on lines y = minY + i for
// i = 0, r, 2r, ... (r = step rounded, at least 1), each from one crossing to
// the next of a pair, in line order from the bottom, left to right; then
// reversed as a whole for rowOrder 1 and every second line turned for
// serpentine. The ring's boxes are stored.
PathSegment* ScanIntersect(PathObject* ring, double step, int oneWay, int rowOrder);
// The same into a sink, which places the segments.
void ScanIntersect(PathObject* ring, double step, int oneWay, int rowOrder, ScanSink& sink);

// Whether the direct fill can use a line step as it is, without scaling.
bool IsWholeLineStep(double lineStep);

} // namespace tressle
