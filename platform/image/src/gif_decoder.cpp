// GIF through giflib: the first image of the file as an 8-bit palette image
// on the logical screen, its transparent colour white. Lines are placed as
// they arrive, so interlaced files need no second buffer.
#include "decoders_p.h"
#include "pixels_p.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace qm::image::detail {
namespace {

// The callback through which giflib pulls its data; UserData is the Source given to DGifOpen. A
// count below n tells giflib that the data ended.
int read_proc(GifFileType* gif, GifByteType* out, int n)
{
    if (n <= 0)
        return 0;
    return static_cast<int>(static_cast<Source*>(gif->UserData)->read(out, static_cast<std::size_t>(n)));
}

// Closes the file on every way out of decode_gif. The colour maps belong to the GifFileType, so
// pointers to them are good only while it is open.
struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifPtr = std::unique_ptr<GifFileType, GifCloser>;

LoadStatus gif_failure(int error, const char* what)
{
    // The text is null for a code giflib does not know, hence the test below.
    const char* text = GifErrorString(error);
    const auto kind = error == D_GIF_ERR_READ_FAILED || error == D_GIF_ERR_EOF_TOO_SOON ? ImageError::Truncated
                                                                                       : ImageError::Corrupt;
    return failure(kind, std::string("GIF: ") + what + (text != nullptr ? std::string(": ") + text : ""));
}

// Skips extensions up to the first image; picks up its transparent colour.
LoadStatus find_first_image(GifFileType* gif, int& transparent)
{
    // On success the reader stands right at an image descriptor, so DGifGetImageDesc must be the
    // next call. When several graphics control blocks come first, the last readable one decides
    // the transparent colour; without one the caller's value stays.
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return gif_failure(gif->Error, "cannot read a record");
        if (type == IMAGE_DESC_RECORD_TYPE)
            return {};
        if (type == TERMINATE_RECORD_TYPE)
            return failure(ImageError::Corrupt, "GIF: the file holds no image");
        if (type != EXTENSION_RECORD_TYPE)
            return failure(ImageError::Corrupt, "GIF: unknown record");
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
            return gif_failure(gif->Error, "cannot read an extension");
        if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
            GraphicsControlBlock control{};
            // The first byte of a block is its length and the data follows. A malformed block is
            // passed over without failing the file.
            if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
                transparent = control.TransparentColor;
        }
        // Every sub-block has to be consumed, up to the null that ends the extension, before the
        // next record type can be read.
        while (block != nullptr) {
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                return gif_failure(gif->Error, "cannot read an extension");
        }
    }
}

std::vector<PaletteEntry> gif_palette(const ColorMapObject* map, int transparent)
{
    std::vector<PaletteEntry> palette(static_cast<std::size_t>(std::clamp(map->ColorCount, 0, 256)));
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = {map->Colors[i].Blue, map->Colors[i].Green, map->Colors[i].Red, 0};
    // Must come before the transparent entry is set: index 20 may be named transparent in a file
    // with only 16 colours, and the full 256 entries give it a place.
    fit_palette(palette, 8);
    if (transparent >= 0 && transparent < 256)
        palette[static_cast<std::size_t>(transparent)] = {255, 255, 255, 0};
    return palette;
}

} // namespace

// Sends the rows outside the image first, then the image lines in file order. Errors in the line
// data therefore show up only after the sink has received rows.
LoadStatus decode_gif(Source& source, RowSink& sink, const ImageLimits& limits)
{
    int error = 0;
    GifPtr gif(DGifOpen(&source, read_proc, &error));
    if (!gif)
        return gif_failure(error, "cannot read the header");
    int transparent = NO_TRANSPARENT_COLOR;
    if (auto status = find_first_image(gif.get(), transparent); !status.ok())
        return status;
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
        return gif_failure(gif->Error, "cannot read the image descriptor");

    const GifImageDesc& frame = gif->Image;
    // The image's own colour table goes before the one shared by the file.
    const ColorMapObject* map = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    if (map == nullptr)
        return failure(ImageError::Corrupt, "GIF: the image has no colour table");
    if (frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0)
        return failure(ImageError::Corrupt, "GIF: image of " + std::to_string(frame.Width) + " x " +
                                                std::to_string(frame.Height) + " pixels");
    // The logical screen when the image lies on it, else the image alone.
    const bool on_screen = static_cast<std::int64_t>(frame.Left) + frame.Width <= gif->SWidth &&
                           static_cast<std::int64_t>(frame.Top) + frame.Height <= gif->SHeight;
    // An image that does not fit loses its offset: 40 pixels wide at left 70 on a screen of 100
    // ends at 110, so the result is just the 40 pixels, starting at 0.
    const int left = on_screen ? frame.Left : 0;
    const int top = on_screen ? frame.Top : 0;
    ImageInfo info;
    if (auto status = prepare_info(static_cast<std::uint64_t>(on_screen ? gif->SWidth : frame.Width),
                                   static_cast<std::uint64_t>(on_screen ? gif->SHeight : frame.Height), 8, limits,
                                   info);
        !status.ok())
        return status;
    info.palette = gif_palette(map, transparent);
    // The transparent index, already white in the palette, fills the uncovered area; without one
    // the screen's background colour does.
    const auto background = static_cast<std::uint8_t>(
        transparent >= 0 && transparent < 256 ? transparent : std::clamp(gif->SBackGroundColor, 0, 255));

    if (auto status = begin_sink(sink, info); !status.ok())
        return status;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(info.row_bytes), 0);
    // Only the pixels are filled; the bytes that pad the row stay 0.
    std::fill_n(out.begin(), info.width, background);
    for (int y = 0; y < info.height; ++y) {
        if (y < top || y >= top + frame.Height)
            sink.row(info.height - 1 - y, out);
    }
    // Starts as a background row. Each line overwrites the same frame.Width bytes from left on, so
    // the margins beside the image remain background.
    std::vector<std::uint8_t> line(out);
    struct Pass {
        int start;
        int step;
    };
    // Start and step of the four GIF passes. For 10 lines they give 0, 8, then 4, then 2, 6, then
    // 1, 3, 5, 7, 9: each line once.
    constexpr std::array<Pass, 4> interlaced{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
    constexpr std::array<Pass, 1> sequential{{{0, 1}}};
    const std::span<const Pass> passes = frame.Interlace ? std::span<const Pass>(interlaced)
                                                         : std::span<const Pass>(sequential);
    for (const Pass& pass : passes) {
        for (int y = pass.start; y < frame.Height; y += pass.step) {
            if (DGifGetLine(gif.get(), line.data() + left, frame.Width) == GIF_ERROR)
                return gif_failure(gif->Error, ("cannot read line " + std::to_string(y)).c_str());
            sink.row(info.height - 1 - (top + y), line);
        }
    }
    return {};
}

} // namespace qm::image::detail
