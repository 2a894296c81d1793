// A whole program of a drawing that mixes a real bitmap shape with outlines
// that only close once joined, through the path library: every clone, joined
// outline and borrowed bitmap is released exactly once.
#include "builder/work_program.h"
#include "builder_fixture.h"
#include "imageshape/image_shape.h"
#include "imageshape/shared_image.h"
#include "shape_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace builder_test;

constexpr qm::COLORREF kImageColor = 0x0000FF;
constexpr qm::COLORREF kOutlineColor = 0x00FF00;

std::unique_ptr<CImageShape> BlackImage(int sidePx)
{
    const auto rowBytes = static_cast<std::size_t>(ImageRowBytes(sidePx, 8));
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(sidePx), 0);
    SharedImage image = MakeSharedImage(sidePx, sidePx, 8, std::move(pixels), 10000, 10000);
    return std::make_unique<CImageShape>(image, 0.0f, 0.0f);
}

int CountCodes(const BinProgram& program, int code)
{
    int count = 0;
    for (const BinProgramRecord& r : program.Records())
        count += r.Code == code ? 1 : 0;
    return count;
}

class ImageAndJoinProgramTest : public BuilderTest {
protected:
    RecordingServices services;
    TestDrawing drawing;
    BinProgram program;
};

TEST_F(ImageAndJoinProgramTest, BitmapAndJoinedOutlinesBuildOneProgram)
{
    UseLayer(0, kImageColor, WORK_MODE_ENGRAVE);
    UseLayer(1, kOutlineColor, WORK_MODE_ENGRAVE);
    drawing.AddShape(kImageColor, BlackImage(20)); // 2 x 2 mm at 10 px/mm
    drawing.Add(kOutlineColor, {{10, 0}, {20, 0}, {20, 10}}, false);
    drawing.Add(kOutlineColor, {{20, 10}, {10, 10}, {10, 0}}, false);
    drawing.MakeDocument();

    ASSERT_EQ(BuildWorkProgram(program, services), BuildStatus::Ok);
    EXPECT_TRUE(services.messages.empty()) << "the two halves close once joined";
    EXPECT_FALSE(services.aborted);
    EXPECT_EQ(CountCodes(program, CODE_ENGRAVE_MODE), 2) << "one engrave pass a layer";
    EXPECT_EQ(program.Records().back().Code, CODE_WORK_END);
}

} // namespace
