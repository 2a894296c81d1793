/*
 * Builds small image files in memory from specs that hold the size, the rows and a few options of
 * each format. BMP and the MNG and JNG wrappers are laid out byte by byte, while PNG, JPEG, GIF,
 * TIFF and JPEG 2000 go through their usual libraries. Most of those write into a byte vector
 * through callbacks or a memory buffer; TIFF alone goes through a file in a directory the caller
 * supplies, such as a ScratchDir. The MNG and JNG builders wrap a finished PNG or JPEG, so that
 * one has to be made first. Where a step is checked, failure throws, so a broken fixture is not
 * mistaken for a reader's fault.
 */
#include "fixture_writers.h"

#include "platform/byte_io.h"

#include <cstdio>
#include <gif_lib.h>
#include <jpeglib.h>
#include <openjpeg.h>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include <atomic>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace qm::image::test {
namespace {

void require(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("fixture writer: ") + what);
}

// A file that cannot be opened gives an empty result, not an error.
Bytes read_all(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The io pointer is the output vector that png_bytes registers with png_set_write_fn; the vector
// must outlive the writing.
void png_write_to(png_structp png, png_bytep data, size_t n)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// Nothing is held back in a buffer, so there is nothing to flush.
void png_flush(png_structp) {}

// Writes a chunk as PNG, MNG and JNG share it: length, type, data, CRC. The length counts the data
// alone, while the CRC covers type and data. ByteWriter stores numbers little-endian, as BMP
// needs, so the two big-endian fields are swapped first.
void put_chunk(ByteWriter& w, const char* type, const Bytes& data)
{
    w.u32(__builtin_bswap32(static_cast<std::uint32_t>(data.size())));
    Bytes crc_part(type, type + 4);
    crc_part.insert(crc_part.end(), data.begin(), data.end());
    w.bytes(crc_part.data(), crc_part.size());
    const auto crc = static_cast<std::uint32_t>(crc32(0, crc_part.data(), static_cast<uInt>(crc_part.size())));
    w.u32(__builtin_bswap32(crc));
}

// Each value becomes four bytes, highest first: 1 gives 0 0 0 1.
Bytes big_endian32(std::initializer_list<std::uint32_t> values)
{
    Bytes out;
    for (std::uint32_t v : values) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    return out;
}

} // namespace

Bytes bmp_bytes(const BmpSpec& spec)
{
    // Rounds a row up to whole 32-bit units: 2 pixels of 24 bits are 48 bits, (48 + 31) / 32 = 2
    // units, 8 bytes.
    const std::uint32_t row_bytes = (static_cast<std::uint32_t>(spec.width) * static_cast<std::uint32_t>(spec.bits) + 31) / 32 * 4;
    const auto entries = static_cast<std::uint32_t>(spec.palette.size());
    // The 12-byte core header goes with palette entries of three bytes; the later headers use
    // four.
    const std::uint32_t entry_bytes = spec.header_size == 12 ? 3 : 4;
    // Counts the entries really written, whatever colours_used claims: a 40-byte header with 2
    // entries puts the pixels at 14 + 40 + 8 = 62.
    const std::uint32_t offset = 14 + spec.header_size + entries * entry_bytes;
    Bytes out;
    ByteWriter w(out);
    w.text("BM");
    w.u32(offset + row_bytes * static_cast<std::uint32_t>(spec.rows.size()));
    w.u32(0);
    w.u32(offset);
    w.u32(spec.header_size);
    const auto height = static_cast<std::int32_t>(spec.rows.size());
    // The core header has 16-bit sizes and ends after the depth, so it has no room for
    // compression, resolution or a colour count.
    if (spec.header_size == 12) {
        w.u16(static_cast<std::uint16_t>(spec.width));
        w.u16(static_cast<std::uint16_t>(height));
        w.u16(1);
        w.u16(static_cast<std::uint16_t>(spec.bits));
    } else {
        w.i32(spec.width);
        // A negative height is how the file marks rows stored top first.
        w.i32(spec.top_down ? -height : height);
        w.u16(1);
        w.u16(static_cast<std::uint16_t>(spec.bits));
        w.u32(spec.compression);
        w.u32(row_bytes * static_cast<std::uint32_t>(height));
        w.i32(spec.x_ppm);
        w.i32(spec.y_ppm);
        // A nonzero colours_used replaces the true count, which lets a test state a false one.
        w.u32(spec.colours_used != 0 ? spec.colours_used : entries);
        w.u32(0);
        // Fills up longer headers, such as the 16 bytes of a 56-byte one that a test then patches
        // with masks. Any header size other than 12 must be at least 40 for this subtraction to
        // hold.
        w.zeros(spec.header_size - 40);
    }
    for (const Rgb& c : spec.palette) {
        w.u8(c.blue);
        w.u8(c.green);
        w.u8(c.red);
        if (entry_bytes == 4)
            w.u8(0);
    }
    // The rows are given top first; a bottom-up file stores the last first.
    for (std::size_t i = 0; i < spec.rows.size(); ++i) {
        const Bytes& row = spec.top_down ? spec.rows[i] : spec.rows[spec.rows.size() - 1 - i];
        w.bytes(row.data(), row.size());
        // Pads the row to row_bytes, 2 bytes after 6 for example. A row in the spec must not be
        // longer than row_bytes.
        w.zeros(row_bytes - row.size());
    }
    return out;
}

