// TIFF through libtiff, first page only, Orientation tag not applied.
// Stripped bilevel, 8-bit grey and 8-bit palette pages keep their depth and
// are read a scanline at a time; every other page goes through libtiff's RGBA
// reader in bands and becomes 24-bit, alpha composited over white.
#include "decoders_p.h"
#include "pixels_p.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace qm::image::detail {
namespace {

// Caps the rows held in memory by read_rgba.
constexpr std::uint32_t kMaxBandRows = 256;

// Serves both as libtiff's client handle, through which the I/O callbacks find the source, and as
// the user data of the error handler.
struct TiffContext {
    Source* source = nullptr;
    char message[256] = {};
};

// Keeps only the first message of the page, since later ones may just follow from it. Returning 1
// marks the error as handled, so libtiff does not call its global handler.
int on_error(TIFF*, void* user, const char*, const char* format, va_list args)
{
    auto* ctx = static_cast<TiffContext*>(user);
    if (ctx->message[0] == '\0')
        std::vsnprintf(ctx->message, sizeof ctx->message, format, args);
    return 1;
}

// Returning 1 drops the warning and keeps the global handler from printing it.
int on_warning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

Source& source_of(thandle_t handle)
{
    return *static_cast<TiffContext*>(handle)->source;
}

tmsize_t read_proc(thandle_t handle, void* out, tmsize_t n)
{
    // A negative count would turn into a huge one in the cast to size_t.
    if (n <= 0)
        return 0;
    return static_cast<tmsize_t>(source_of(handle).read(out, static_cast<std::size_t>(n)));
}

tmsize_t write_proc(thandle_t, void*, tmsize_t)
{
    return -1;
}

// Offsets are unsigned, so a negative one arrives wrapped and the addition wraps it back: SEEK_END
// with -10 on 100 bytes gives 90. A target past the end is refused by the source and reported as
// -1.
toff_t seek_proc(thandle_t handle, toff_t offset, int whence)
{
    Source& source = source_of(handle);
    std::uint64_t target = offset;
    if (whence == SEEK_CUR)
        target += source.tell();
    else if (whence == SEEK_END)
        target += source.size();
    if (!source.seek(target))
        return static_cast<toff_t>(-1);
    return target;
}

// The source belongs to the caller of decode_tiff, so TIFFClose must not close it.
int close_proc(thandle_t)
{
    return 0;
}

toff_t size_proc(thandle_t handle)
{
    return source_of(handle).size();
}

// Returning 0 says that mapping is unavailable, so libtiff reads through read_proc and seek_proc.
int map_proc(thandle_t, void**, toff_t*)
{
    return 0;
}

void unmap_proc(thandle_t, void*, toff_t) {}

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
struct OptionsFree {
    void operator()(TIFFOpenOptions* opts) const { TIFFOpenOptionsFree(opts); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

// Appends libtiff's own message to what failed, if on_error has stored one.
LoadStatus tiff_failure(const TiffContext& ctx, const char* what)
{
    std::string text = std::string("TIFF: ") + what;
    if (ctx.message[0] != '\0')
        text += std::string(": ") + ctx.message;
    return failure(ImageError::Corrupt, text);
}

// Without an X resolution both fields stay as they are; without a Y resolution X is used for both.
// A unit other than inch or centimetre gives no absolute size and is skipped.
void set_resolution(TIFF* tif, ImageInfo& info)
{
    float x = 0;
    float y = 0;
    std::uint16_t unit = RESUNIT_INCH;
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) != 1)
        return;
    if (TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y) != 1)
        y = x;
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (unit == RESUNIT_INCH) {
        info.x_pels_per_meter = pels_per_meter_from_dpi(x);
        info.y_pels_per_meter = pels_per_meter_from_dpi(y);
    } else if (unit == RESUNIT_CENTIMETER) {
        // 118.11 pixels per centimetre become 11811 per metre.
        info.x_pels_per_meter = pels_per_meter(x * 100.0);
        info.y_pels_per_meter = pels_per_meter(y * 100.0);
    }
}

