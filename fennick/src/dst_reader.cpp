/*
 * Turns the bytes of an embroidery design into polylines in two steps. Reading decodes the records
 * into a stitch list and notes how far the running position strays from its start in each
 * direction. Building replays that list from a start shifted by those extents, so it gives nothing
 * until a read has succeeded. It leaves the reader unchanged and can be repeated.
 */
#include "dst_reader.h"

#include <algorithm>

namespace fennick {

namespace {

int Bit(std::uint8_t byte, int bit)
{
    return (byte >> bit) & 1;
}

} // namespace

// Each axis sums signed steps of 1, 3, 9, 27 and 81, so one record moves at most 121 either way,
// and opposite bits of one step cancel. A b1 of 0x05 with no other movement bits gives dx = 1 + 9
// = 10.
DstStitch DecodeDstRecord(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, DstKind previous)
{
    DstStitch stitch;
    stitch.dx = Bit(b1, 0) - Bit(b1, 1) + 9 * (Bit(b1, 2) - Bit(b1, 3)) + 3 * (Bit(b2, 0) - Bit(b2, 1)) +
                27 * (Bit(b2, 2) - Bit(b2, 3)) + 81 * (Bit(b3, 2) - Bit(b3, 3));
    stitch.dy = Bit(b1, 7) - Bit(b1, 6) + 9 * (Bit(b1, 5) - Bit(b1, 4)) + 3 * (Bit(b2, 7) - Bit(b2, 6)) +
                27 * (Bit(b2, 5) - Bit(b2, 4)) + 81 * (Bit(b3, 5) - Bit(b3, 4));
    switch (b3 & 0xC3) {
    case 0x03:
    case 0x43:
        stitch.kind = DstKind::Stitch;
        break;
    case 0x83:
        stitch.kind = DstKind::Jump;
        break;
    case 0xC3:
        stitch.kind = DstKind::ColourChange;
        break;
    default:
        stitch.kind = previous;
        break;
    }
    return stitch;
}

bool IsDstEndRecord(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3)
{
    if ((b3 & 0xF3) != 0xF3)
        return false;
    // Bits 2 and 3 of b3 lie outside the mask but move x by 81, so 0xF7 gets this far and is still
    // no end record.
    const DstStitch stitch = DecodeDstRecord(b1, b2, b3, DstKind::ColourChange);
    return stitch.dx == 0 && stitch.dy == 0;
}

bool CDstReader::ReadStitches(std::span<const std::uint8_t> data)
{
    stitches_.clear();
    positiveX_ = negativeX_ = positiveY_ = negativeY_ = 0;
    if (data.size() < kDstHeaderBytes + 3)
        return false;
    const std::span<const std::uint8_t> body = data.subspan(kDstHeaderBytes);
    std::size_t end = body.size() - body.size() % 3;
    for (std::size_t i = 0; i + 3 <= end; i += 3) {
        if (IsDstEndRecord(body[i], body[i + 1], body[i + 2])) {
            end = i;
            break;
        }
    }
    // The list is still empty here, so giving up leaves BuildPaths nothing to draw.
    if (end / 3 > maxSegments_)
        return false;
    stitches_.reserve(end / 3);
    std::int64_t x = 0;
    std::int64_t y = 0;
    DstKind kind = DstKind::Stitch;
    for (std::size_t i = 0; i < end; i += 3) {
        const DstStitch stitch = DecodeDstRecord(body[i], body[i + 1], body[i + 2], kind);
        kind = stitch.kind;
        stitches_.push_back(stitch);
        x += stitch.dx;
        y += stitch.dy;
        positiveX_ = std::max(positiveX_, x);
        negativeX_ = std::max(negativeX_, -x);
        positiveY_ = std::max(positiveY_, y);
        negativeY_ = std::max(negativeY_, -y);
    }
    return !stitches_.empty();
}

LayerRing CDstReader::BuildPaths() const
{
    GroupRing group;
    OwnedObject object;
    // A design reaching 30 units left of its start begins at x = 30, which puts its leftmost point
    // on 0; y does the same for the topmost.
    std::int64_t x = negativeX_;
    std::int64_t y = -positiveY_;
    double lastX = 0.0;
    double lastY = 0.0;
    auto finish = [&] {
        if (object && object->segments != nullptr)
            group.Add(0, std::move(object));
        object.reset();
    };
    for (const DstStitch& stitch : stitches_) {
        x += stitch.dx;
        y += stitch.dy;
        // The landing point of a jump is not kept: the next run begins where its first stitch
        // ends. A colour change does not break a run.
        if (stitch.kind == DstKind::Jump) {
            finish();
            continue;
        }
        const double px = static_cast<double>(x) * 0.1;
        const double py = static_cast<double>(y) * 0.1;
        if (object) {
            AddSegment(*object, lastX, lastY, px, py);
        } else {
            object = NewObject(PATH_POLYLINE);
            object->minX = object->maxX = px;
            object->minY = object->maxY = py;
        }
        lastX = px;
        lastY = py;
    }
    finish();
    return group.Take();
}

} // namespace fennick
