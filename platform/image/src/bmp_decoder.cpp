// Bounded reader of Windows bitmap files: 1, 8, 24 and 32 bits per pixel,
// uncompressed (32 bits also with the standard colour masks), bottom-up or
// top-down, with the 12-byte core header or the 40- to 124-byte info headers.
#include "decoders_p.h"
#include "pixels_p.h"
#include "platform/byte_io.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace qm::image::detail {
namespace {

constexpr std::size_t kFileHeaderBytes = 14;
// Enough for all that is parsed before the pixels: 14 + 124 + 12 + 1024 = 1174 bytes, for the
// largest info header, three separate masks and 256 four-byte palette entries.
constexpr std::size_t kMaxHeadBytes = kFileHeaderBytes + 124 + 12 + 256 * 4;

// Values of the compression field. The two run-length kinds are named only so that check_header
// can refuse them with a message of their own.
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;

struct BmpHeader {
    std::uint32_t pixel_offset = 0;
    std::uint32_t header_size = 0;
    // Both sizes are 64 bits wide, so the sign of a top-down height can be turned without
    // overflow.
    std::int64_t width = 0;
    std::int64_t height = 0; // negative: rows stored top-down
    int bits = 0;
    std::uint32_t compression = kRgb;
    std::int32_t x_ppm = 0;
    std::int32_t y_ppm = 0;
    std::uint32_t colours_used = 0;
    std::uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
};

std::string at(std::size_t offset)
{
    return " at byte " + std::to_string(offset);
}

// Expects the reader at byte 14 and leaves it just past the header and any separate masks, where a
// palette would start. The 12-byte header has unsigned 16-bit sizes and no compression or
// resolution, so those fields keep their defaults. Values are only collected here; check_header
// judges them.
LoadStatus read_info_header(ByteReader& in, BmpHeader& h)
{
    h.header_size = in.u32();
    if (!in.ok())
        return failure(ImageError::Truncated, "bitmap header truncated" + at(in.offset()));
    if (h.header_size == 12) {
        h.width = in.u16();
        h.height = in.u16();
        in.skip(2);
        h.bits = in.u16();
    } else if (h.header_size == 40 || h.header_size == 52 || h.header_size == 56 ||
               h.header_size == 108 || h.header_size == 124) {
        h.width = in.i32();
        h.height = in.i32();
        in.skip(2);
        h.bits = in.u16();
        h.compression = in.u32();
        in.skip(4);
        h.x_ppm = in.i32();
        h.y_ppm = in.i32();
        h.colours_used = in.u32();
        in.skip(4);
        // Headers of 52 bytes and more hold the masks inside themselves; the alpha mask exists
        // only from 56 bytes on.
        if (h.header_size >= 52) {
            for (int i = 0; i < (h.header_size >= 56 ? 4 : 3); ++i)
                h.masks[i] = in.u32();
        }
        // Passes over the fields of the longer headers that are not used. For 40 bytes the reader
        // is already at 54, so nothing moves.
        in.seek(kFileHeaderBytes + h.header_size);
        // With the 40-byte header the three masks follow it, at bytes 54 to 65. They must be
        // consumed here, or they would be read as palette or pixels. The alpha mask stays 0.
        if (h.header_size == 40 && h.compression == kBitFields) {
            for (int i = 0; i < 3; ++i)
                h.masks[i] = in.u32();
        }
    } else {
        return failure(ImageError::Unsupported,
                       "bitmap info header of " + std::to_string(h.header_size) + " bytes" + at(14));
    }
    if (!in.ok())
        return failure(ImageError::Truncated, "bitmap header truncated" + at(in.size()));
    return {};
}

LoadStatus check_header(const BmpHeader& h)
{
    // INT32_MIN is refused because its positive counterpart does not fit the 32-bit height of
    // ImageInfo.
    if (h.width <= 0 || h.height == 0 || h.height == INT32_MIN)
        return failure(ImageError::Corrupt, "bitmap of " + std::to_string(h.width) + " x " +
                                                std::to_string(h.height) + " pixels" + at(18));
    if (h.bits != 1 && h.bits != 8 && h.bits != 24 && h.bits != 32)
        return failure(ImageError::UnsupportedDepth,
                       std::to_string(h.bits) + " bits per pixel is not supported");
    if (h.compression == kRle8 || h.compression == kRle4)
        return failure(ImageError::Unsupported, "run-length compressed bitmaps are not supported");
    if (h.compression == kBitFields) {
        // These masks mean blue, green, red in memory order, which is the order pack_row reads.
        // The alpha mask is not tested here; decode_bmp looks at it later.
        const bool standard = h.bits == 32 && h.masks[0] == 0x00FF0000 && h.masks[1] == 0x0000FF00 &&
                              h.masks[2] == 0x000000FF;
        if (!standard)
            return failure(ImageError::Unsupported, "bitmap colour masks are not supported");
    } else if (h.compression != kRgb) {
        return failure(ImageError::Unsupported,
                       "bitmap compression " + std::to_string(h.compression) + " is not supported");
    }
    return {};
}

// Call only for 1 or 8 bits, with the reader just past the header. The count is the smallest of
// the declared number, the 2 or 256 the depth allows, and what fits before the pixels. With 8
// bits, no declared count, the reader at 54 and pixels at 94, 40 bytes are left, giving 10
// entries.
std::vector<PaletteEntry> read_palette(ByteReader& in, const BmpHeader& h)
{
    const std::size_t entry_bytes = h.header_size == 12 ? 3 : 4;
    const std::uint32_t full = 1u << h.bits;
    std::uint32_t count = h.colours_used == 0 ? full : std::min(h.colours_used, full);
    // Entries stop at the pixels or at the end of the data.
    std::size_t room = in.remaining();
    // An offset that lies before the palette is no bound here; decode_bmp refuses such a file
    // afterwards.
    if (h.pixel_offset >= in.offset())
        room = std::min<std::size_t>(room, h.pixel_offset - in.offset());
    count = static_cast<std::uint32_t>(std::min<std::size_t>(count, room / entry_bytes));
    std::vector<PaletteEntry> palette(count);
    for (auto& entry : palette) {
        entry.blue = in.u8();
        entry.green = in.u8();
        entry.red = in.u8();
        if (entry_bytes == 4)
            in.skip(1);
    }
    // The file may give fewer entries than the depth can index, while ImageInfo promises 2 or 256.
    fit_palette(palette, h.bits);
    return palette;
}

// 32-bit pixels to 24: the fourth byte is unused unless a mask names it alpha.
void pack_row(const std::uint8_t* in, std::uint8_t* out, std::int32_t width, bool alpha)
{
    for (std::int32_t x = 0; x < width; ++x, in += 4, out += 3) {
        const std::uint8_t a = alpha ? in[3] : 255;
        out[0] = over_white(in[0], a);
        out[1] = over_white(in[1], a);
        out[2] = over_white(in[2], a);
    }
}

} // namespace