std::vector<PaletteEntry> colour_map(TIFF* tif, int bits)
{
    std::uint16_t* red = nullptr;
    std::uint16_t* green = nullptr;
    std::uint16_t* blue = nullptr;
    std::vector<PaletteEntry> palette;
    // The three arrays belong to libtiff and must not be freed; each has 2^bits entries.
    if (TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue) == 1) {
        const std::size_t count = std::size_t{1} << bits;
        bool eight_bit = true; // some writers store 8-bit values in the 16-bit map
        for (std::size_t i = 0; i < count; ++i)
            eight_bit = eight_bit && red[i] < 256 && green[i] < 256 && blue[i] < 256;
        // One value of 256 or more in any channel marks the whole map as 16-bit, where 65535 >> 8
        // gives 255. Otherwise values are taken unshifted, since shifting would turn every colour
        // black.
        const int shift = eight_bit ? 0 : 8;
        palette.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            palette[i] = {static_cast<std::uint8_t>(blue[i] >> shift), static_cast<std::uint8_t>(green[i] >> shift),
                          static_cast<std::uint8_t>(red[i] >> shift), 0};
    }
    // Without a colour map the palette is still empty here and becomes all black.
    fit_palette(palette, bits);
    return palette;
}

LoadStatus read_scanlines(TIFF* tif, const TiffContext& ctx, std::uint16_t photometric, ImageInfo& info,
                          RowSink& sink)
{
    // The palette must be complete before begin_sink hands info over. For min-is-white pages it is
    // reversed, so the pixel bytes can be copied unchanged.
    if (photometric == PHOTOMETRIC_PALETTE)
        info.palette = colour_map(tif, info.bits_per_pixel);
    else if (info.bits_per_pixel == 1)
        info.palette = bilevel_palette(photometric == PHOTOMETRIC_MINISWHITE);
    else
        info.palette = grey_palette(photometric == PHOTOMETRIC_MINISWHITE);
    const tmsize_t scanline = TIFFScanlineSize(tif);
    // Bytes that hold pixels, rounded up: 10 bilevel pixels need (10 + 7) / 8 = 2. The 64-bit
    // product cannot overflow, and a shorter scanline is refused because the copy below would read
    // past the buffer.
    const auto pixel_bytes = static_cast<tmsize_t>(
        (static_cast<std::uint64_t>(info.width) * static_cast<std::uint64_t>(info.bits_per_pixel) + 7) / 8);
    if (scanline < pixel_bytes)
        return tiff_failure(ctx, "scanline size");
    if (auto status = begin_sink(sink, info); !status.ok())
        return status;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(scanline));
    // Only the first pixel_bytes are overwritten for each row, so any padding after them stays
    // zero.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(info.row_bytes), 0);
    for (std::int32_t y = 0; y < info.height; ++y) {
        // A failure here comes after the sink has already received the rows above y.
        if (TIFFReadScanline(tif, buffer.data(), static_cast<std::uint32_t>(y), 0) < 0)
            return tiff_failure(ctx, ("cannot read row " + std::to_string(y)).c_str());
        std::memcpy(out.data(), buffer.data(), static_cast<std::size_t>(pixel_bytes));
        sink.row(info.height - 1 - y, out);
    }
    return {};
}

// Frees what libtiff allocated inside the structure; the structure itself is a local of read_rgba
// and is not deleted.
struct RgbaImageEnd {
    void operator()(TIFFRGBAImage* img) const { TIFFRGBAImageEnd(img); }
};

