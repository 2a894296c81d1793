// JPEG through libjpeg: grey becomes 8-bit grey, colour 24-bit, CMYK is
// converted to RGB. The density of a JFIF header gives the resolution; EXIF
// data, orientation included, is not read. Rows are decoded one at a time.
#include "decoders_p.h"
#include "pixels_p.h"

#include <cstdio> // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

namespace qm::image::detail {
namespace {

constexpr std::size_t kInputChunk = 64 * 1024;
constexpr int kMaxScans = 1000; // a progressive file with more scans is refused

// Owns everything a decode allocates. longjmp skips the destructors of the frames it leaves, so
// the buffers and strings live here, in the frame of decode_jpeg, which is never jumped over.
struct JpegState {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    jpeg_source_mgr input{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    bool created = false;
    Source* source = nullptr;
    bool truncated = false;
    char message[JMSG_LENGTH_MAX] = {};
    std::vector<JOCTET> chunk;
    ImageInfo image;
    std::vector<std::uint8_t> decoded;
    std::vector<std::uint8_t> out;
    LoadStatus status;

    ~JpegState()
    {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

JpegState& state_of(j_common_ptr cinfo)
{
    return *static_cast<JpegState*>(cinfo->client_data);
}

// libjpeg requires that error_exit does not return, so this jumps back to run. A message already
// written for truncated data is kept.
void on_error(j_common_ptr cinfo)
{
    JpegState& st = state_of(cinfo);
    if (!st.truncated)
        cinfo->err->format_message(cinfo, st.message);
    std::longjmp(st.jump, 1);
}

// Drops warnings and traces, so damage that libjpeg can recover from does not stop the decode.
void on_message(j_common_ptr, int) {}

// libjpeg calls this as it works through the passes, which allows a stop in the middle of a call.
// The cast holds because the common fields open the decompress struct.
void on_progress(j_common_ptr cinfo)
{
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans) {
        JpegState& st = state_of(cinfo);
        std::snprintf(st.message, sizeof st.message, "more than %d scans", kMaxScans);
        std::longjmp(st.jump, 1);
    }
}

// Nothing to prepare: the input starts with 0 bytes in the buffer, so the first read goes to
// fill_input.
void init_source(j_decompress_ptr) {}
void term_source(j_decompress_ptr) {}

boolean fill_input(j_decompress_ptr cinfo)
{
    JpegState& st = state_of(reinterpret_cast<j_common_ptr>(cinfo));
    const std::size_t n = st.source->read(st.chunk.data(), st.chunk.size());
    // The end of the source is treated as an error; no end marker is made up to let libjpeg
    // finish. The flag makes run report Truncated instead of Corrupt.
    if (n == 0) {
        st.truncated = true;
        std::snprintf(st.message, sizeof st.message, "the data ends early");
        std::longjmp(st.jump, 1);
    }
    cinfo->src->next_input_byte = st.chunk.data();
    cinfo->src->bytes_in_buffer = n;
    return TRUE;
}

// The skip may be longer than the buffer. With 30000 bytes buffered and full reads, a skip of
// 100000 uses those, then a chunk of 65536, then 4464 of the next. A count of 0 or less does
// nothing.
void skip_input(j_decompress_ptr cinfo, long count)
{
    while (count > 0) {
        if (cinfo->src->bytes_in_buffer == 0)
            fill_input(cinfo);
        const auto step = std::min(static_cast<std::size_t>(count), cinfo->src->bytes_in_buffer);
        cinfo->src->next_input_byte += step;
        cinfo->src->bytes_in_buffer -= step;
        count -= static_cast<long>(step);
    }
}

void set_resolution(JpegState& st)
{
    const auto& c = st.cinfo;
    if (!c.saw_JFIF_marker || c.X_density == 0 || c.Y_density == 0)
        return;
    // Unit 1 is dots per inch and unit 2 dots per centimetre, so 72 per centimetre become 7200 per
    // metre. With another unit the densities give only an aspect ratio, and the resolution is left
    // unset.
    if (c.density_unit == 1) {
        st.image.x_pels_per_meter = pels_per_meter_from_dpi(c.X_density);
        st.image.y_pels_per_meter = pels_per_meter_from_dpi(c.Y_density);
    } else if (c.density_unit == 2) {
        st.image.x_pels_per_meter = pels_per_meter(c.X_density * 100.0);
        st.image.y_pels_per_meter = pels_per_meter(c.Y_density * 100.0);
    }
}

void convert_row(const JpegState& st, const std::uint8_t* in, std::uint8_t* out)
{
    const auto width = static_cast<std::size_t>(st.image.width);
    switch (st.cinfo.out_color_space) {
    case JCS_CMYK:
        // Adobe writers store CMYK inverted; the others store it plain.
        for (std::size_t x = 0; x < width; ++x, in += 4, out += 3) {
            unsigned c = in[0], m = in[1], y = in[2], k = in[3];
            // From here on 255 means no ink, so multiplying a colour by k darkens it. Half the
            // divisor is added for rounding: 200 and 128 give (25600 + 127) / 255 = 100.
            if (!st.cinfo.saw_Adobe_marker) {
                c = 255 - c;
                m = 255 - m;
                y = 255 - y;
                k = 255 - k;
            }
            out[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
            out[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
            out[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
        }
        break;
    default:
        // Grey and BGR rows already have the layout of the output, with 1 or 3 bytes a pixel.
        std::memcpy(out, in, width * static_cast<std::size_t>(st.cinfo.output_components));
        break;
    }
}

// The only frame that calls setjmp: it holds no object that needs destroying.
bool run(JpegState& st, RowSink& sink, const ImageLimits& limits)
{
    // Returns 0 when the jump point is set and 1 when a callback jumps back, with the reason
    // already in st.message.
    if (setjmp(st.jump)) {
        st.status = failure(st.truncated ? ImageError::Truncated : ImageError::Corrupt,
                            std::string("JPEG: ") + st.message);
        return false;
    }
    st.cinfo.client_data = &st; // kept by jpeg_create_decompress, like err
    // Set before the call because creation itself can fail and jump; the destroy call copes with a
    // struct that has no memory manager yet.
    st.created = true;
    jpeg_create_decompress(&st.cinfo);
    // Must follow the creation, which clears the other fields of the struct.
    st.cinfo.src = &st.input;
    st.cinfo.progress = &st.progress;
    jpeg_read_header(&st.cinfo, TRUE);

    const J_COLOR_SPACE space = st.cinfo.jpeg_color_space;
    const bool grey = space == JCS_GRAYSCALE;
    const bool cmyk = space == JCS_CMYK || space == JCS_YCCK;
    // Checked right after the header, before jpeg_start_decompress allocates working memory that
    // grows with the image.
    st.status = prepare_info(st.cinfo.image_width, st.cinfo.image_height, grey ? 8 : 24, limits, st.image);
    if (!st.status.ok())
        return false;
    // libjpeg turns YCCK into CMYK but not into RGB, so convert_row does the last step.
    // JCS_EXT_BGR is a libjpeg-turbo extension that delivers blue first.
    st.cinfo.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGR;
    if (grey)
        st.image.palette = grey_palette();
    set_resolution(st);

    jpeg_start_decompress(&st.cinfo);
    const auto row_bytes = static_cast<std::size_t>(st.cinfo.output_width) *
                           static_cast<std::size_t>(st.cinfo.output_components);
    // decoded is sized from libjpeg's output size, while convert_row walks it by the width in
    // st.image, so the two must agree.
    if (st.cinfo.output_width != static_cast<JDIMENSION>(st.image.width) ||
        st.cinfo.output_height != static_cast<JDIMENSION>(st.image.height) ||
        st.cinfo.output_components != (grey ? 1 : cmyk ? 4 : 3)) {
        st.status = failure(ImageError::Unsupported, "JPEG output layout is not supported");
        return false;
    }
    st.decoded.assign(row_bytes, 0);
    st.out.assign(static_cast<std::size_t>(st.image.row_bytes), 0);
    st.status = begin_sink(sink, st.image);
    if (!st.status.ok())
        return false;
    while (st.cinfo.output_scanline < st.cinfo.output_height) {
        // Taken before the read, which advances output_scanline.
        const auto y = static_cast<std::int32_t>(st.cinfo.output_scanline);
        JSAMPROW row = st.decoded.data();
        if (jpeg_read_scanlines(&st.cinfo, &row, 1) != 1) {
            st.status = failure(ImageError::Truncated, "JPEG: the data ends early");
            return false;
        }
        convert_row(st, st.decoded.data(), st.out.data());
        sink.row(st.image.height - 1 - y, st.out);
    }
    return true;
}

} // namespace

LoadStatus decode_jpeg(Source& source, RowSink& sink, const ImageLimits& limits)
{
    JpegState st;
    st.source = &source;
    st.chunk.resize(kInputChunk);
    st.cinfo.err = jpeg_std_error(&st.errors);
    // The overrides come after jpeg_std_error, which fills in all handlers and would replace them.
    st.errors.error_exit = on_error;
    st.errors.emit_message = on_message;
    st.errors.output_message = [](j_common_ptr) {};
    st.input.init_source = init_source;
    st.input.fill_input_buffer = fill_input;
    st.input.skip_input_data = skip_input;
    st.input.resync_to_restart = jpeg_resync_to_restart;
    st.input.term_source = term_source;
    st.progress.progress_monitor = on_progress;
    // The return value can be ignored, as each path that returns false has stored its reason in
    // st.status.
    run(st, sink, limits);
    return st.status;
}

} // namespace qm::image::detail
