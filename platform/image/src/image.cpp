/*
 * Decodes a picture from memory or from a file into rows, and can collect those rows in an Image.
 * Both kinds of input are wrapped in a Source and meet in decode_from, which picks the decoder by
 * format and turns a failed allocation into a status. The decoder pushes its rows into a RowSink;
 * for read_image and read_image_file this is ImageBuilder, whose begin must come before the rows
 * because it sizes the buffer they are copied into.
 */
#include "image/image.h"

#include "decoders_p.h"
#include "pixels_p.h"
#include "source_p.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace qm::image {

std::uint64_t row_bytes_for(std::uint32_t width, int bits_per_pixel)
{
    const std::uint64_t bits = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bits_per_pixel);
    // Rounds a row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 is
    // 4 words, so 16 bytes.
    return (bits + 31) / 32 * 4;
}

std::span<const std::uint8_t> Image::row(std::int32_t row_from_bottom) const
{
    if (row_from_bottom < 0 || row_from_bottom >= info_.height)
        return {};
    const auto stride = static_cast<std::size_t>(info_.row_bytes);
    return std::span(bits_).subspan(static_cast<std::size_t>(row_from_bottom) * stride, stride);
}

void Image::release()
{
    info_ = {};
    bits_ = {};
}

// Collects the rows of a decode into an Image.
class ImageBuilder final : public RowSink {
public:
    explicit ImageBuilder(Image& image) : image_(image) {}

    bool begin(const ImageInfo& info) override
    {
        // Stored before any row arrives, because row() takes its stride and its height limit from
        // here.
        image_.info_ = info;
        // Zero filling means that a row the decoder never delivers, or delivers short, reads as
        // zeros.
        image_.bits_.assign(static_cast<std::size_t>(info.row_bytes) * static_cast<std::size_t>(info.height), 0);
        return true;
    }

    void row(std::int32_t row_from_bottom, std::span<const std::uint8_t> bits) override
    {
        const auto stride = static_cast<std::size_t>(image_.info_.row_bytes);
        if (row_from_bottom < 0 || row_from_bottom >= image_.info_.height)
            return;
        // A row longer than the stride is cut, so it cannot run into the next one.
        std::memcpy(image_.bits_.data() + static_cast<std::size_t>(row_from_bottom) * stride, bits.data(),
                    std::min(stride, bits.size()));
    }

private:
    Image& image_;
};

namespace {

LoadStatus decode_from(ImageFormat format, Source& source, RowSink& sink, const ImageLimits& limits)
{
    try {
        switch (format) {
        case ImageFormat::Bmp: return detail::decode_bmp(source, sink, limits);
        case ImageFormat::Png: return detail::decode_png(source, sink, limits);
        case ImageFormat::Jpeg: return detail::decode_jpeg(source, sink, limits);
        case ImageFormat::Tiff: return detail::decode_tiff(source, sink, limits);
        case ImageFormat::Gif: return detail::decode_gif(source, sink, limits);
        case ImageFormat::Mng:
        // One decoder serves both formats, as libmng reads either.
        case ImageFormat::Jng: return detail::decode_mng(source, sink, limits);
        case ImageFormat::Jpeg2000: return detail::decode_jpeg2000(source, sink, limits);
        }
        return detail::failure(ImageError::UnknownFormat, "unknown image format");
    } catch (const std::bad_alloc&) {
        return detail::failure(ImageError::OutOfMemory, "not enough memory for the image");
    }
}

LoadStatus format_of_path(const std::filesystem::path& path, ImageFormat& format)
{
    const std::string name = path.filename().string();
    const auto dot = name.rfind('.');
    // Only the last dot counts: "a.tar.png" gives "png", while "photo." and "photo" fail. A name
    // such as ".png" passes, which std::filesystem's own extension() would treat as having none.
    if (dot == std::string::npos || dot + 1 == name.size())
        return detail::failure(ImageError::NoExtension, "the file name has no extension: " + name);
    const auto found = format_for_extension(std::string_view(name).substr(dot + 1));
    if (!found)
        return detail::failure(ImageError::UnknownFormat, "not an image format: ." + name.substr(dot + 1));
    format = *found;
    return {};
}

} // namespace

LoadStatus decode_image(ImageFormat format, std::span<const std::uint8_t> bytes, RowSink& sink,
                        const ImageLimits& limits)
{
    MemorySource source(bytes);
    return decode_from(format, source, sink, limits);
}

LoadStatus decode_image_file(const std::filesystem::path& path, RowSink& sink, const ImageLimits& limits)
{
    ImageFormat format{};
    // The name alone decides the format, so an unsuitable extension is reported before the file is
    // opened, even if it does not exist.
    if (auto status = format_of_path(path, format); !status.ok())
        return status;
    FileSource source(path);
    if (!source.is_open())
        return detail::failure(ImageError::CannotOpen, "cannot open " + path.string());
    return decode_from(format, source, sink, limits);
}

LoadStatus read_image(ImageFormat format, std::span<const std::uint8_t> bytes, Image& out,
                      const ImageLimits& limits)
{
    // Emptied up front because a decode can fail before it reaches begin, which would leave the
    // old picture in place. The input bytes must therefore not be a view of this image's own rows.
    out.release();
    ImageBuilder builder(out);
    auto status = decode_image(format, bytes, builder, limits);
    // The failure may come after some rows were stored, so the partial picture is dropped.
    if (!status.ok())
        out.release();
    return status;
}

LoadStatus read_image_file(const std::filesystem::path& path, Image& out, const ImageLimits& limits)
{
    out.release();
    ImageBuilder builder(out);
    auto status = decode_image_file(path, builder, limits);
    if (!status.ok())
        out.release();
    return status;
}

} // namespace qm::image
