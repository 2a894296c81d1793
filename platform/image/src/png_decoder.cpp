// PNG through libpng. Palette and grey images of 1 or 8 bits keep their depth
// (transparency goes into the palette); grey with alpha becomes 8-bit grey and
// colour becomes 24-bit, both composited over white; 16-bit samples are cut
// to 8. Rows are decoded one at a time unless the file is interlaced.
#include "decoders_p.h"
#include "pixels_p.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace qm::image::detail {
namespace {

// Tells convert_row how a decoded row is arranged; plan picks it to match the transforms it
// requests from libpng.
enum class Layout { Copy, GreyAlpha, Bgr, Bgra };

// Everything that must outlive a longjmp out of libpng lives here, in the
// frame that owns the codec, never in the frame that called setjmp.
struct PngState {
    Source* source = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Set by on_read so that run can report Truncated instead of Corrupt after the jump.
    bool truncated = false;
    // A fixed array, so on_error can store its text without allocating just before it jumps.
    char message[200] = {};
    ImageInfo image;
    Layout layout = Layout::Copy;
    // Holds one row, or the whole image when it is interlaced.
    std::vector<std::uint8_t> decoded;
    std::vector<std::uint8_t> out;
    std::vector<png_bytep> rows;
    LoadStatus status;

    // Runs on success and failure alike, also when one of the two create calls in decode_png
    // returned null.
    ~PngState() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
};

// libpng does not allow an error handler to return, so this saves the text and jumps back to the
// setjmp in run.
void on_error(png_structp png, png_const_charp text)
{
    auto* st = static_cast<PngState*>(png_get_error_ptr(png));
    std::snprintf(st->message, sizeof st->message, "%s", text);
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void on_read(png_structp png, png_bytep out, size_t n)
{
    auto* st = static_cast<PngState*>(png_get_io_ptr(png));
    if (!st->source->read_exact(out, n)) {
        // The flag has to be set first, since png_error does not come back.
        st->truncated = true;
        png_error(png, "the data ends early");
    }
}

// Output palettes carry no alpha, so transparency is blended into the colours here. tRNS may be
// shorter than PLTE: with 4 colours and 2 alpha values, entries 2 and 3 count as opaque.
std::vector<PaletteEntry> read_png_palette(PngState& st)
{
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(st.png, st.info, &colours, &count);
    png_bytep alpha = nullptr;
    int alpha_count = 0;
    png_color_16p unused = nullptr;
    if (png_get_valid(st.png, st.info, PNG_INFO_tRNS))
        png_get_tRNS(st.png, st.info, &alpha, &alpha_count, &unused);
    std::vector<PaletteEntry> palette(static_cast<std::size_t>(std::clamp(count, 0, 256)));
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::uint8_t a = alpha != nullptr && static_cast<int>(i) < alpha_count ? alpha[i] : 255;
        palette[i] = entry_over_white(colours[i].red, colours[i].green, colours[i].blue, a);
    }
    return palette;
}

// Chooses the transforms and the output layout; false for a refused depth.
bool plan(PngState& st)
{
    const int colour = png_get_color_type(st.png, st.info);
    const int depth = png_get_bit_depth(st.png, st.info);
    const bool has_trns = png_get_valid(st.png, st.info, PNG_INFO_tRNS) != 0;
    if (depth == 16)
        png_set_strip_16(st.png);
    if ((colour == PNG_COLOR_TYPE_PALETTE || colour == PNG_COLOR_TYPE_GRAY) && (depth == 2 || depth == 4)) {
        st.status = failure(ImageError::UnsupportedDepth, std::to_string(depth) + " bits per pixel is not supported");
        return false;
    }
    if (colour == PNG_COLOR_TYPE_PALETTE) {
        st.image.bits_per_pixel = depth;
        st.image.palette = read_png_palette(st);
    } else if (colour == PNG_COLOR_TYPE_GRAY && !(has_trns && depth == 16)) {
        st.image.bits_per_pixel = depth == 1 ? 1 : 8;
        st.image.palette = depth == 1 ? bilevel_palette(false) : grey_palette();
        if (has_trns) {
            png_bytep a = nullptr;
            int n = 0;
            png_color_16p grey = nullptr;
            png_get_tRNS(st.png, st.info, &a, &n, &grey);
            // Pixels keep their value and only the palette changes: with key 128, entry 128 turns
            // white. A key beyond the palette is ignored.
            if (grey != nullptr && grey->gray < st.image.palette.size())
                st.image.palette[grey->gray] = {255, 255, 255, 0};
        }
    } else if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_tRNS_to_alpha(st.png);
        st.layout = Layout::GreyAlpha;
        st.image.bits_per_pixel = 8;
        st.image.palette = grey_palette();
    } else {
        // Output pixels are stored blue first, so libpng swaps the channels and convert_row can
        // keep their order.
        png_set_bgr(st.png);
        if (has_trns)
            png_set_tRNS_to_alpha(st.png);
        st.layout = (colour & PNG_COLOR_MASK_ALPHA) != 0 || has_trns ? Layout::Bgra : Layout::Bgr;
        st.image.bits_per_pixel = 24;
    }
    // Colour images have no palette and must skip this, as fit_palette would give them 256 black
    // entries.
    if (!st.image.palette.empty())
        fit_palette(st.image.palette, st.image.bits_per_pixel);
    return true;
}

