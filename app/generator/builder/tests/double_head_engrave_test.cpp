// Double-head programs of engrave, image and hole layers through the path
// library: joined outlines, bitmaps and hole points of arrays, each copy and
// borrowed bitmap released once.
#include "double_head_fixture.h"
#include "imageshape/image_shape.h"
#include "imageshape/shared_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace builder_test;

constexpr qm::COLORREF kEngraveColor = 0x00FF00;
constexpr qm::COLORREF kImageColor = 0xFF0000;
constexpr qm::COLORREF kHoleColor = 0x00FFFF;

// Each row takes the length ImageRowBytes gives for 8 bits a pixel, so the buffer is sized from
// rowBytes times sidePx rather than from sidePx squared. Zero bytes make every pixel black.
std::unique_ptr<CImageShape> BlackImage(int sidePx, float x, float y)
{
    const auto rowBytes = static_cast<std::size_t>(ImageRowBytes(sidePx, 8));
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(sidePx), 0);
    SharedImage image = MakeSharedImage(sidePx, sidePx, 8, std::move(pixels), 10000, 10000);
    return std::make_unique<CImageShape>(image, x, y);
}

// Counts records by code alone, whatever their Sub. A packed engrave record that carries several
// runs therefore counts once.
int CountCode(const BinProgram& program, int code)
{
    return static_cast<int>(std::count_if(program.Records().begin(), program.Records().end(),
                                          [code](const BinProgramRecord& r) { return r.Code == code; }));
}

class DoubleHeadEngraveTest : public DoubleHeadTest {
protected:
    // A 10 mm square drawn as two open halves that close once joined.
    void HalvedSquare(float x, float y, int group, int column)
    {
        // Both halves get the same group and column, so they belong to one array copy. The first
        // ends at (x + 10, y + 10) where the second starts, and the second ends at (x, y) where
        // the first began, so joining leaves no gap. Group 0 with column 0 serves for a square
        // outside the arrays.
        drawing.Add(kEngraveColor, {{x, y}, {x + 10, y}, {x + 10, y + 10}}, false).SetArrayPlace(group, column, 0);
        drawing.Add(kEngraveColor, {{x + 10, y + 10}, {x, y + 10}, {x, y}}, false).SetArrayPlace(group, column, 0);
    }
};

// Each of the four layers gets an array of four copies at pitch 30 from x = 500 and one loose
// shape near x = 100. One build thus has work for both heads together and for one head alone in
// all four work modes.
TEST_F(DoubleHeadEngraveTest, ArraysOfEveryModeBuildOneProgram)
{
    UseLayer(0, kCutColor).CutParam.CutOverlap = 0.5;
    UseLayer(1, kEngraveColor, WORK_MODE_ENGRAVE);
    UseLayer(2, kImageColor, WORK_MODE_GRADE_ENGRAVE);
    UseLayer(3, kHoleColor, WORK_MODE_HOLE).HoleParam.Interval = 2.0;
    for (int c = 0; c < 4; ++c) {
        const float x = 500.0f + 30.0f * static_cast<float>(c);
        Square(x, 0).SetArrayPlace(1, c, 0);
        HalvedSquare(x, 20, 2, c);
        drawing.AddShape(kImageColor, BlackImage(20, x, 40)).SetArrayPlace(3, c, 0);
        drawing.Add(kHoleColor, {{x, 60}, {x + 10, 60}}, false).SetArrayPlace(4, c, 0);
    }
    Square(100, 100).SetLead(ShapeLead{});
    HalvedSquare(100, 120, 0, 0);
    drawing.AddShape(kImageColor, BlackImage(20, 100, 140));
    drawing.Add(kHoleColor, {{100, 160}, {110, 160}}, false);

    ASSERT_EQ(Build(), BuildStatus::Ok);
    EXPECT_TRUE(services.messages.empty()) << "the halves close once joined";
    // Per layer one dual output (the array) and one single output by head 1.
    EXPECT_EQ(CountCode(program, CODE_MULTI_LASER_ON), 4 + 1);
    // One per layer, however many copies the array has.
    EXPECT_EQ(CountCode(program, CODE_MULTI_LASER_DIS_EDGE), 4);
    EXPECT_EQ(CountCode(program, CODE_ENGRAVE_MODE), 1);
    EXPECT_EQ(CountCode(program, CODE_GRADE_ENGRAVE_MODE), 1);
    // 2 of the 4 array lines and the loose line, each 10 mm at 2 mm.
    EXPECT_EQ(CountCode(program, CODE_HOLE), 3 * 6);
    EXPECT_GT(CountCode(program, CODE_X_GRAVE), 0);
    EXPECT_EQ(program.Records().back().Code, CODE_WORK_END);
}

