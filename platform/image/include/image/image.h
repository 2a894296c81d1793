// The image layer: bitmap files decoded into bottom-up, DWORD-aligned pixel
// rows of 1, 8 or 24 bits per pixel, with their resolution and palette.
//
// Two ways in: read_image*() fills an Image with the whole bitmap, and
// decode_image*() hands the rows one at a time to a RowSink, so a caller that
// converts them (to 8-bit grey, say) never holds a full-size decoded copy.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qm::image {

// One palette entry in bitmap order.
struct PaletteEntry {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;

    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

enum class ImageFormat { Bmp, Gif, Jpeg, Png, Tiff, Mng, Jng, Jpeg2000 };

// The format a file extension names, compared in lower case on its first
// three letters ("jpeg" is "jpe", "tiff" is "tif"); none for anything else.
std::optional<ImageFormat> format_for_extension(std::string_view extension);

enum class ImageError {
    None,
    NoExtension,      // the path has no text after its last "."
    UnknownFormat,    // the extension names no format of this layer
    CannotOpen,       // the file cannot be opened or read
    Corrupt,          // the data breaks its format
    Truncated,        // the data ends early
    UnsupportedDepth, // a pixel depth other than 1, 8, 24 or 32 bits
    Unsupported,      // a valid file using a feature this layer does not read
    TooLarge,         // width, height or pixel count beyond ImageLimits
    OutOfMemory,
    Cancelled,        // the RowSink declined the image
};

struct LoadStatus {
    ImageError error = ImageError::None;
    std::string message; // what went wrong, for the user; empty on success

    bool ok() const { return error == ImageError::None; }
};

// Bounds checked, in 64 bits, before anything is allocated for an image.
struct ImageLimits {
    std::uint32_t max_side = 1u << 18;
    std::uint64_t max_pixels = 1ull << 28;
    // JPEG-2000 keeps state for every tile and component its header names:
    // at most this many of them per byte of the file, plus the allowance.
    std::uint64_t tile_components_per_byte = 1;
    std::uint64_t tile_component_allowance = 4096;
    // JPEG-2000 decodes every sample of every component into memory, even
    // where the file holds no data for it: at most this many samples per
    // byte of the file, plus the allowance.
    std::uint64_t samples_per_byte = 4096;
    std::uint64_t sample_allowance = 1ull << 24;
};

// Bytes of one stored row: ((width * bits + 31) / 32) * 4.
std::uint64_t row_bytes_for(std::uint32_t width, int bits_per_pixel);

struct ImageInfo {
    std::int32_t width = 0;
    std::int32_t height = 0;
    int bits_per_pixel = 0;       // 1, 8 or 24
    std::int32_t row_bytes = 0;   // row_bytes_for(width, bits_per_pixel)
    std::int32_t x_pels_per_meter = 0; // 0 when the file has no resolution
    std::int32_t y_pels_per_meter = 0;
    // 2 entries for 1 bit, 256 for 8 bits (unused ones black), none for 24.
    std::vector<PaletteEntry> palette;
};

// Receives an image row by row. Rows are in bitmap layout: row_bytes bytes,
// 1-bit pixels most significant bit first, 8-bit palette indices, 24-bit
// blue, green, red; fill bytes at the end of a row are 0. Every row is given
// exactly once, numbered from the bottom, in an order the format decides.
class RowSink {
public:
    virtual ~RowSink() = default;
    // Called once before any row; false declines the image (Cancelled).
    virtual bool begin(const ImageInfo& info) = 0;
    virtual void row(std::int32_t row_from_bottom, std::span<const std::uint8_t> bits) = 0;
};

LoadStatus decode_image(ImageFormat format, std::span<const std::uint8_t> bytes, RowSink& sink,
                        const ImageLimits& limits = {});
// Picks the format by the path's extension.
LoadStatus decode_image_file(const std::filesystem::path& path, RowSink& sink,
                             const ImageLimits& limits = {});

// A decoded bitmap; empty (not valid) until a read succeeds.
class Image {
public:
    Image() = default;
    Image(Image&&) noexcept = default;
    Image& operator=(Image&&) noexcept = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    bool is_valid() const { return info_.width > 0; }
    const ImageInfo& info() const { return info_; }
    std::int32_t width() const { return info_.width; }
    std::int32_t height() const { return info_.height; }
    int bits_per_pixel() const { return info_.bits_per_pixel; }
    std::int32_t row_bytes() const { return info_.row_bytes; }
    std::int32_t x_pels_per_meter() const { return info_.x_pels_per_meter; }
    std::int32_t y_pels_per_meter() const { return info_.y_pels_per_meter; }
    std::span<const PaletteEntry> palette() const { return info_.palette; }
    // All rows, bottom row first: row_bytes() * height() bytes.
    std::span<const std::uint8_t> bits() const { return bits_; }
    std::span<const std::uint8_t> row(std::int32_t row_from_bottom) const;

    // Frees the pixels; the image is no longer valid.
    void release();

private:
    friend class ImageBuilder;
    ImageInfo info_;
    std::vector<std::uint8_t> bits_;
};

// On failure the image is left empty.
LoadStatus read_image(ImageFormat format, std::span<const std::uint8_t> bytes, Image& out,
                      const ImageLimits& limits = {});
LoadStatus read_image_file(const std::filesystem::path& path, Image& out,
                           const ImageLimits& limits = {});

} // namespace qm::image
