// The image shape's project-file record: CShape's record, then the image
// record, field by field, little-endian. Every size read is checked before
// anything is allocated: depth 1 or 8, sides and pixel count within the
// image layer's limits, row and image bytes exactly those of the sizes and
// within the bytes left, 2 or 256 palette entries, and the bitmap usable as
// an engraving record.
#include "image/image.h"
#include "imageshape/image_shape.h"

#include <algorithm>
#include <cstddef>

namespace {

// The size of the 32-bit zero that ends the record.
constexpr std::size_t kReservedBytes = 4;

struct ImageHeader {
    double height = 0.0;
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    EngraveImageInfo info{};
};

// The order of the reads is the file format and must match SaveLoad's writes; the height comes
// before the position and the width. The reader is not checked here, so the caller must test ok()
// before using a value.
ImageHeader ReadHeader(qm::ByteReader& in)
{
    ImageHeader h;
    h.height = in.f64();
    h.x = in.f64();
    h.y = in.f64();
    h.width = in.f64();
    h.info.imageBytes = in.i32();
    h.info.fileSize = in.i32();
    h.info.bitsPerPixel = in.i32();
    h.info.heightPx = in.i32();
    h.info.widthPx = in.i32();
    h.info.paletteEntries = in.i32();
    h.info.rowBytes = in.i32();
    h.info.xPelsPerMeter = in.i32();
    h.info.yPelsPerMeter = in.i32();
    return h;
}

// The sides are bounded before the row size is computed from them, and the products are taken in
// 64 bits so that a forged or damaged size cannot wrap into a plausible one.
bool SizesHold(const EngraveImageInfo& info)
{
    const qm::image::ImageLimits limits;
    if (info.bitsPerPixel != 1 && info.bitsPerPixel != 8)
        return false;
    if (info.widthPx <= 0 || info.heightPx <= 0 || static_cast<std::uint32_t>(info.widthPx) > limits.max_side ||
        static_cast<std::uint32_t>(info.heightPx) > limits.max_side ||
        static_cast<std::uint64_t>(info.widthPx) * static_cast<std::uint64_t>(info.heightPx) > limits.max_pixels)
        return false;
    // Equality is required, not just enough bytes: a 10-pixel 8-bit row must state exactly what
    // ImageRowBytes gives for it.
    if (info.rowBytes != ImageRowBytes(info.widthPx, info.bitsPerPixel) ||
        info.imageBytes != static_cast<std::int64_t>(info.rowBytes) * info.heightPx)
        return false;
    return info.paletteEntries == 2 || info.paletteEntries == 256;
}

// Copies the bytes, so the image does not depend on the reader's data afterwards.
SharedBytes Take(qm::ByteReader& in, std::size_t n)
{
    const auto bytes = in.view(n);
    return std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
}

// On failure `out` is untouched, and the offset reported is the start of the image record, not
// that of the field at fault.
RecordResult ReadImageRecord(qm::ByteReader& in, SharedImage& out)
{
    const std::size_t start = in.offset();
    const ImageHeader h = ReadHeader(in);
    if (!in.ok())
        return {RecordStatus::Truncated, start};
    if (!SizesHold(h.info))
        return {RecordStatus::BadImageRecord, start};
    const auto pixelBytes = static_cast<std::size_t>(h.info.imageBytes);
    const auto paletteBytes = static_cast<std::size_t>(h.info.paletteEntries) * 4;
    // Tested before Take allocates, so a short file cannot cause a large allocation. The sum
    // cannot wrap: the pixels stay below 2^31 bytes and the palette is at most 1024.
    if (in.remaining() < pixelBytes + paletteBytes + kReservedBytes)
        return {RecordStatus::Truncated, start};
    SharedImage image;
    image.info = h.info;
    image.x = h.x;
    image.y = h.y;
    image.width = h.width;
    image.height = h.height;
    image.pixels = Take(in, pixelBytes);
    SetSharedPalette(image, Take(in, paletteBytes));
    in.i32(); // reserved
    if (!in.ok())
        return {RecordStatus::Truncated, start};
    if (!IsUsableBitmap(image))
        return {RecordStatus::BadImageRecord, start};
    out = std::move(image);
    return {};
}

// Writes exactly `count` bytes: the buffer's, then zeros if it is short.
void WriteBytes(qm::ByteWriter& out, const SharedBytes& bytes, std::int64_t count)
{
    // A negative count would become huge in the cast below.
    if (count <= 0)
        return;
    // The length written follows the header and not the buffer, so the next field stays where a
    // reader expects it. A count of 1024 with 8 bytes at hand writes those 8 and then 1016 zeros.
    const auto n = static_cast<std::size_t>(count);
    const std::size_t have = bytes ? std::min(bytes->size(), n) : 0;
    if (have > 0)
        out.bytes(bytes->data(), have);
    out.zeros(n - have);
}

// What a failed read must put back.
struct ShapeState {
    qm::Path path;
    qm::COLORREF color;
    int arrayGroup, arrayColumn, arrayRow;
    ShapeLead lead;
    // A global counter and not part of the shape, yet a failed read must put it back as well.
    int nextArrayGroup;
};

} // namespace

// Writes the fields in the order ReadHeader takes them, then the pixels, the palette and the
// reserved zero. A change here needs the same change there.
void CImageShape::SaveLoad(qm::ByteWriter& out) const
{
    CShape::SaveLoad(out);
    const EngraveImageInfo& info = image_.info;
    out.f64(image_.height);
    out.f64(image_.x);
    out.f64(image_.y);
    out.f64(image_.width);
    out.i32(info.imageBytes);
    out.i32(info.fileSize);
    out.i32(info.bitsPerPixel);
    out.i32(info.heightPx);
    out.i32(info.widthPx);
    out.i32(info.paletteEntries);
    out.i32(info.rowBytes);
    out.i32(info.xPelsPerMeter);
    out.i32(info.yPelsPerMeter);
    WriteBytes(out, image_.pixels, info.imageBytes);
    WriteBytes(out, image_.palette, static_cast<std::int64_t>(info.paletteEntries) * 4);
    out.i32(0);
}

RecordResult CImageShape::SaveLoad(qm::ByteReader& in)
{
    // Taken before the base read, which replaces these values while it is still unknown whether
    // the image record holds.
    const ShapeState before{GetPath(), LayerColor(), GetArrayGroup(), GetArrayColumn(), GetArrayRow(), Lead(),
                            g_NextArrayGroup};
    const RecordResult base = CShape::SaveLoad(in);
    if (!base.ok())
        return base;
    // Read into a local image, so image_ keeps its old picture until the whole record has passed.
    SharedImage image;
    const RecordResult result = ReadImageRecord(in, image);
    // The base part has already been loaded, so it is rolled back here; otherwise the shape would
    // combine a new path with its old picture.
    if (!result.ok()) {
        SetPath(before.path);
        StoreLayerColor(before.color);
        SetArrayPlace(before.arrayGroup, before.arrayColumn, before.arrayRow);
        SetLead(before.lead);
        g_NextArrayGroup = before.nextArrayGroup;
        return result;
    }
    image_ = std::move(image);
    return {};
}