// Writes one output row from one decoded row. For GreyAlpha, grey 100 with alpha 128 becomes
// (12800 + 32385 + 127) / 255 = 177.
void convert_row(const PngState& st, const std::uint8_t* in, std::size_t in_bytes, std::uint8_t* out)
{
    const auto width = static_cast<std::size_t>(st.image.width);
    switch (st.layout) {
    case Layout::Copy:
    case Layout::Bgr:
        // The smaller size keeps the copy inside both buffers. Output bytes past the decoded row
        // keep the zeros that run put there.
        std::memcpy(out, in, std::min(in_bytes, static_cast<std::size_t>(st.image.row_bytes)));
        break;
    case Layout::GreyAlpha:
        for (std::size_t x = 0; x < width; ++x)
            out[x] = over_white(in[2 * x], in[2 * x + 1]);
        break;
    case Layout::Bgra:
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t* p = in + 4 * x;
            out[3 * x] = over_white(p[0], p[3]);
            out[3 * x + 1] = over_white(p[1], p[3]);
            out[3 * x + 2] = over_white(p[2], p[3]);
        }
        break;
    }
}

// Channel count that convert_row relies on when it steps through a row; run compares it with what
// libpng will really deliver.
std::size_t expected_channels(Layout layout)
{
    switch (layout) {
    case Layout::GreyAlpha: return 2;
    case Layout::Bgr: return 3;
    case Layout::Bgra: return 4;
    case Layout::Copy: break;
    }
    return 1;
}

// The only frame that calls setjmp: it holds no object that needs destroying.
bool run(PngState& st, RowSink& sink, const ImageLimits& limits)
{
    // Reached a second time, with a nonzero value, when on_error jumps. The details are read from
    // st because locals changed since setjmp may be lost.
    if (setjmp(png_jmpbuf(st.png))) {
        st.status = failure(st.truncated ? ImageError::Truncated : ImageError::Corrupt,
                            std::string("PNG: ") + st.message);
        return false;
    }
    png_set_read_fn(st.png, &st, on_read);
    // Lifts libpng's own size limits so that the caller's limits decide. It must come before
    // png_read_info, which checks the header against them.
    png_set_user_limits(st.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_read_info(st.png, st.info);

    // The depth of 8 is provisional: this call rejects bad sizes before plan does any work. The
    // second call repeats the check with the real output depth and corrects row_bytes, as 24-bit
    // rows need three times the pixel bytes. It leaves the palette from plan alone.
    st.status = prepare_info(png_get_image_width(st.png, st.info), png_get_image_height(st.png, st.info), 8,
                             limits, st.image);
    if (!st.status.ok() || !plan(st))
        return false;
    st.status = prepare_info(png_get_image_width(st.png, st.info), png_get_image_height(st.png, st.info),
                             st.image.bits_per_pixel, limits, st.image);
    if (!st.status.ok())
        return false;
    png_uint_32 x_res = 0;
    png_uint_32 y_res = 0;
    int unit = PNG_RESOLUTION_UNKNOWN;
    // With an unknown unit pHYs gives only the pixel aspect ratio, so the resolution stays unset.
    if (png_get_pHYs(st.png, st.info, &x_res, &y_res, &unit) != 0 && unit == PNG_RESOLUTION_METER) {
        st.image.x_pels_per_meter = pels_per_meter(x_res);
        st.image.y_pels_per_meter = pels_per_meter(y_res);
    }

    const int passes = png_set_interlace_handling(st.png);
    // Must follow every png_set call, because the row size and channel count read next reflect the
    // transforms only after this update.
    png_read_update_info(st.png, st.info);
    const std::size_t decoded_row = png_get_rowbytes(st.png, st.info);
    const std::size_t channels = png_get_channels(st.png, st.info);
    // A different channel count would make convert_row read the wrong samples or run past the row.
    // Copy is exempt because it moves bytes without looking at pixels.
    if (st.layout != Layout::Copy && channels != expected_channels(st.layout)) {
        st.status = failure(ImageError::Unsupported, "PNG pixel layout is not supported");
        return false;
    }
    const auto height = static_cast<std::size_t>(st.image.height);
    // An interlaced row is complete only after the last pass, so all rows must be kept at once.
    st.decoded.assign(passes > 1 ? decoded_row * height : decoded_row, 0);
    st.out.assign(static_cast<std::size_t>(st.image.row_bytes), 0);
    st.status = begin_sink(sink, st.image);
    if (!st.status.ok())
        return false;

    if (passes > 1) {
        st.rows.resize(height);
        for (std::size_t y = 0; y < height; ++y)
            st.rows[y] = st.decoded.data() + y * decoded_row;
        png_read_image(st.png, st.rows.data());
    }
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* row = st.decoded.data();
        if (passes > 1)
            row += y * decoded_row;
        else
            png_read_row(st.png, row, nullptr);
        convert_row(st, row, decoded_row, st.out.data());
        // PNG stores the top row first while the sink counts from the bottom: with height 3, y = 0
        // is delivered as row 2.
        sink.row(static_cast<std::int32_t>(height - 1 - y), st.out);
    }
    return true;
}

} // namespace

LoadStatus decode_png(Source& source, RowSink& sink, const ImageLimits& limits)
{
    std::uint8_t signature[8] = {};
    if (!source.read_exact(signature, sizeof signature) || png_sig_cmp(signature, 0, sizeof signature) != 0)
        return failure(ImageError::Corrupt, "not a PNG file (no PNG signature at byte 0)");
    PngState st;
    st.source = &source;
    st.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &st, on_error, on_warning);
    if (st.png != nullptr)
        st.info = png_create_info_struct(st.png);
    if (st.png == nullptr || st.info == nullptr)
        return failure(ImageError::OutOfMemory, "not enough memory for the PNG decoder");
    // The signature has already been consumed from the source, so libpng must be told not to
    // expect it again.
    png_set_sig_bytes(st.png, sizeof signature);
    // The result can be ignored because each false return has left its reason in st.status.
    run(st, sink, limits);
    return st.status;
}

} // namespace qm::image::detail