Bytes png_bytes(const PngSpec& spec)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // One check is enough for both, because png_create_info_struct gives null when handed a null
    // png.
    require(png != nullptr && info != nullptr, "png structs");
    // libpng reports an error by jumping back to this point, where it is turned into an exception.
    // It has to be in place before the calls below that can fail.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("fixture writer: png");
    }
    png_set_write_fn(png, &out, png_write_to, png_flush);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bit_depth, spec.colour_type,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    for (const Rgb& c : spec.palette)
        colours.push_back({c.red, c.green, c.blue});
    if (!colours.empty())
        png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    // The list may be shorter than the palette; entries without an alpha value count as opaque.
    if (!spec.palette_alpha.empty())
        png_set_tRNS(png, info, spec.palette_alpha.data(), static_cast<int>(spec.palette_alpha.size()), nullptr);
    if (spec.transparent_grey >= 0) {
        png_color_16 grey{};
        grey.gray = static_cast<png_uint_16>(spec.transparent_grey);
        png_set_tRNS(png, info, nullptr, 0, &grey);
    }
    if (spec.ppm > 0)
        png_set_pHYs(png, info, spec.ppm, spec.ppm, PNG_RESOLUTION_METER);
    // Writes the header chunks from what has been set so far, so every png_set call that adds one
    // belongs above this line.
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    // libpng takes pointers to writable rows, and the spec is const.
    Rows copy = spec.rows;
    for (Bytes& row : copy)
        rows.push_back(row.data());
    // Takes the whole image at once and runs the interlace passes itself, which is why interlaced
    // specs need no other code.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes jpeg_bytes(const JpegSpec& spec)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    // The error handler goes in first because jpeg_create_compress can already report through it.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer and leaves it to the caller to free. The pointer and the size
    // are final only after jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = spec.width;
    cinfo.image_height = spec.height;
    cinfo.input_components = spec.components;
    cinfo.in_color_space = spec.components == 1 ? JCS_GRAYSCALE : spec.components == 4 ? JCS_CMYK : JCS_RGB;
    // The defaults depend on in_color_space, so it must be set before. They also reset quality and
    // density, so those come after.
    jpeg_set_defaults(&cinfo);
    // A high quality keeps the loss small, since tests compare decoded shades within narrow
    // margins.
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (spec.progressive)
        jpeg_simple_progression(&cinfo);
    cinfo.density_unit = static_cast<UINT8>(spec.density_unit);
    cinfo.X_density = spec.x_density;
    cinfo.Y_density = spec.y_density;
    jpeg_start_compress(&cinfo, TRUE);
    if (spec.exif_orientation > 0) {
        // A minimal Exif block: its tag, a little-endian TIFF header, and a directory at offset 8
        // with one entry, 0x0112 for orientation, holding one 16-bit value. The last four zeros
        // say that no directory follows.
        Bytes exif = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0,
                      static_cast<std::uint8_t>(spec.exif_orientation), 0, 0, 0, 0, 0, 0, 0};
        // Extra markers are accepted only between jpeg_start_compress and the first scanline.
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
    }
    Rows copy = spec.rows;
    for (Bytes& row : copy) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    // Copies the finished file out while the buffer still exists; destroying the compressor does
    // not free it.
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

