// ImageNet: the halftone of an 8-bit image shape as a new 1-bit image shape.
// The grey rows are enlarged on the fly when the picture's pixels are
// coarser than the engraving lines, so only the 1-bit result is held in full.
#include "imageshape/image_ops.h"
#include "imageshape/image_shape.h"
#include "services/message_sink.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Gives the null shape that the caller returns. An empty text refuses silently, as for an image
// that is already 1-bit.
CImageShape* Refuse(ImageNetRefusal refusal, ImageNetRefusal* why, const std::string& text)
{
    if (why != nullptr)
        *why = refusal;
    if (!text.empty())
        ShowFixedMessage(text, kImageNetCaption);
    return nullptr;
}

std::string Number(double v)
{
    // to_string writes six decimals, so 0.250000 becomes 0.25. For 100.000000 the trimming stops
    // at the point, which keeps the zeros before it.
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

} // namespace

// Returns a new shape that the caller owns, or null with the reason in *why. This shape is not
// changed.
CImageShape* CImageShape::CreateProcessedImage(int cellSize, double lineStep, ImageNetRefusal* why) const
{
    const EngraveImageInfo& info = image_.info;
    if (why != nullptr)
        *why = ImageNetRefusal::None;
    if (info.bitsPerPixel == 1)
        return Refuse(ImageNetRefusal::OneBitImage, why, "");
    if (info.bitsPerPixel != 8 || !image_.HasPixels() || info.widthPx <= 0 || info.heightPx <= 0)
        return Refuse(ImageNetRefusal::EmptyImage, why, "The image has no pixels to halftone.");
    if (cellSize < 1 || !std::isfinite(lineStep) || lineStep <= 0.0)
        return Refuse(ImageNetRefusal::BadSettings, why,
                      "The halftone needs a cell size of at least 1 and a line step above 0 mm (cell size " +
                          std::to_string(cellSize) + ", line step " + Number(lineStep) + " mm).");
    // The pitch comes from the height alone and then serves both directions.
    const double pitch = static_cast<double>(GetBoundsF().height) / info.heightPx; // mm per pixel
    if (!std::isfinite(pitch) || pitch <= 0.0)
        return Refuse(ImageNetRefusal::EmptyImage, why, "The image has no height to halftone.");

    // Lines coarser than the pixels enlarge the cell; finer lines enlarge the picture. At a pitch
    // of 0.1 mm and a cell size of 4, a line step of 0.2 mm gives a cell of 8 at factor 1, while
    // 0.05 mm keeps the cell at 4 and doubles the picture.
    double factor = 1.0;
    double cell = cellSize;
    if (lineStep > pitch)
        cell = std::floor(cellSize * lineStep / pitch + 0.5);
    else
        factor = std::max(pitch / lineStep, 1.0);
    // Compared as a double, before the cast to int, because a tiny pitch can push the value beyond
    // the range of int.
    if (cell > kMaxHalftoneCell)
        return Refuse(ImageNetRefusal::BadSettings, why,
                      "The halftone cell would be " + Number(cell) + " pixels, more than " +
                          std::to_string(kMaxHalftoneCell) + ".");
    const double width = std::floor(factor * info.widthPx + 0.5);
    const double height = std::floor(info.heightPx * factor + 0.5);
    // These limits also make the casts to 32-bit sizes below valid.
    if (width > kMaxImageNetSide || height > kMaxImageNetSide ||
        width * height > static_cast<double>(kMaxImageNetPixels))
        return Refuse(ImageNetRefusal::TooLarge, why,
                      "The halftone would be " + Number(width) + " x " + Number(height) +
                          " pixels, more than the " + std::to_string(kMaxImageNetPixels) + " it may have.");

    const auto w = static_cast<std::int32_t>(width);
    const auto h = static_cast<std::int32_t>(height);
    const HalftoneMatrix matrix = BuildHalftoneMatrix(static_cast<int>(cell));
    std::vector<std::uint8_t> bits;
    // The exact comparison works because factor is either untouched or a quotient of at least 1.
    // At 1.0 the sizes are those of the source, so its rows can be copied as they are.
    if (factor == 1.0) {
        bits = ConvertImageTo1Bit(
            [this, w](std::int32_t row, std::uint8_t* out) {
                std::memcpy(out, image_.Row(row), static_cast<std::size_t>(w));
            },
            w, h, matrix);
    } else {
        const BilinearRows enlarged(image_, factor, factor);
        // BilinearRows works out its size itself, and its Row writes Width() bytes into a buffer
        // of w bytes, so the two must agree.
        if (enlarged.Width() != w || enlarged.Height() != h)
            return Refuse(ImageNetRefusal::EmptyImage, why, "The image has no pixels to halftone.");
        bits = ConvertImageTo1Bit([&enlarged](std::int32_t row, std::uint8_t* out) { enlarged.Row(row, out); }, w, h,
                                  matrix);
    }
    auto* result = new CImageShape();
    result->image_ = MakeSharedImage(w, h, 1, std::move(bits), info.xPelsPerMeter, info.yPelsPerMeter);
    // The result takes over the path, so it covers the same rectangle however many pixels it has.
    result->SetPath(GetPath());
    return result;
}