// Two outlines are open but one message is expected, so the report must not repeat per outline.
// The closed third square shows that good outlines are still engraved after the error.
TEST_F(DoubleHeadEngraveTest, OpenOutlineIsReportedOncePerBuild)
{
    UseLayer(1, kEngraveColor, WORK_MODE_ENGRAVE);
    // Squares open by 2 mm, more than the joining closes.
    drawing.Add(kEngraveColor, {{100, 0}, {110, 0}, {110, 10}, {100, 10}, {100, 2}}, false);
    drawing.Add(kEngraveColor, {{700, 0}, {710, 0}, {710, 10}, {700, 10}, {700, 2}}, false);
    drawing.Add(kEngraveColor, {{720, 0}, {730, 0}, {730, 10}, {720, 10}}, true);
    // Unlike a cancelled build, a failed one keeps its records: the checks below need engrave runs
    // and a closing WorkEnd in the program.
    ASSERT_EQ(Build(), BuildStatus::Error);
    EXPECT_EQ(services.messages, std::vector<std::string>{std::string(kOpenEngraveOutlineMessage.text)});
    EXPECT_TRUE(services.aborted);
    EXPECT_EQ(CountCode(program, CODE_MULTI_LASER_DIS_EDGE), 1) << "the build goes on";
    EXPECT_GT(CountCode(program, CODE_X_GRAVE), 0);
    EXPECT_EQ(program.Records().back().Code, CODE_WORK_END);
}

} // namespace

namespace {

// Cancels at the n-th look at the cancel request.
class CancelAt final : public WorkerServices {
public:
    // n counts the looks that pass first: CancelAt(0) cancels at the first look, CancelAt(3) lets
    // three pass and cancels at the fourth.
    explicit CancelAt(int n) : left_(n) {}
    void SetProgress(double) override {}
    void ShowMessage(const WorkerMessage&) override {}
    void SetAborted() override {}
    bool IsAborted() const override { return false; }
    bool IsCancelled() const override { return --left_ < 0; }

private:
    // Mutable because IsCancelled is const yet counts down. Once below zero it stays there, so
    // later looks also report the cancel.
    mutable int left_;
};

// Repeats the same build with the cancel one look later each time, until a build finishes before
// its cancel comes. The drawing is reused throughout, so a cancelled build must leave it fit for
// the next one.
TEST_F(DoubleHeadEngraveTest, CancelAnywhereLeavesAnEmptyProgram)
{
    UseLayer(0, kCutColor);
    UseLayer(1, kEngraveColor, WORK_MODE_ENGRAVE).Times = 2;
    UseLayer(3, kHoleColor, WORK_MODE_HOLE);
    for (int c = 0; c < 4; ++c) {
        const float x = 500.0f + 30.0f * static_cast<float>(c);
        Square(x, 0).SetArrayPlace(1, c, 0);
        HalvedSquare(x, 20, 2, c);
        drawing.Add(kHoleColor, {{x, 60}, {x + 10, 60}}, false).SetArrayPlace(3, c, 0);
    }
    HalvedSquare(100, 120, 0, 0);
    drawing.AddShape(kEngraveColor, BlackImage(20, 100, 140));
    bool completed = false;
    // The limit of 400 keeps the loop finite; if no build has finished by then, the last check
    // fails.
    for (int n = 0; n < 400 && !completed; ++n) {
        CancelAt cancel(n);
        program.Clear();
        const BuildStatus status = BuildDoubleHeadProgramOf(drawing.list, program, cancel);
        completed = status == BuildStatus::Ok;
        if (!completed) {
            EXPECT_EQ(status, BuildStatus::Cancelled) << n;
            EXPECT_TRUE(program.empty()) << n;
        }
    }
    EXPECT_TRUE(completed) << "a late enough cancel is never seen";
}

} // namespace
