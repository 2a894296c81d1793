// JPEG-2000 (JP2 files and raw J2K codestreams) through OpenJPEG. OpenJPEG
// decodes the whole image into its own component planes; the rows are then
// scaled to 8 bits: one component is grey, three are colour, a fourth (or a
// second after grey) is alpha, composited over white. No resolution is read.
#include "decoders_p.h"
#include "jpeg2000_budget_p.h"
#include "pixels_p.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace qm::image::detail {
namespace {

constexpr std::size_t kStreamChunk = 64 * 1024;

// Passed to OpenJPEG as the user pointer of its callbacks, so it must outlive the codec and the
// stream; decode_jpeg2000 declares it before both.
struct Jp2Context {
    Source* source = nullptr;
    char message[256] = {};
};

void on_error(const char* text, void* user)
{
    auto* ctx = static_cast<Jp2Context*>(user);
    // Only the first error is kept, so later ones that follow from it cannot hide the cause.
    if (ctx->message[0] == '\0') {
        std::snprintf(ctx->message, sizeof ctx->message, "%s", text);
        const std::size_t n = std::strlen(ctx->message);
        if (n > 0 && ctx->message[n - 1] == '\n')
            ctx->message[n - 1] = '\0';
    }
}

void on_message(const char*, void*) {}

OPJ_SIZE_T read_proc(void* out, OPJ_SIZE_T n, void* user)
{
    const std::size_t got = static_cast<Jp2Context*>(user)->source->read(out, n);
    // OpenJPEG recognises the end of the stream by the value -1, not by a count of 0.
    return got == 0 ? static_cast<OPJ_SIZE_T>(-1) : got;
}

OPJ_OFF_T skip_proc(OPJ_OFF_T n, void* user)
{
    Source& source = *static_cast<Jp2Context*>(user)->source;
    // Moves forward only: a negative count would turn into a huge position when cast to unsigned.
    if (n < 0 || !source.seek(source.tell() + static_cast<std::uint64_t>(n)))
        return -1;
    return n;
}

OPJ_BOOL seek_proc(OPJ_OFF_T offset, void* user)
{
    // The offset is absolute, counted from the start of the source.
    return offset >= 0 && static_cast<Jp2Context*>(user)->source->seek(static_cast<std::uint64_t>(offset));
}

struct CodecFree {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct StreamFree {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
struct ImageFree {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};

// Appends the library's own text, if on_error caught one, to the step that failed, so the status
// tells both.
LoadStatus jp2_failure(const Jp2Context& ctx, ImageError kind, const char* what)
{
    std::string text = std::string("JPEG-2000: ") + what;
    if (ctx.message[0] != '\0')
        text += std::string(": ") + ctx.message;
    return failure(kind, text);
}

// Chooses the codec by the leading bytes, not by the file name, and goes back to byte 0 so that
// the next reader sees the whole file.
bool codec_for(Source& source, OPJ_CODEC_FORMAT& codec)
{
    static constexpr std::uint8_t jp2[12] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    static constexpr std::uint8_t j2k[4] = {0xFF, 0x4F, 0xFF, 0x51};
    std::uint8_t head[12] = {};
    const std::size_t n = source.read(head, sizeof head);
    if (!source.seek(0))
        return false;
    // n tells how much of head was really read, so a file shorter than 12 bytes can still match
    // the 4-byte signature.
    if (n >= sizeof jp2 && std::memcmp(head, jp2, sizeof jp2) == 0)
        codec = OPJ_CODEC_JP2;
    else if (n >= sizeof j2k && std::memcmp(head, j2k, sizeof j2k) == 0)
        codec = OPJ_CODEC_J2K;
    else
        return false;
    return true;
}

// Checks the component layout; the message says what is not supported.
const char* layout_problem(const opj_image_t& image)
{
    // Comes first because the checks below read comps[0].
    if (image.numcomps < 1 || image.numcomps > 4)
        return "only 1 to 4 components are supported";
    if (image.color_space == OPJ_CLRSPC_SYCC || image.color_space == OPJ_CLRSPC_EYCC ||
        image.color_space == OPJ_CLRSPC_CMYK)
        return "this colour space is not supported";
    for (OPJ_UINT32 i = 0; i < image.numcomps; ++i) {
        const opj_image_comp_t& c = image.comps[i];
        // convert_row uses one index for all planes, which only works if they have the same size
        // and no subsampling.
        if (c.dx != 1 || c.dy != 1 || c.w != image.comps[0].w || c.h != image.comps[0].h)
            return "subsampled components are not supported";
        // A precision of 0 would give sample8 a negative shift and a division by 0.
        if (c.prec < 1 || c.prec > 31)
            return "component precision is not supported";
    }
    return nullptr;
}

// Brings a sample of any accepted precision to 0..255. Signed samples are first moved up by half
// the range, so 8-bit -128 becomes 0. Deeper samples lose their low bits, 12-bit 4095 >> 4 = 255;
// shallower ones are stretched, 4-bit 7 gives 7 * 255 / 15 = 119.
std::uint8_t sample8(const opj_image_comp_t& c, std::size_t index)
{
    std::int64_t v = c.data[index];
    if (c.sgnd)
        v += std::int64_t{1} << (c.prec - 1);
    // The clamp to top matters because decoded values can overshoot the nominal range, and the
    // narrowing cast would wrap them.
    const std::int64_t top = (std::int64_t{1} << c.prec) - 1;
    v = std::clamp<std::int64_t>(v, 0, top);
    return static_cast<std::uint8_t>(c.prec >= 8 ? v >> (c.prec - 8) : v * 255 / top);
}

void convert_row(const opj_image_t& image, std::size_t y, std::size_t width, std::uint8_t* out)
{
    const opj_image_comp_t* c = image.comps;
    for (std::size_t x = 0; x < width; ++x) {
        // Planes are stored top row first without padding, so the stride is the width itself.
        const std::size_t i = y * width + x;
        switch (image.numcomps) {
        case 1: out[x] = sample8(c[0], i); break;
        case 2: out[x] = over_white(sample8(c[0], i), sample8(c[1], i)); break;
        default: {
            const std::uint8_t a = image.numcomps == 4 ? sample8(c[3], i) : 255;
            // The planes come as red, green, blue, while the output row wants blue first.
            out[3 * x] = over_white(sample8(c[2], i), a);
            out[3 * x + 1] = over_white(sample8(c[1], i), a);
            out[3 * x + 2] = over_white(sample8(c[0], i), a);
        }
        }
    }
}

} // namespace

LoadStatus decode_jpeg2000(Source& source, RowSink& sink, const ImageLimits& limits)
{
    Jp2Context ctx;
    ctx.source = &source;
    OPJ_CODEC_FORMAT format = OPJ_CODEC_UNKNOWN;
    if (!codec_for(source, format))
        return failure(ImageError::Corrupt, "not a JPEG-2000 file (no JP2 or codestream signature at byte 0)");
    // Must run before OpenJPEG reads the header, and it leaves the source at byte 0, where the
    // stream has to start.
    if (auto status = check_jpeg2000_budget(source, limits); !status.ok())
        return status;
    std::unique_ptr<opj_codec_t, CodecFree> codec(opj_create_decompress(format));
    std::unique_ptr<opj_stream_t, StreamFree> stream(opj_stream_create(kStreamChunk, OPJ_TRUE));
    if (!codec || !stream)
        return failure(ImageError::OutOfMemory, "not enough memory for the JPEG-2000 decoder");
    // Installed before the setup call, so that a failure there already has a message to report.
    opj_set_error_handler(codec.get(), on_error, &ctx);
    opj_set_warning_handler(codec.get(), on_message, &ctx);
    opj_set_info_handler(codec.get(), on_message, &ctx);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(codec.get(), &parameters))
        return jp2_failure(ctx, ImageError::Unsupported, "cannot set up the decoder");
    // In strict mode a codestream that is cut short fails instead of giving a partly filled
    // picture.
    opj_decoder_set_strict_mode(codec.get(), OPJ_TRUE);
    // No free function is given, because ctx is a local of this function and not the stream's to
    // release.
    opj_stream_set_user_data(stream.get(), &ctx, nullptr);
    // OpenJPEG works out the bytes left from this length, so it has to be set before the header is
    // read.
    opj_stream_set_user_data_length(stream.get(), source.size());
    opj_stream_set_read_function(stream.get(), read_proc);
    opj_stream_set_skip_function(stream.get(), skip_proc);
    opj_stream_set_seek_function(stream.get(), seek_proc);

