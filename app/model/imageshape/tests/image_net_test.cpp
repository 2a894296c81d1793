// ImageNet: the halftone of an 8-bit image shape, its enlarging and cell
// growth, and the refusals of unusable settings.
#include "image_fixture.h"

#include "imageshape/image_ops.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

SharedImage Flat(std::int32_t width, std::int32_t height, std::uint8_t v)
{
    const auto rowBytes = static_cast<std::size_t>(ImageRowBytes(width, 8));
    // The fill bytes take the value v too, unlike those of Ramp8.
    return MakeSharedImage(width, height, 8, Bytes(rowBytes * static_cast<std::size_t>(height), v), 4000, 4000);
}

Bytes BitsOf(const SharedImage& image) { return *image.pixels; }

TEST_F(ImageShapeTest, CoarsePixelsAreEnlargedByPitchOverStep)
{
    const CImageShape shape(Flat(4, 2, 255), 0.0f, 0.0f); // 0.25 mm a pixel
    // Starts with a wrong reason, so the later check proves that success writes None.
    ImageNetRefusal why = ImageNetRefusal::BadSettings;
    // The pitch of 0.25 mm over the step of 0.125 mm gives a factor of 2, so 4 x 2 pixels become 8
    // x 4.
    std::unique_ptr<CImageShape> net(shape.CreateProcessedImage(3, 0.125, &why));
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(why, ImageNetRefusal::None);
    const EngraveImageInfo& info = net->Image().info;
    EXPECT_EQ(info.widthPx, 8);
    EXPECT_EQ(info.heightPx, 4);
    EXPECT_EQ(info.bitsPerPixel, 1);
    EXPECT_EQ(info.rowBytes, 4);
    // Eight pixels at 1 bit need one byte, padded to 4, and four rows make 16.
    EXPECT_EQ(info.imageBytes, 16);
    EXPECT_EQ(info.fileSize, 16 + 62);
    EXPECT_EQ(info.paletteEntries, 2);
    // The resolution is carried over although there are twice as many pixels a side. The size on
    // the work therefore comes from the path, which is compared below.
    EXPECT_EQ(info.xPelsPerMeter, 4000);
    EXPECT_EQ(info.word0 | info.word12, 0);
    const auto a = shape.GetPath().Points();
    const auto b = net->GetPath().Points();
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << "the same path";
    EXPECT_EQ(net->GetColor(), 0u);
    for (std::int32_t r = 0; r < 4; ++r)
        EXPECT_EQ(RowBytesOf(net->Image(), r, 1), Bytes{0xFF}) << "white stays white, row " << r;
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ImageShapeTest, FinePixelsGrowTheCellToStepOverPitch)
{
    const SharedImage grey = Flat(12, 6, 128);
    const CImageShape shape(grey, 0.0f, 0.0f);
    std::unique_ptr<CImageShape> net(shape.CreateProcessedImage(3, 0.5, nullptr)); // cell 3 x 0.5 / 0.25 = 6
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->Image().info.widthPx, 12);
    // The expected bits come straight from the source pixels with a cell of 6. A match shows that
    // the cell grew and the pixels were not resampled.
    const Bytes expected = ConvertImageTo1Bit(
        [&grey](std::int32_t row, std::uint8_t* out) { std::copy_n(grey.Row(row), 12, out); }, 12, 6,
        BuildHalftoneMatrix(6));
    EXPECT_EQ(BitsOf(net->Image()), expected);
}

TEST_F(ImageShapeTest, OneBitImagesGiveNothingQuietly)
{
    const CImageShape shape(MakeSharedImage(8, 1, 1, Bytes(4, 0), 4000, 4000), 0.0f, 0.0f);
    ImageNetRefusal why = ImageNetRefusal::None;
    // A 1-bit image has no greys to halftone. The caller learns this from the reason alone, with
    // no message shown, unlike the unusable settings tested below.
    EXPECT_EQ(shape.CreateProcessedImage(3, 0.05, &why), nullptr);
    EXPECT_EQ(why, ImageNetRefusal::OneBitImage);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ImageShapeTest, UnusableSettingsAreRefusedWithAMessage)
{
    struct Case {
        const char* what;
        int cell;
        double step;
        ImageNetRefusal why;
    };
    // With a pitch of 0.25 mm, a step of 1000 would grow the cell to 3 * 1000 / 0.25 = 12000. A
    // step of 1e-6 would enlarge 250000 times, which makes 25 million pixels a side from 100. The
    // two limits give different reasons.
    const Case cases[] = {
        {"cell 0", 0, 0.05, ImageNetRefusal::BadSettings},
        {"step 0", 3, 0.0, ImageNetRefusal::BadSettings},
        {"negative step", 3, -0.1, ImageNetRefusal::BadSettings},
        {"step not a number", 3, std::numeric_limits<double>::quiet_NaN(), ImageNetRefusal::BadSettings},
        {"cell grown past the limit", 3, 1000.0, ImageNetRefusal::BadSettings},
        {"enlarged past the pixel bound", 3, 1e-6, ImageNetRefusal::TooLarge},
    };
    const CImageShape shape(Flat(100, 100, 90), 0.0f, 0.0f);
    for (const Case& c : cases) {
        // Cleared for each case, so the count of one below belongs to this case alone.
        messages.shown.clear();
        ImageNetRefusal why = ImageNetRefusal::None;
        EXPECT_EQ(shape.CreateProcessedImage(c.cell, c.step, &why), nullptr) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
        ASSERT_EQ(messages.shown.size(), 1u) << c.what;
        EXPECT_EQ(messages.shown[0].second, kImageNetCaption);
    }
}

TEST_F(ImageShapeTest, NoHeightOrNoPixelsCannotDivideByZero)
{
    ImageNetRefusal why = ImageNetRefusal::None;
    // The bitmap has pixels, but its rectangle is 5 mm wide and 0 high, so no pitch can be worked
    // out from the height.
    const CImageShape flat(Flat(4, 4, 90), 0.0f, 0.0f, 5.0f, 0.0f);
    EXPECT_EQ(flat.CreateProcessedImage(3, 0.05, &why), nullptr);
    EXPECT_EQ(why, ImageNetRefusal::EmptyImage);
    // A default shape has no bitmap and gives the same reason as a flat rectangle.
    const CImageShape empty;
    EXPECT_EQ(empty.CreateProcessedImage(3, 0.05, &why), nullptr);
    EXPECT_EQ(why, ImageNetRefusal::EmptyImage);
}

} // namespace