Bytes tiff_bytes(const std::vector<TiffPage>& pages, const std::filesystem::path& scratch)
{
    static std::atomic<int> serial{0};
    // The counter gives every call its own file name, so calls that share a directory do not
    // collide.
    const auto path = scratch / ("page" + std::to_string(serial++) + ".tif");
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    require(tif != nullptr, "tiff open");
    for (const TiffPage& page : pages) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, page.width);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, page.height);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, page.samples);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, page.bits);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, page.photometric);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, page.compression);
        TIFFSetField(tif, TIFFTAG_ORIENTATION, page.orientation);
        // Strips of two rows split any page taller than that, so a page of 30 rows is stored in 15
        // strips.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2u);
        // The alpha sample is one of the page's samples, not an addition to them: RGB with alpha
        // needs samples set to 4.
        if (page.alpha) {
            const std::uint16_t extra = EXTRASAMPLE_UNASSALPHA;
            TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
        }
        // A page without a horizontal resolution gets none of the three tags, not even the unit.
        if (page.x_res > 0) {
            TIFFSetField(tif, TIFFTAG_XRESOLUTION, page.x_res);
            TIFFSetField(tif, TIFFTAG_YRESOLUTION, page.y_res);
            TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, page.resolution_unit);
        }
        if (!page.colour_map.empty()) {
            std::vector<std::uint16_t> map = page.colour_map;
            // The map lists all reds, then all greens, then all blues, and libtiff wants a pointer
            // to each third.
            const std::size_t n = map.size() / 3;
            TIFFSetField(tif, TIFFTAG_COLORMAP, map.data(), map.data() + n, map.data() + 2 * n);
        }
        // libtiff takes a writable buffer and may change it while encoding, so the spec's rows are
        // copied.
        Rows copy = page.rows;
        for (std::uint32_t y = 0; y < page.height; ++y)
            require(TIFFWriteScanline(tif, copy[y].data(), y, 0) == 1, "tiff scanline");
        // Finishes this page and starts the next, which is how several pages land in one file.
        require(TIFFWriteDirectory(tif) == 1, "tiff directory");
    }
    // Closing writes out what is still pending, so the file may be read back only after it.
    TIFFClose(tif);
    Bytes out = read_all(path);
    std::filesystem::remove(path);
    return out;
}