    opj_image_t* raw = nullptr;
    const bool header = opj_read_header(stream.get(), codec.get(), &raw);
    // Takes ownership before the result is looked at, so an image handed out by a failing call is
    // freed too.
    std::unique_ptr<opj_image_t, ImageFree> image(raw);
    if (!header || !image)
        return jp2_failure(ctx, ImageError::Corrupt, "cannot read the header");
    if (const char* problem = layout_problem(*image))
        return failure(ImageError::Unsupported, std::string("JPEG-2000: ") + problem);
    ImageInfo info;
    const bool colour = image->numcomps >= 3;
    // The pixel limits are applied before opj_decode, which is where the component planes are
    // allocated.
    if (auto status = prepare_info(image->comps[0].w, image->comps[0].h, colour ? 24 : 8, limits, info); !status.ok())
        return status;
    if (!opj_decode(codec.get(), stream.get(), image.get()) || !opj_end_decompress(codec.get(), stream.get()))
        return jp2_failure(ctx, ImageError::Corrupt, "cannot decode the image");
    // convert_row indexes the planes by the size in info, so each plane must exist and have
    // exactly that size after decoding.
    for (OPJ_UINT32 i = 0; i < image->numcomps; ++i) {
        if (image->comps[i].data == nullptr || image->comps[i].w != static_cast<OPJ_UINT32>(info.width) ||
            image->comps[i].h != static_cast<OPJ_UINT32>(info.height))
            return jp2_failure(ctx, ImageError::Corrupt, "decoded size differs from the header");
    }
    // The palette has to be in info before begin_sink passes it on.
    if (!colour)
        info.palette = grey_palette();
    if (auto status = begin_sink(sink, info); !status.ok())
        return status;
    // convert_row writes only the pixels, so the padding at the end of a row stays 0.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(info.row_bytes), 0);
    const auto width = static_cast<std::size_t>(info.width);
    for (std::int32_t y = 0; y < info.height; ++y) {
        convert_row(*image, static_cast<std::size_t>(y), width, out.data());
        // The planes start at the top and the sink counts from the bottom: with a height of 10, y
        // = 0 goes to row 9.
        sink.row(info.height - 1 - y, out);
    }
    return {};
}

} // namespace qm::image::detail
