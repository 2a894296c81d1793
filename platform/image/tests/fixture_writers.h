// Tiny test images written through the codec libraries (or, for BMP, by
// hand), returned as file bytes. Pixel rows are given top row first, in each
// format's own sample order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qm::image::test {

using Bytes = std::vector<std::uint8_t>;
using Rows = std::vector<Bytes>;

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
};

struct BmpSpec {
    std::int32_t width = 0;
    std::int32_t height = 0; // rows.size(); written negative when top_down
    int bits = 8;
    bool top_down = false;
    std::vector<Rgb> palette;
    std::int32_t x_ppm = 0, y_ppm = 0;
    std::uint32_t header_size = 40;
    std::uint32_t compression = 0;
    std::uint32_t colours_used = 0; // 0: the palette's size
    Rows rows;                      // stored row bytes without padding
};
Bytes bmp_bytes(const BmpSpec& spec);

struct PngSpec {
    std::uint32_t width = 0, height = 0;
    int colour_type = 2; // PNG colour type
    int bit_depth = 8;
    bool interlaced = false;
    std::vector<Rgb> palette;
    std::vector<std::uint8_t> palette_alpha; // tRNS for palette images
    int transparent_grey = -1;               // tRNS for grey images
    std::uint32_t ppm = 0;                    // pHYs in metres when > 0
    Rows rows;
};
Bytes png_bytes(const PngSpec& spec);

struct JpegSpec {
    std::uint32_t width = 0, height = 0;
    int components = 3; // 1 grey, 3 RGB, 4 CMYK
    int density_unit = 0; // 0 none, 1 per inch, 2 per cm
    std::uint16_t x_density = 1, y_density = 1;
    int exif_orientation = 0; // writes an EXIF block when > 0
    bool progressive = false;
    Rows rows;
};
Bytes jpeg_bytes(const JpegSpec& spec);

struct TiffPage {
    std::uint32_t width = 0, height = 0;
    int samples = 3;
    int bits = 8;
    int photometric = 2;  // PHOTOMETRIC_RGB
    bool alpha = false;   // last sample is unassociated alpha
    float x_res = 0, y_res = 0;
    int resolution_unit = 2;
    int orientation = 1;
    int compression = 1;
    std::vector<std::uint16_t> colour_map; // red, green, blue thirds
    Rows rows;
};
Bytes tiff_bytes(const std::vector<TiffPage>& pages, const std::filesystem::path& scratch);

struct GifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    int transparent = -1;
    Rows rows; // one index per byte
};
struct GifSpec {
    int screen_width = 0, screen_height = 0;
    int background = 0;
    std::vector<Rgb> colours; // a power of two entries
    std::vector<GifFrame> frames;
};
Bytes gif_bytes(const GifSpec& spec);

// The PNG with its header's width and height replaced (checksum renewed).
Bytes png_resized(const Bytes& png, std::uint32_t width, std::uint32_t height);
// A PNG datastream wrapped as the only image of an MNG file.
Bytes mng_from_png(const Bytes& png);
// A JPEG datastream wrapped as a JNG file.
Bytes jng_from_jpeg(const Bytes& jpeg, std::uint32_t width, std::uint32_t height, bool grey);
// An RGB or grey J2K codestream, lossless.
Bytes j2k_bytes(std::uint32_t width, std::uint32_t height, int components, const Rows& rows);

// A fresh directory that is removed again with the object.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path write(const std::string& name, const Bytes& bytes) const;

private:
    std::filesystem::path path_;
};

} // namespace qm::image::test
