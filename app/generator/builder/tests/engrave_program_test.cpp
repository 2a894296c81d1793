// Engrave and grade-engrave programs of real outlines and bitmaps through the
// path library.
#include "builder/tressle_calls.h"
#include "builder/work_program.h"
#include "builder_fixture.h"
#include "shape_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using namespace builder_test;

constexpr qm::COLORREF kColor = 0x00FF00;

// The scan lines of each line of a program: the packed records that follow
// each RelMove of an engrave pass.
std::vector<std::vector<BinProgramRecord>> EngraveLines(const BinProgram& program)
{
    std::vector<std::vector<BinProgramRecord>> lines;
    bool inPass = false;
    for (const BinProgramRecord& r : program.Records()) {
        if (r.Code == CODE_ENGRAVE_MODE || r.Code == CODE_GRADE_ENGRAVE_MODE)
            inPass = true;
        else if (r.Code == CODE_LASER_OFF)
            inPass = false;
        else if (inPass && r.Code == CODE_REL_MOVE)
            lines.emplace_back();
        else if (inPass && !lines.empty())
            lines.back().push_back(r);
    }
    return lines;
}

class EngraveProgramTest : public BuilderTest {
protected:
    void AddSquare(float x, float size = 10.0f)
    {
        drawing.Add(kColor, {{x, 0}, {x + size, 0}, {x + size, size}, {x, size}}, true);
    }
    RecordingServices services;
    TestDrawing drawing;
    BinProgram program;
};

TEST_F(EngraveProgramTest, FilledSquareOneLineARun)
{
    for (int doubleDir : {0, 1}) {
        UseLayer(0, kColor, WORK_MODE_ENGRAVE).EngraveParam.DoubleDir = doubleDir;
        AddSquare(0);
        program.Clear();
        ASSERT_EQ(BuildWorkProgramOf(drawing.list, program, services), BuildStatus::Ok);
        const auto lines = EngraveLines(program);
        ASSERT_EQ(lines.size(), 100u) << doubleDir;
        // The default row order scans from the top down, the first line
        // right to left.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            ASSERT_EQ(lines[i].size(), 1u) << i;
            const BinProgramRecord& r = lines[i][0];
            EXPECT_EQ(r.Code, CODE_X_GRAVE);
            EXPECT_EQ(r.Sub, 1);
            EXPECT_EQ(r.V[1], 0u);
            const std::int32_t run = WordInt(r.V[0]);
            EXPECT_LE(std::abs(std::abs(run) - 100000), 1) << i;
            const bool flipped = doubleDir == 1 && i % 2 == 1;
            EXPECT_EQ(run < 0, !flipped) << i;
        }
        drawing.list.RemoveAll();
    }
}

TEST_F(EngraveProgramTest, SquaresSideBySideShareOneRecordALine)
{
    struct Case {
        int squares;
        std::vector<int> subs; // Sub of the records of every line
    };
    for (const Case& c : {Case{2, {2}}, Case{5, {4, 1}}}) {
        UseLayer(0, kColor, WORK_MODE_ENGRAVE).EngraveParam.DoubleDir = 0;
        for (int i = 0; i < c.squares; ++i)
            AddSquare(20.0f * static_cast<float>(i));
        program.Clear();
        ASSERT_EQ(BuildWorkProgramOf(drawing.list, program, services), BuildStatus::Ok);
        const auto lines = EngraveLines(program);
        ASSERT_EQ(lines.size(), 100u) << c.squares;
        for (const auto& line : lines) {
            std::vector<int> subs;
            for (const BinProgramRecord& r : line)
                subs.push_back(r.Sub);
            ASSERT_EQ(subs, c.subs) << c.squares;
            // The runs repeat at 20 mm, to within the truncation of a unit.
            EXPECT_LE(std::abs(std::abs(WordInt(line[0].V[1]) + WordInt(line[0].V[0])) - 200000), 1);
        }
        drawing.list.RemoveAll();
    }
}