namespace {

// Returning n tells giflib that all bytes were taken; a smaller number would count as a write
// error.
int gif_write_to(GifFileType* gif, const GifByteType* data, int n)
{
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

} // namespace

Bytes gif_bytes(const GifSpec& spec)
{
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, gif_write_to, &error);
    require(gif != nullptr, "gif open");
    std::vector<GifColorType> colours;
    for (const Rgb& c : spec.colours)
        colours.push_back({c.red, c.green, c.blue});
    // giflib makes a map only for a power of two, such as 2 or 256 colours.
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
    // Selects the 89a version, which the transparency extension belongs to. The version goes out
    // with the screen descriptor, so this call comes before it.
    EGifSetGifVersion(gif, true);
    require(EGifPutScreenDesc(gif, spec.screen_width, spec.screen_height, 8, spec.background, map) == GIF_OK,
            "gif screen");
    for (const GifFrame& frame : spec.frames) {
        // Index 0 can be transparent, so a negative number stands for none. The extension applies
        // to the image that follows it and must be written first.
        if (frame.transparent >= 0) {
            GraphicsControlBlock control{};
            control.TransparentColor = frame.transparent;
            GifByteType block[4];
            const auto n = EGifGCBToExtension(&control, block);
            require(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), block) == GIF_OK, "gif gcb");
        }
        require(EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced, nullptr) ==
                    GIF_OK,
                "gif image");
        std::vector<int> order;
        // giflib encodes lines in the order they arrive and does not interlace them itself. The
        // four passes give 0, 4, 2, 6, 1, 3, 5, 7 for a height of 8.
        if (frame.interlaced) {
            for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
                for (int y = start; y < frame.height; y += step)
                    order.push_back(y);
        } else {
            for (int y = 0; y < frame.height; ++y)
                order.push_back(y);
        }
        for (int y : order) {
            Bytes row = frame.rows[static_cast<std::size_t>(y)];
            require(EGifPutLine(gif, row.data(), frame.width) == GIF_OK, "gif line");
        }
    }
    EGifCloseFile(gif, &error);
    // giflib took its own copy of the map for the screen, so this one is still ours to free.
    GifFreeMapObject(map);
    return out;
}

// Changes only the size in the header, and the pixel data stays that of the small image. The
// header chunk's type is at offset 12, its width and height at 16. The CRC covers the 4 type bytes
// and 13 data bytes, 17 in all, and is stored at 29; without a new one the file would fail as
// corrupt before its size mattered.
Bytes png_resized(const Bytes& png, std::uint32_t width, std::uint32_t height)
{
    Bytes out = png;
    const Bytes size = big_endian32({width, height});
    std::copy(size.begin(), size.end(), out.begin() + 16);
    const auto crc = static_cast<std::uint32_t>(crc32(0, out.data() + 12, 17));
    const Bytes crc_bytes = big_endian32({crc});
    std::copy(crc_bytes.begin(), crc_bytes.end(), out.begin() + 29);
    return out;
}

