/*
 * Engrave turns the closed outlines of a ring into scan-line segments by one of two routes. A
 * positive levelStep first tries EngraveRaster, which draws the outlines into a 1-bit raster and
 * hands it to CImageEngraver; if that yields null, EngraveDirect crosses the outlines with
 * horizontal lines. Both routes work on copies, get their crossings from a CrossingSweep and read
 * them in pairs as entry and exit. Results are brought back to mm through the record's size or the
 * sink's factors.
 */
#include "vector_engraver.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "edge_table.h"
#include "image_engraver.h"
#include "scan_segments.h"

namespace tressle {
namespace {

constexpr double kStartScale = 40.0;      // pixels per mm
constexpr double kShrink = 0.9;
constexpr std::int64_t kRasterBudget = 10485760; // bytes of the 1-bit raster
constexpr double kLowestScale = 3.0;      // exclusive
constexpr double kMinRasterScale = 0.015;
constexpr double kMinLineStep = 0.001;
constexpr double kMaxSpan = 2147483647.0; // lines or pixels along one axis

double Nearest(double v) { return std::trunc(v + 0.5); }

ScanBox BoxOf(PathObject* ring) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ScanBox b{nan, nan, nan, nan};
    GetPathObjectsBounds(ring, &b.minX, &b.minY, &b.maxX, &b.maxY);
    return b;
}

bool IsFinite(const ScanBox& b) {
    return std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) && std::isfinite(b.maxY);
}

// Toggles the bits of columns c0..c1 of a 1-bit row, most significant first.
void ToggleSpan(std::uint8_t* row, std::int64_t c0, std::int64_t c1) {
    // Needs 0 <= c0 <= c1 inside the row. Columns 3..12 touch bytes 0 and 1: head is 0xFF >> 3 =
    // 0x1F, and tail is the low byte of 0xFF00 >> 5, 0xF8, for columns 8..12.
    std::int64_t b0 = c0 >> 3;
    const std::int64_t b1 = c1 >> 3;
    const auto head = static_cast<std::uint8_t>(0xFFu >> (c0 & 7));
    const auto tail = static_cast<std::uint8_t>(0xFF00u >> ((c1 & 7) + 1));
    // Within one byte the masks must be combined: applied one after the other they would cancel
    // inside the span and flip the bits around it.
    if (b0 == b1) {
        row[b0] = static_cast<std::uint8_t>(row[b0] ^ (head & tail));
        return;
    }
    row[b0] = static_cast<std::uint8_t>(row[b0] ^ head);
    for (++b0; b0 < b1; ++b0) row[b0] = static_cast<std::uint8_t>(~row[b0]);
    row[b1] = static_cast<std::uint8_t>(row[b1] ^ tail);
}

struct Piece {
    double from, to, y;
    std::int64_t line;
};

void TurnPieces(std::vector<Piece>::iterator begin, std::vector<Piece>::iterator end) {
    std::reverse(begin, end);
    for (auto it = begin; it != end; ++it) std::swap(it->from, it->to);
}

// Serpentine: every second line that has pieces runs the other way.
void TurnEverySecondLine(std::vector<Piece>& pieces) {
    bool turn = false;
    for (auto begin = pieces.begin(); begin != pieces.end();) {
        auto end = begin;
        while (end != pieces.end() && end->line == begin->line) ++end;
        if (turn) TurnPieces(begin, end);
        turn = !turn;
        begin = end;
    }
}

} // namespace

bool IsWholeLineStep(double lineStep) {
    return lineStep >= 1.0 && std::fabs(lineStep - std::round(lineStep)) < 0.01;
}

double RasterScale(double w, double h) {
    // A 300 mm square comes in as 301 x 301. Scales 40, 36 and 32.4 need too many bytes; 29.16
    // gives 8777 rows of 1100 bytes, 9654700 in all, and ends the loop.
    double s = kStartScale;
    while (s > kLowestScale) {
        const double sw = s * w, sh = s * h;
        if (sw < kMaxSpan && sh < kMaxSpan) {
            const auto pw = static_cast<std::int64_t>(sw), ph = static_cast<std::int64_t>(sh);
            if ((pw + 31) / 32 * 4 * ph <= kRasterBudget) break;
        }
        s *= kShrink;
    }
    return s;
}

