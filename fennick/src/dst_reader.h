// Tajima DST embroidery files: a 512-byte header that is not interpreted,
// then three-byte stitch records. Every run of stitches between jumps becomes
// one polyline in millimetres; all of them go into one group.
#pragma once

#include "ring_builder.h"

#include <cstdint>
#include <span>
#include <vector>

namespace fennick {

enum class DstKind { Stitch, Jump, ColourChange };

struct DstStitch {
    int dx = 0; // 0.1 mm
    int dy = 0; // 0.1 mm, up
    DstKind kind = DstKind::Stitch;
};

inline constexpr std::size_t kDstHeaderBytes = 512;

// Decodes one record; a record of no known kind takes the kind of the one before.
DstStitch DecodeDstRecord(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, DstKind previous);

// The end record (no movement, b3 with the 0xF3 bits set) ends the design.
bool IsDstEndRecord(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);

class CDstReader {
public:
    // Reading gives up (nothing is returned) beyond maxSegments segments.
    explicit CDstReader(std::size_t maxSegments = kMaxSegments) : maxSegments_(maxSegments) {}

    // Decodes the records after the header, up to the end record or the last
    // whole record, into the stitch list; false when there is none.
    bool ReadStitches(std::span<const std::uint8_t> data);

    // One group (layer number 0) of polylines, placed so that every x is 0 or
    // more and every y 0 or less; null when no run has a segment.
    LayerRing BuildPaths() const;

    // Extents of the running position from the start, in 0.1 mm (magnitudes).
    std::int64_t positiveX() const { return positiveX_; }
    std::int64_t negativeX() const { return negativeX_; }
    std::int64_t positiveY() const { return positiveY_; }
    std::int64_t negativeY() const { return negativeY_; }
    std::size_t recordCount() const { return stitches_.size(); }

private:
    std::vector<DstStitch> stitches_;
    std::int64_t positiveX_ = 0;
    std::int64_t negativeX_ = 0;
    std::int64_t positiveY_ = 0;
    std::int64_t negativeY_ = 0;
    std::size_t maxSegments_;
};

} // namespace fennick