LoadStatus read_rgba(TIFF* tif, const TiffContext& ctx, ImageInfo& info, RowSink& sink)
{
    char text[1024] = {};
    // Separates a layout libtiff cannot convert (Unsupported) from a page whose setup fails
    // (Corrupt).
    if (TIFFRGBAImageOK(tif, text) != 1)
        return failure(ImageError::Unsupported, std::string("TIFF: ") + text);
    TIFFRGBAImage img{};
    // The 0 is libtiff's stop-on-error argument, so damaged strip data does not necessarily make
    // the later reads fail.
    if (TIFFRGBAImageBegin(&img, tif, 0, text) != 1)
        return failure(ImageError::Corrupt, std::string("TIFF: ") + text);
    std::unique_ptr<TIFFRGBAImage, RgbaImageEnd> guard(&img);
    // With equal orientations libtiff flips nothing, and raster row 0 is the top row of the band.
    img.req_orientation = ORIENTATION_TOPLEFT;
    img.orientation = ORIENTATION_TOPLEFT; // the Orientation tag is not applied

    std::uint32_t band = 0;
    if (TIFFIsTiled(tif))
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &band);
    else
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &band);
    // Bands follow the strip or tile height so that data is not decoded again for each row. The
    // upper bound matters because RowsPerStrip defaults to 2^32 - 1, and the lower because a band
    // of 0 would never advance the loop.
    band = std::clamp<std::uint32_t>(band, 1, kMaxBandRows);
    const auto width = static_cast<std::size_t>(info.width);
    const auto height = static_cast<std::uint32_t>(info.height);
    if (auto status = begin_sink(sink, info); !status.ok())
        return status;
    std::vector<std::uint32_t> raster(width * band);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(info.row_bytes), 0);
    for (std::uint32_t top = 0; top < height; top += band) {
        // The last band may be shorter: 600 rows in bands of 256 are read as 256, 256 and 88.
        const std::uint32_t rows = std::min(band, height - top);
        img.row_offset = static_cast<int>(top);
        img.col_offset = 0;
        if (TIFFRGBAImageGet(&img, raster.data(), static_cast<std::uint32_t>(width), rows) != 1)
            return tiff_failure(ctx, ("cannot read rows from " + std::to_string(top)).c_str());
        for (std::uint32_t r = 0; r < rows; ++r) {
            const std::uint32_t* in = raster.data() + r * width;
            for (std::size_t x = 0; x < width; ++x) {
                const std::uint32_t a = TIFFGetA(in[x]);
                // libtiff's raster has colour already multiplied by alpha, so only the white share
                // is added: 64 with alpha 128 gives 64 + 255 - 128 = 191. Opaque pixels stay
                // unchanged.
                out[3 * x] = premultiplied_over_white(TIFFGetB(in[x]), a);
                out[3 * x + 1] = premultiplied_over_white(TIFFGetG(in[x]), a);
                out[3 * x + 2] = premultiplied_over_white(TIFFGetR(in[x]), a);
            }
            sink.row(static_cast<std::int32_t>(height - 1 - (top + r)), out);
        }
    }
    return {};
}

} // namespace

LoadStatus decode_tiff(Source& source, RowSink& sink, const ImageLimits& limits)
{
    // Declared before tif so that it is destroyed after it, because libtiff keeps its address as
    // handle and handler data.
    TiffContext ctx;
    ctx.source = &source;
    std::unique_ptr<TIFFOpenOptions, OptionsFree> opts(TIFFOpenOptionsAlloc());
    if (!opts)
        return failure(ImageError::OutOfMemory, "not enough memory for the TIFF decoder");
    TIFFOpenOptionsSetErrorHandlerExtR(opts.get(), on_error, &ctx);
    TIFFOpenOptionsSetWarningHandlerExtR(opts.get(), on_warning, &ctx);
    // Bounds each single libtiff allocation to 8 bytes per allowed pixel plus 64 MiB: a limit of
    // 100 million pixels gives 867,108,864 bytes. The upper bound keeps the value within the
    // signed tmsize_t.
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts.get(), static_cast<tmsize_t>(std::min<std::uint64_t>(
                                                        limits.max_pixels * 8 + (64u << 20), INT64_MAX / 2)));
    // In the mode string, r opens for reading and m turns off memory mapping.
    TiffPtr tif(TIFFClientOpenExt("image", "rm", &ctx, read_proc, write_proc, seek_proc, close_proc, size_proc,
                                  map_proc, unmap_proc, opts.get()));
    if (!tif)
        return tiff_failure(ctx, "cannot read the header");

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t samples = 1;
    std::uint16_t bits = 1;
    // Stays in force when the page has no photometric tag, as the lookup below then leaves the
    // variable alone.
    std::uint16_t photometric = PHOTOMETRIC_MINISWHITE;
    if (TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) != 1 ||
        TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height) != 1)
        return tiff_failure(ctx, "no image size");
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tif.get(), TIFFTAG_PHOTOMETRIC, &photometric);

    // One sample per pixel that can serve directly as a palette index, so the page can keep its
    // depth.
    const bool indexed = samples == 1 && (photometric == PHOTOMETRIC_MINISWHITE ||
                                          photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_PALETTE);
    if (indexed && (bits == 2 || bits == 4))
        return failure(ImageError::UnsupportedDepth, std::to_string(bits) + " bits per pixel is not supported");
    // Tiled pages are excluded because TIFFReadScanline works only on strips.
    const bool scanlines = indexed && (bits == 1 || bits == 8) && !TIFFIsTiled(tif.get());

    ImageInfo info;
    // The depth given here is that of the output: the file's own for scanlines, 24 for whatever
    // read_rgba converts.
    if (auto status = prepare_info(width, height, scanlines ? bits : 24, limits, info); !status.ok())
        return status;
    set_resolution(tif.get(), info);
    if (scanlines)
        return read_scanlines(tif.get(), ctx, photometric, info, sink);
    return read_rgba(tif.get(), ctx, info, sink);
}

} // namespace qm::image::detail