Raster RasterizeObjects(const PathObject* ring, double s) {
    Raster raster;
    if (s < kMinRasterScale) s = kMinRasterScale;
    ObjectRing copy;
    CopyPathObjects(ring, copy.address());
    if (s != 1.0) TransformPathObjects(copy.get(), s, s, 0.0, 0.0);
    const ScanBox box = BoxOf(copy.get());
    // An empty raster is the refusal: EngraveRaster finds no pixels and returns null, and Engrave
    // goes on to the direct fill.
    if (!IsFinite(box)) return raster;
    const double w = Nearest(box.maxX) - Nearest(box.minX) + 1, h = Nearest(box.maxY) - Nearest(box.minY) + 1;
    if (!(w <= kMaxSpan && h <= kMaxSpan)) return raster;
    EngraveImageInfo& info = raster.info;
    info.widthPx = static_cast<std::int32_t>(w);
    info.heightPx = static_cast<std::int32_t>(h);
    info.rowBytes = (info.widthPx + 31) / 32 * 4;
    info.imageBytes = info.rowBytes * info.heightPx;
    info.bitsPerPixel = 1;
    info.fileSize = info.imageBytes + 62;
    info.word11 = info.word12 = 0;
    info.paletteEntries = 2;
    raster.palette = {0, 0, 0, 0, 255, 255, 255, 0};
    raster.pixels.assign(static_cast<std::size_t>(info.imageBytes), 0xFF);
    FillEvenOdd(raster, copy.get(), box);
    return raster;
}

void FillEvenOdd(Raster& image, const PathObject* ring, const ScanBox& box) {
    const EngraveImageInfo& info = image.info;
    const double span = std::trunc(box.maxY - box.minY);
    if (!(span >= 0.0 && span <= kMaxSpan) || image.pixels.empty()) return;
    CrossingSweep sweep(CollectEdges(ring));
    const double lastCol = info.widthPx - 1.0;
    const auto rows = static_cast<std::int64_t>(span);
    for (std::int64_t i = 0; i <= rows; ++i) {
        const std::int64_t row = info.heightPx - 1 - i;
        // Nearest truncates, so -2.0 becomes -1. A box from y -2 to 2 thus has heightPx 2 + 1 + 1
        // = 4 but five sample rows, and the fifth would be row -1.
        if (row < 0) break;
        std::uint8_t* bits = image.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(info.rowBytes);
        const std::vector<double>& xs = sweep.At(box.minY + static_cast<double>(i));
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            // Both end columns are toggled, so a column shared by two pairs flips twice and ends
            // as it was. The clamps keep the span inside the row, as ToggleSpan needs.
            const double c0 = std::max(Nearest(xs[k] - box.minX), 0.0);
            const double c1 = std::min(Nearest(xs[k + 1] - box.minX), lastCol);
            if (c0 <= c1) ToggleSpan(bits, static_cast<std::int64_t>(c0), static_cast<std::int64_t>(c1));
        }
    }
}

PathSegment* ScanIntersect(PathObject* ring, double step, int oneWay, int rowOrder) {
    ScanSink sink;
    ScanIntersect(ring, step, oneWay, rowOrder, sink);
    return sink.TakeSegments();
}

