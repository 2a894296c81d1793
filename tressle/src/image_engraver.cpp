/*
 * Turns a bitmap into scan-line segments in mm. LoadBitmap keeps its own 1-bit copy, converting
 * 8-bit images first, and inverts it so that set bits burn. ScanLines then reads that copy and
 * sends each line through a ScanSink, by way of ScanPlain or, when levelStep is above 0,
 * ScanGraded. The public settings are read at scan time, so they can change between scans without
 * loading again.
 */
#include "image_engraver.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "plain_scan.h"
#include "grade_levels.h"
#include "graded_rows.h"
#include "tressle/engrave_image_check.h"
#include "tressle/image_bits.h"

namespace tressle {
namespace {

constexpr double kMinLineStep = 0.001;            // mm
constexpr std::int64_t kGradeSizeLimit = 104857600; // bytes of the 1-bit image

// Rows are padded to whole 4-byte words: 33 pixels give (33 + 31) / 32 * 4 = 8 bytes.
std::int64_t OneBitRowBytes(std::int32_t widthPx) { return (static_cast<std::int64_t>(widthPx) + 31) / 32 * 4; }

// The fraction is cut off: 300 pixels over 25.4 mm give 11811, not 11811.02.
std::int32_t PelsPerMeter(std::int32_t pixels, double millimetres) {
    return static_cast<std::int32_t>(static_cast<double>(pixels) * 1000.0 / millimetres);
}

const std::uint8_t* RowOf(const std::uint8_t* pixels, std::int32_t rowBytes, std::int32_t row) {
    return pixels + static_cast<std::size_t>(row) * static_cast<std::size_t>(rowBytes);
}

} // namespace

OneBitImage Convert8To1(const EngraveImageInfo& info, const std::uint8_t* pixels) {
    OneBitImage out;
    out.info = info;
    out.info.bitsPerPixel = 1;
    out.info.rowBytes = static_cast<std::int32_t>(OneBitRowBytes(info.widthPx));
    out.info.imageBytes = out.info.rowBytes * info.heightPx;
    out.info.fileSize = out.info.imageBytes + 62;
    out.info.word12 = 0;
    out.info.paletteEntries = 2;
    out.palette = {0, 0, 0, 0, 255, 255, 255, 0};
    out.info.palette = nullptr;
    out.pixels.assign(static_cast<std::size_t>(out.info.imageBytes), 0);
    for (std::int32_t r = 0; r < info.heightPx; ++r) {
        const std::uint8_t* src = RowOf(pixels, info.rowBytes, r);
        std::uint8_t* dst = out.pixels.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(out.info.rowBytes);
        for (std::int32_t c = 0; c < info.widthPx; ++c) {
            // A palette entry is four bytes, with blue first, then green and red.
            const std::uint8_t* entry = info.palette + static_cast<std::size_t>(src[c]) * 4;
            // Red 200, green 100, blue 50 give 59 + 60 + 5.5 = 124.5, cut to 124, so the bit stays
            // clear and burns once LoadBitmap has inverted the image.
            const int luminance = static_cast<int>(0.59 * entry[1] + 0.30 * entry[2] + 0.11 * entry[0]);
            // The leftmost pixel is the highest bit: column 10 goes to byte 1, bit 5.
            dst[c >> 3] = SetByteBit(dst[c >> 3], 7 - (c & 7), luminance >= 128);
        }
    }
    return out;
}

void ScanRowForward(const std::uint8_t* row, std::int32_t width, double y, ScanSink& out) {
    std::vector<PixelRun> runs;
    ScanRowRuns(row, width, y, true, out, runs);
}

void ScanRowBackward(const std::uint8_t* row, std::int32_t width, double y, ScanSink& out) {
    std::vector<PixelRun> runs;
    ScanRowRuns(row, width, y, false, out, runs);
}

CImageEngraver::~CImageEngraver() { FreeBitmaps(); }

int CImageEngraver::LoadBitmap(EngraveImage image) {
    // Freed before the check, so a refused image leaves nothing of the previous one to scan.
    FreeBitmaps();
    if (!IsUsableEngraveImage(image)) return 0;
    EngraveImageInfo info = image.info;
    // The resolution comes from the size in mm and replaces the one in the record; ScanLines later
    // uses it to turn pixels into mm.
    info.xPelsPerMeter = PelsPerMeter(info.widthPx, image.width);
    info.yPelsPerMeter = PelsPerMeter(info.heightPx, image.height);
    x_ = image.x;
    y_ = image.y;
    if (info.bitsPerPixel == 1) {
        info_ = info;
        palette_.assign(info.palette, info.palette + static_cast<std::size_t>(info.paletteEntries) * 4);
        pixels_.assign(image.pixels, image.pixels + info.imageBytes);
    } else {
        OneBitImage converted = Convert8To1(info, image.pixels);
        info_ = converted.info;
        palette_.assign(converted.palette.begin(), converted.palette.end());
        pixels_ = std::move(converted.pixels);
    }
    // Set only after palette_ is filled, because filling can move its storage. Until here the
    // pointer is the caller's palette or null.
    info_.palette = palette_.data();
    InvertImageBits(info_, pixels_.data());
    return 1;
}

// Empty pixels_ is what makes ScanLines return null. The palette pointer is cleared because it
// points into palette_.
void CImageEngraver::FreeBitmaps() {
    palette_ = {};
    pixels_ = {};
    info_.palette = nullptr;
    info_.paletteEntries = 0;
    info_.imageBytes = 0;
}

// The segments are placed in mm as they are found: x = x0 + px * 1000 / xPelsPerMeter,
// y = y0 + py * 1000 / yPelsPerMeter, right-to-left ones of a serpentine scan
// moved by reverseOffset.
PathObject* CImageEngraver::ScanLines() {
    if (pixels_.empty()) return nullptr;
    // The raised value is written back to the public setting. NaN passes this comparison and is
    // stopped by the finite test below, as is positive infinity.
    if (lineStep < kMinLineStep) lineStep = kMinLineStep;
    if (!std::isfinite(lineStep)) return nullptr;
    // Image rows per scan line: 10000 pixels per metre at 0.1 mm give a step of 1 row.
    const double pixelStep = info_.yPelsPerMeter * lineStep * 0.001;
    ScanSink sink(1000.0 / info_.xPelsPerMeter, 1000.0 / info_.yPelsPerMeter, x_, y_,
                  oneWay == 0 ? reverseOffset : 0.0);
    if (levelStep > 0.0)
        ScanGraded(pixelStep, sink);
    else
        ScanPlain(pixelStep, sink);
    return sink.TakeObject();
}

void CImageEngraver::ScanPlain(double pixelStep, ScanSink& sink) const {
    ScanPlainImage(info_, pixels_.data(), pixelStep, rowOrder, oneWay, bandPlan, sink);
}

void CImageEngraver::ScanGraded(double pixelStep, ScanSink& sink) const {
    const std::int64_t size = OneBitRowBytes(info_.widthPx) * info_.heightPx;
    // The limit applies to the packed image; the levels need a byte per pixel, about eight times
    // as much.
    if (size <= 0 || size >= kGradeSizeLimit) return;
    // Width of the ramp in pixels: 10000 pixels per metre and 2 mm give 20 rings. Below one ring,
    // or for NaN, no line is added.
    const double ringCount = info_.xPelsPerMeter * levelStep * 0.001;
    if (!(ringCount >= 1.0)) return;
    // The cap keeps the conversion to int within range. It changes no result, since ComputeLevels
    // ignores counts above 254.
    const int rings = ringCount < 1e6 ? static_cast<int>(ringCount) : 1000000;
    LevelImage levels = Expand1To8(info_, pixels_.data());
    ComputeLevels(levels, rings);
    WalkScanLines(info_.heightPx, pixelStep, rowOrder, oneWay, [&](std::int32_t r, double y, bool forward) {
        const std::size_t before = sink.count();
        if (forward)
            ScanGradedRowForward(levels.Row(r), levels.width, y, sink);
        else
            ScanGradedRowBackward(levels.Row(r), levels.width, y, sink);
        // A row that added no segment returns false, so a serpentine scan keeps its direction
        // across blank rows.
        return sink.count() != before;
    });
}

} // namespace tressle