Bytes mng_from_png(const Bytes& png)
{
    // Reads the frame size from the PNG's own header, so the MNG header agrees with the image
    // inside it.
    ByteReader ihdr(png.data() + 16, 8);
    const std::uint32_t width = __builtin_bswap32(ihdr.u32());
    const std::uint32_t height = __builtin_bswap32(ihdr.u32());
    Bytes out = {0x8A, 'M', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    ByteWriter w(out);
    put_chunk(w, "MHDR", big_endian32({width, height, 1, 1, 1, 0, 1}));
    // The PNG's chunks go in unchanged, but without the 8-byte signature, which the MNG signature
    // replaces.
    w.bytes(png.data() + 8, png.size() - 8);
    put_chunk(w, "MEND", {});
    return out;
}

Bytes jng_from_jpeg(const Bytes& jpeg, std::uint32_t width, std::uint32_t height, bool grey)
{
    Bytes out = {0x8B, 'J', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    ByteWriter w(out);
    Bytes header = big_endian32({width, height});
    // Colour type 8 is grey and 10 is colour. With the two sizes before them these eight bytes
    // make the 16 that JHDR needs.
    for (std::uint8_t b : {static_cast<std::uint8_t>(grey ? 8 : 10), std::uint8_t{8}, std::uint8_t{8}, std::uint8_t{0},
                           std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}})
        header.push_back(b);
    put_chunk(w, "JHDR", header);
    // The whole JPEG goes into a single JDAT chunk.
    put_chunk(w, "JDAT", jpeg);
    put_chunk(w, "IEND", {});
    return out;
}

namespace {

// The output of the JPEG 2000 encoder. The position is kept apart from the length because the
// encoder may go back and overwrite what it has written.
struct MemoryStream {
    Bytes bytes;
    std::size_t pos = 0;
};

OPJ_SIZE_T j2k_write(void* data, OPJ_SIZE_T n, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    // Grows only when the write passes the end, so writing after a seek backwards keeps the bytes
    // that follow.
    if (s->bytes.size() < s->pos + n)
        s->bytes.resize(s->pos + n);
    std::memcpy(s->bytes.data() + s->pos, data, n);
    s->pos += n;
    return n;
}

OPJ_OFF_T j2k_skip(OPJ_OFF_T n, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    s->pos += static_cast<std::size_t>(n);
    // Skipping past the end fills the gap with zeros, so the position never lies outside the
    // buffer.
    if (s->bytes.size() < s->pos)
        s->bytes.resize(s->pos);
    return n;
}

OPJ_BOOL j2k_seek(OPJ_OFF_T offset, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    s->pos = static_cast<std::size_t>(offset);
    if (s->bytes.size() < s->pos)
        s->bytes.resize(s->pos);
    return OPJ_TRUE;
}

} // namespace

Bytes j2k_bytes(std::uint32_t width, std::uint32_t height, int components, const Rows& rows)
{
    std::vector<opj_image_cmptparm_t> parts(static_cast<std::size_t>(components));
    for (auto& p : parts) {
        p = {};
        p.dx = 1;
        p.dy = 1;
        p.w = width;
        p.h = height;
        p.prec = 8;
    }
    opj_image_t* image = opj_image_create(static_cast<OPJ_UINT32>(components), parts.data(),
                                          components == 1 ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB);
    require(image != nullptr, "j2k image");
    // The image area is separate from the component sizes and is not derived from them, so it has
    // to be set before encoding.
    image->x1 = width;
    image->y1 = height;
    // The rows hold the components side by side, while OpenJPEG wants a plane for each: component
    // 1 of the pixel at x = 2 in a 3-component row comes from byte 2 * 3 + 1 = 7.
    for (int c = 0; c < components; ++c)
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x)
                image->comps[c].data[y * width + x] = rows[y][x * static_cast<std::uint32_t>(components) + static_cast<std::uint32_t>(c)];
    opj_cparameters_t params;
    opj_set_default_encoder_parameters(&params);
    // One resolution means no wavelet levels, so even a very small image can be encoded.
    params.numresolution = 1;
    params.tcp_numlayers = 1;
    // A rate of zero asks for lossless coding in the single layer.
    params.tcp_rates[0] = 0;
    params.cp_disto_alloc = 1;
    // Produces a bare codestream, without the boxes of a JP2 file.
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_J2K);
    require(opj_setup_encoder(codec, &params, image) == OPJ_TRUE, "j2k setup");
    MemoryStream sink;
    opj_stream_t* stream = opj_stream_create(4096, OPJ_FALSE);
    // No free function is given, because the sink is a local variable that outlives the stream.
    opj_stream_set_user_data(stream, &sink, nullptr);
    opj_stream_set_write_function(stream, j2k_write);
    opj_stream_set_skip_function(stream, j2k_skip);
    opj_stream_set_seek_function(stream, j2k_seek);
    // The chain stops at the first step that fails. The result is kept until the stream, codec and
    // image are released, so the throw below does not leak them.
    const bool ok = opj_start_compress(codec, image, stream) && opj_encode(codec, stream) &&
                    opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    require(ok, "j2k encode");
    return sink.bytes;
}

ScratchDir::ScratchDir()
{
    // The process id separates test programs that run at the same time, and the counter separates
    // directories within one of them.
    static std::atomic<int> serial{0};
    path_ = std::filesystem::temp_directory_path() /
            ("qm_image_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir()
{
    // Taking an error code keeps remove_all from throwing out of the destructor; a directory that
    // cannot be removed is simply left behind.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path ScratchDir::write(const std::string& name, const Bytes& bytes) const
{
    const auto path = path_ / name;
    // The stream closes when the function returns, so the file is complete by the time the caller
    // uses the path.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

} // namespace qm::image::test
