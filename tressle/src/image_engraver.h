// Scan lines that engrave a bitmap: every run of burnt pixels becomes one
// segment, in mm; in grade mode the runs carry a grey ramp from their edges.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "plain_scan.h"
#include "rings/path_ring.h"
#include "scan_segments.h"
#include "tressle/engrave_image.h"

namespace tressle {

class CImageEngraver {
public:
    CImageEngraver() = default;
    CImageEngraver(const CImageEngraver&) = delete;
    CImageEngraver& operator=(const CImageEngraver&) = delete;
    virtual ~CImageEngraver();

    int oneWay = 0;             // 1: every line left to right; 0: serpentine
    int rowOrder = 0;           // 1: from the first stored row (y falling); 0: from the last
    double lineStep = 0.1;      // mm between scan lines
    double reverseOffset = 0.0; // x shift of right-to-left lines, mm
    double levelStep = 0.0;     // grade mode when > 0: width of the grey ramp, mm
    BandPlan bandPlan;          // how the plain scan is split over threads

    // 1 when the record is usable; the working image is then 1 bit a pixel
    // with 1 meaning burn.
    int LoadBitmap(EngraveImage image);
    // One object of scan-line segments in mm, or null.
    PathObject* ScanLines();
    void FreeBitmaps();

    const EngraveImageInfo& WorkingInfo() const { return info_; }
    const std::vector<std::uint8_t>& WorkingPixels() const { return pixels_; }

private:
    void ScanGraded(double pixelStep, ScanSink& sink) const;
    void ScanPlain(double pixelStep, ScanSink& sink) const;

    EngraveImageInfo info_{};
    std::vector<std::uint8_t> palette_;
    std::vector<std::uint8_t> pixels_;
    double x_ = 0.0;
    double y_ = 0.0;
};

// The 1-bit image of an 8-bit one: a pixel's bit is set when the luminance of
// its palette colour, 0.59 green + 0.30 red + 0.11 blue truncated, is at
// least 128. Rows are read with the record's row length.
struct OneBitImage {
    EngraveImageInfo info{};
    std::array<std::uint8_t, 8> palette{};
    std::vector<std::uint8_t> pixels;
};
OneBitImage Convert8To1(const EngraveImageInfo& info, const std::uint8_t* pixels);

// Which stored rows the scan lines read, and at which height, in pixel
// units: line k lies at t = s + s + ... (k additions), reads row trunc(t)
// counted from the side where the scan starts and lies at heightPx - t
// (rowOrder 1, from the first stored row) or t (rowOrder 0, from the last).
// Calls scanRow(storedRow, y, forward) for each line, which returns whether it
// produced a segment; serpentine scans turn after every line that did.
template <typename ScanRow>
void WalkScanLines(std::int32_t heightPx, double s, int rowOrder, int oneWay, ScanRow scanRow) {
    if (!(s > 0.0)) return;
    bool forward = true;
    for (double t = 0.0; t < heightPx; t += s) {
        const auto k = static_cast<std::int32_t>(t);
        const std::int32_t row = rowOrder == 1 ? k : heightPx - 1 - k;
        const double y = rowOrder == 1 ? heightPx - t : t;
        if (scanRow(row, y, oneWay != 0 || forward) && oneWay == 0) forward = !forward;
    }
}

// The plain runs of one 1-bit row at height y, as segments in pixel units.
void ScanRowForward(const std::uint8_t* row, std::int32_t width, double y, ScanSink& out);
void ScanRowBackward(const std::uint8_t* row, std::int32_t width, double y, ScanSink& out);

} // namespace tressle