// An image given to the layer's scan lines as the work-path builder gives it:
// the library's result copied and released.
class ImageSource final : public ProgramSource {
public:
    ImageSource(int widthPx, int heightPx, double widthMm, double heightMm, int slot)
        : rowBytes_(((widthPx + 31) / 32) * 4), slot_(slot)
    {
        pixels_.assign(static_cast<std::size_t>(rowBytes_ * heightPx), 0xFF);
        palette_ = {0, 0, 0, 0, 255, 255, 255, 0};
        image_.info.rowBytes = rowBytes_;
        image_.info.widthPx = widthPx;
        image_.info.heightPx = heightPx;
        image_.info.bitsPerPixel = 1;
        image_.info.paletteEntries = 2;
        image_.info.palette = palette_.data();
        image_.info.imageBytes = rowBytes_ * heightPx;
        image_.width = widthMm;
        image_.height = heightMm;
        bounds_.push_back({0.0f, 0.0f, static_cast<float>(widthMm), static_cast<float>(heightMm)});
    }
    // Burns pixel (column, stored row): a 0 bit is black.
    void Burn(int column, int row)
    {
        pixels_[static_cast<std::size_t>(row * rowBytes_ + column / 8)] &=
            static_cast<std::uint8_t>(~(0x80u >> (column % 8)));
    }
    std::span<const qm::RectF> ShapeBounds() const override { return bounds_; }
    PathLayer* BuildLayerPaths(float, std::span<const std::size_t>, WorkerServices&) override
    {
        const LayerGradeParam& grade = g_LayerTable[static_cast<std::size_t>(slot_)].GradeParam;
        image_.pixels = pixels_.data();
        const TressleCalls& tressle = LibraryTressleCalls();
        const PathObject* lines = tressle.imageObjectEngrave(image_, grade.DoubleDir, 0, grade.GradeStepLength,
                                                             grade.GradeLength, 0.0);
        PathObject* copy = nullptr;
        if (lines != nullptr)
            CopyPathObjects(lines, &copy);
        tressle.objectReleaseData();
        if (copy == nullptr)
            return nullptr;
        auto* layer = new PathLayer;
        layer->layer = static_cast<std::int16_t>(slot_);
        layer->objects = copy;
        return layer;
    }

private:
    int rowBytes_;
    int slot_;
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint8_t> palette_;
    EngraveImage image_{};
    std::vector<qm::RectF> bounds_;
};

TEST_F(EngraveProgramTest, GradedImageWritesPowersOfItsLevels)
{
    // A burnt 40 x 40 pixel square, 10 pixels a mm, with a grey ramp of ten
    // levels (25, 50, ...) 1 mm wide; a line every pixel row.
    LayerParam& layer = UseLayer(0, kColor, WORK_MODE_GRADE_ENGRAVE);
    layer.GradeParam.GradeLength = 1.0;
    ImageSource source(60, 60, 6.0, 6.0, 0);
    for (int row = 10; row < 50; ++row)
        for (int column = 10; column < 50; ++column)
            source.Burn(column, row);
    ASSERT_EQ(BuildProgramFromSource(source, program, services), BuildStatus::Ok);

    int level100 = 0, full = 0;
    for (const auto& line : EngraveLines(program)) {
        ASSERT_EQ(line.size(), 1u);
        const BinProgramRecord& r = line[0];
        if (r.Code == CODE_X_GRADE) {
            EXPECT_EQ(WordFloat(r.V[4]), WordFloat(r.V[5]));
            EXPECT_EQ(WordFloat(r.V[6]), 30.0f);
            level100 += WordFloat(r.V[4]) == 49.60784f;
        } else {
            ASSERT_EQ(r.Code, CODE_X_GRAVE);
            EXPECT_EQ(r.Sub, 1);
            EXPECT_GT(WordInt(r.V[2]), 0) << "lead-in";
            EXPECT_GT(WordInt(r.V[3]), 0) << "lead-out";
            ++full;
        }
    }
    EXPECT_EQ(level100, 2); // the fourth row in from either edge
    EXPECT_GT(full, 0);
}

} // namespace