void ScanIntersect(PathObject* ring, double step, int oneWay, int rowOrder, ScanSink& sink) {
    if (ring == nullptr) return;
    const ScanBox box = BoxOf(ring);
    if (!IsFinite(box)) return;
    const double span = std::trunc(box.maxY - box.minY);
    if (!(span <= kMaxSpan)) return;
    const double rounded = Nearest(step);
    const std::int64_t r = rounded >= 1.0 ? static_cast<std::int64_t>(std::min(rounded, kMaxSpan + 1.0)) : 1;
    CrossingSweep sweep(CollectEdges(ring));
    std::vector<Piece> pieces;
    const auto last = static_cast<std::int64_t>(span);
    for (std::int64_t i = 0; i <= last; i += r) {
        const double y = box.minY + static_cast<double>(i);
        const std::vector<double>& xs = sweep.At(y);
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            const double x1 = xs[k], x2 = xs[k + 1];
            if (!(x1 < x2)) continue;
            // Crossings 0, 10, 10, 20 on one line become a single piece 0..20, so the line is not
            // split where two shapes touch.
            if (!pieces.empty() && pieces.back().line == i && pieces.back().to == x1)
                pieces.back().to = x2;
            else
                pieces.push_back({x1, x2, y, i});
        }
    }
    // The whole reversal comes first: it puts the top line in front, running right to left. The
    // serpentine turn then leaves that line alone and turns the second.
    if (rowOrder == 1) TurnPieces(pieces.begin(), pieces.end());
    if (oneWay == 0) TurnEverySecondLine(pieces);
    for (const Piece& p : pieces) sink.Add(p.from, p.to, p.y, 0, 255, 255);
}

PathObject* CVectorEngraver::Engrave(PathObject* ring) {
    if (ring == nullptr) return nullptr;
    // The raised step is stored in the member, where both routes read it. NaN passes this
    // comparison and is stopped by the next check.
    if (lineStep < kMinLineStep) lineStep = kMinLineStep;
    if (!std::isfinite(lineStep)) return nullptr;
    if (levelStep > 0.0) {
        if (PathObject* result = EngraveRaster(ring)) return result;
    }
    return EngraveDirect(ring);
}

PathObject* CVectorEngraver::EngraveRaster(PathObject* ring) {
    const ScanBox box = BoxOf(ring);
    if (!IsFinite(box)) return nullptr;
    // The extra 1 mm adds s pixels, more than 3 at an accepted scale, while rounding in
    // RasterizeObjects adds at most 2, so the budget also holds for the real raster.
    const double s = RasterScale(box.maxX - box.minX + 1.0, box.maxY - box.minY + 1.0);
    if (s <= kLowestScale) return nullptr;
    Raster raster = RasterizeObjects(ring, s);
    if (raster.pixels.empty()) return nullptr;
    EngraveImage record{};
    // The record only borrows the buffers of raster, which must stay alive while the engraver
    // works.
    record.pixels = raster.pixels.data();
    record.info = raster.info;
    record.info.palette = raster.palette.data();
    record.x = box.minX;
    record.y = box.minY;
    record.width = raster.info.widthPx / s;
    record.height = raster.info.heightPx / s;
    record.prev = record.next = &record;
    CImageEngraver engraver;
    engraver.oneWay = oneWay;
    engraver.rowOrder = rowOrder;
    engraver.lineStep = lineStep;
    engraver.reverseOffset = reverseOffset;
    engraver.levelStep = levelStep;
    engraver.LoadBitmap(record);
    PathObject* result = engraver.ScanLines();
    engraver.FreeBitmaps();
    return result;
}

// The fill is found on the copy scaled so that a line step is one unit, and
// each segment is scaled back as it is made.
PathObject* CVectorEngraver::EngraveDirect(const PathObject* ring) const {
    ObjectRing copy;
    CopyPathObjects(ring, copy.address());
    // A step of 0.1 gives f = 10: lines lie one unit apart on the enlarged copy and the sink
    // multiplies by 0.1. A step of 2.005 counts as whole, keeps f at 1 and is rounded to 2 in
    // ScanIntersect.
    const double f = IsWholeLineStep(lineStep) ? 1.0 : 1.0 / lineStep;
    if (f != 1.0) TransformPathObjects(copy.get(), f, f, 0.0, 0.0);
    ScanSink sink(1.0 / f, 1.0 / f, 0.0, 0.0, oneWay == 0 ? reverseOffset : 0.0);
    ScanIntersect(copy.get(), lineStep * f, oneWay, rowOrder, sink);
    return sink.TakeObject();
}

} // namespace tressle