// Reads the head in one piece, then checks header, limits, palette and pixel range before the sink
// hears of the image, so a file refused for any of these never reaches it. After that one stored
// row at a time is held in memory.
LoadStatus decode_bmp(Source& source, RowSink& sink, const ImageLimits& limits)
{
    std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uint64_t>(source.remaining(), kMaxHeadBytes)));
    if (!source.read_exact(head.data(), head.size()))
        return failure(ImageError::CannotOpen, "cannot read the bitmap");
    ByteReader in(head);
    if (in.u8() != 'B' || in.u8() != 'M')
        return failure(ImageError::Corrupt, "not a bitmap file (no \"BM\" at byte 0)");
    BmpHeader h;
    // Skips the file size and the reserved fields, from byte 2 to the pixel offset at byte 10.
    in.skip(8);
    h.pixel_offset = in.u32();
    if (auto status = read_info_header(in, h); !status.ok())
        return status;
    if (auto status = check_header(h); !status.ok())
        return status;

    const bool top_down = h.height < 0;
    const std::int64_t height = top_down ? -h.height : h.height;
    const int out_bits = h.bits == 32 ? 24 : h.bits;
    ImageInfo info;
    if (auto status = prepare_info(static_cast<std::uint64_t>(h.width), static_cast<std::uint64_t>(height),
                                   out_bits, limits, info);
        !status.ok())
        return status;
    // A negative resolution becomes 0, which stands for none given.
    info.x_pels_per_meter = std::max(h.x_ppm, 0);
    info.y_pels_per_meter = std::max(h.y_ppm, 0);
    if (h.bits <= 8)
        info.palette = read_palette(in, h);
    if (!in.ok())
        return failure(ImageError::Truncated, "bitmap palette truncated" + at(in.size()));

    // Uses the depth in the file, not the one handed out: 5 pixels of 32 bits are stored in 20
    // bytes, but leave as a 24-bit row of 16.
    const std::uint64_t stored_row = row_bytes_for(static_cast<std::uint32_t>(h.width), h.bits);
    // Pixels may not overlap the header or palette. The upper bound also keeps the subtraction for
    // present from wrapping.
    if (h.pixel_offset < in.offset() || h.pixel_offset > source.size())
        return failure(ImageError::Corrupt, "bitmap pixel offset " + std::to_string(h.pixel_offset) +
                                                " is not within the data" + at(10));
    const std::uint64_t needed = stored_row * static_cast<std::uint64_t>(height);
    const std::uint64_t present = source.size() - h.pixel_offset;
    if (needed > present)
        return failure(ImageError::Truncated, "bitmap pixel data truncated: " + std::to_string(present) +
                                                  " of " + std::to_string(needed) + " bytes" +
                                                  at(h.pixel_offset));
    // The head was read as one block that may have run into the pixels or stopped short of them,
    // so the position must be set anew.
    if (!source.seek(h.pixel_offset))
        return failure(ImageError::CannotOpen, "cannot read the bitmap pixels" + at(h.pixel_offset));

    if (auto status = begin_sink(sink, info); !status.ok())
        return status;
    std::vector<std::uint8_t> stored(static_cast<std::size_t>(stored_row));
    // Zeroed once: pack_row writes just the pixels, so the fill bytes stay 0 for every row.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(info.row_bytes), 0);
    // Bytes that hold pixels, rounded up: 10 pixels of 1 bit take 2 of the 4 stored bytes.
    const auto pixel_bytes = static_cast<std::size_t>((static_cast<std::uint64_t>(h.width) * static_cast<std::uint64_t>(h.bits) + 7) / 8);
    const bool alpha = h.compression == kBitFields && h.masks[3] == 0xFF000000u;
    for (std::int64_t i = 0; i < height; ++i) {
        if (!source.read_exact(stored.data(), stored.size()))
            return failure(ImageError::Truncated, "bitmap pixel data cannot be read" +
                                                      at(h.pixel_offset + static_cast<std::uint64_t>(i) * stored_row));
        // With 3 rows stored top-down, the first one read is row 2 from the bottom.
        const auto row = static_cast<std::int32_t>(top_down ? height - 1 - i : i);
        if (h.bits == 32) {
            pack_row(stored.data(), out.data(), info.width, alpha);
            sink.row(row, out);
        } else {
            // The file may hold anything in the fill bytes, while a RowSink is promised zeros.
            std::fill(stored.begin() + static_cast<std::ptrdiff_t>(pixel_bytes), stored.end(), 0);
            sink.row(row, stored);
        }
    }
    return {};
}

} // namespace qm::image::detail
