/*
 * Decodes an image file into a shared image of 1-bit or 8-bit grey pixels. The decoder drives a
 * row sink: begin sizes the buffer, row places each row by its index from the bottom, and Take
 * hands the result over. Take must come last, since it moves the pixel buffer out. Deeper rows are
 * turned to grey as they arrive, so the sink holds no full-colour picture.
 */
#include "imageshape/image_file.h"

#include "image/image.h"
#include "imageshape/image_ops.h"
#include "tressle/image_bits.h"

#include <cstddef>
#include <cstring>
#include <new>

namespace {

// Decoded rows straight into the shape's 1- or 8-bit buffer.
class ShapeRows final : public qm::image::RowSink {
public:
    bool begin(const qm::image::ImageInfo& info) override
    {
        const int depth = info.bits_per_pixel;
        if (info.width <= 0 || info.height <= 0 || (depth != 1 && depth != 8 && depth != 24 && depth != 32))
            return false;
        info_ = info;
        outBits_ = info.bits_per_pixel == 1 ? 1 : 8;
        rowBytes_ = static_cast<std::size_t>(ImageRowBytes(info.width, outBits_));
        palette_.clear();
        // Laid out blue first, the order ConvertRowTo8Bit expects.
        for (const qm::image::PaletteEntry& e : info.palette)
            palette_.insert(palette_.end(), {e.blue, e.green, e.red, e.reserved});
        // Zeroed so that a row that never arrives, or arrives short, reads as 0.
        pixels_.assign(rowBytes_ * static_cast<std::size_t>(info.height), 0);
        return true;
    }

    void row(std::int32_t fromBottom, std::span<const std::uint8_t> bits) override
    {
        // An index outside the picture would write outside pixels_.
        if (fromBottom < 0 || fromBottom >= info_.height)
            return;
        std::uint8_t* out = pixels_.data() + static_cast<std::size_t>(fromBottom) * rowBytes_;
        if (outBits_ == 1)
            std::memcpy(out, bits.data(), std::min(rowBytes_, bits.size()));
        else
            ConvertRowTo8Bit(info_.bits_per_pixel, palette_, bits, info_.width, out);
    }

    SharedImage Take()
    {
        // The palette is not passed on with the image, so the bits themselves must carry the
        // colours, with a set bit as white. Where entry 0 is bright, clear bits meant white and
        // the whole bitmap is inverted.
        if (outBits_ == 1 && !palette_.empty() && palette_[0] != 0) { // entry 0 not black
            EngraveImageInfo bits{};
            bits.widthPx = info_.width;
            bits.heightPx = info_.height;
            bits.bitsPerPixel = 1;
            bits.rowBytes = static_cast<std::int32_t>(rowBytes_);
            bits.imageBytes = static_cast<std::int32_t>(pixels_.size());
            tressle::InvertImageBits(bits, pixels_.data());
        }
        return MakeSharedImage(info_.width, info_.height, outBits_, std::move(pixels_), info_.x_pels_per_meter,
                               info_.y_pels_per_meter);
    }

private:
    qm::image::ImageInfo info_;
    int outBits_ = 8;
    std::size_t rowBytes_ = 0;
    std::vector<std::uint8_t> palette_;
    std::vector<std::uint8_t> pixels_;
};

int Fail(std::string* message, std::string text)
{
    if (message != nullptr)
        *message = std::move(text);
    return 0;
}

} // namespace

// Returns 1 and sets *image on success, otherwise 0 with the reason in *message, which may be
// null. Running out of memory is reported the same way; other exceptions pass through.
int LoadImageFile(const std::filesystem::path& path, SharedImage* image, std::string* message)
{
    try {
        ShapeRows rows;
        const qm::image::LoadStatus status = qm::image::decode_image_file(path, rows);
        if (!status.ok())
            return Fail(message, status.message);
        *image = rows.Take();
        return 1;
    } catch (const std::bad_alloc&) {
        return Fail(message, "not enough memory for the image " + path.string());
    }
}
