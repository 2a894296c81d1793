// A work file written from a drawing by the program builder and imported
// back lands where the drawing was.
#include "builder/work_program.h"
#include "convert/import_work_file.h"
#include "import_fixture.h"
#include "layers/layer_notifications.h"
#include "layers/layer_table.h"
#include "program/work_file.h"
#include "settings/settings_globals.h"
#include "shape/layer_callbacks.h"

#include <cmath>
#include <filesystem>
#include <string>

#include <unistd.h>

using namespace convert_test;

namespace {

namespace fs = std::filesystem;

// One program unit, which the builder's truncation may lose, and the float
// rounding of coordinates of this size.
constexpr float kTolerance = 1e-4f + 4e-6f;

// Lets the builder run without a user interface: messages are kept in a list, an abort is
// remembered and reported back through IsAborted, and cancelling is never reported.
class QuietServices final : public WorkerServices {
public:
    void SetProgress(double) override {}
    void ShowMessage(const WorkerMessage& m) override { messages.emplace_back(m.text); }
    void SetAborted() override { aborted = true; }
    bool IsAborted() const override { return aborted; }
    bool IsCancelled() const override { return false; }
    std::vector<std::string> messages;
    bool aborted = false;
};

// Gives each test a clean document: settings, layers and layer index are reset before and after
// it, because they are global and would carry over. A test adds shapes to drawing, changes
// settings if it needs to, then calls RoundTrip and compares the imported list with what it drew.
class WorkFileRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAllSettingsToDefaults();
        NoteDocumentLayersEmptied();
        InvalidateLayerIndex();
        InstallLayerCallbacks(drawing.list);
        g_ShapeList = &drawing.list;
    }
    void TearDown() override
    {
        // The shapes are deleted while g_ShapeList still points at their list; the pointer is
        // cleared next, since drawing dies with the fixture.
        drawing.list.DeleteAll();
        g_ShapeList = nullptr;
        ResetAllSettingsToDefaults();
        NoteDocumentLayersEmptied();
        InvalidateLayerIndex();
    }

    // The layer is looked up after the shape is in the list, and the result is used directly as an
    // index, so the colour must have a layer by then. The mode belongs to the layer: shapes of one
    // colour share it and the last call decides.
    void Add(const std::vector<qm::PointF>& outline, qm::COLORREF colour, int mode)
    {
        qm::Path path;
        path.AddLines(outline);
        path.CloseFigure();
        auto* shape = new CShape(path);
        shape->StoreLayerColor(colour);
        drawing.list.AddTail(shape);
        g_LayerTable[static_cast<std::size_t>(FindLayerByColor(colour))].WorkMode = mode;
    }

    // The drawing through a .las file and back.
    void RoundTrip(OwnedList& imported)
    {
        BinProgram program;
        QuietServices services;
        ASSERT_EQ(BuildWorkProgramOf(drawing.list, program, services), BuildStatus::Ok);
        const fs::path path = fs::temp_directory_path() / ("round_trip_" + std::to_string(::getpid()) + ".las");
        ASSERT_EQ(WriteWorkFile(path.string(), program), WorkFileStatus::Ok);
        // Kept in a variable so that the file is removed before a failed assertion can return. An
        // ASSERT here leaves only RoundTrip, so the callers check the number of shapes before
        // going on.
        const bool read = ImportWorkFile(path.string(), imported.list);
        fs::remove(path);
        ASSERT_TRUE(read);
    }

    OwnedList drawing;
};

bool NearPoint(qm::PointF a, qm::PointF b, float tolerance = kTolerance)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

TEST_F(WorkFileRoundTrip, CutOutlinesLandAtTheirDrawnPosition)
{
    // 12.3457 is 123457 program units, but a float holds it only approximately, so truncation may
    // give 123456; kTolerance allows for that loss.
    const std::vector<qm::PointF> square{{12.3457f, -30.25f}, {32.3457f, -30.25f}, {32.3457f, -20.125f},
                                         {12.3457f, -20.125f}};
    const std::vector<qm::PointF> triangle{{50.5f, -5.0f}, {70.0f, -5.0f}, {61.0f, -25.75f}};
    Add(square, 0x0000FF, WORK_MODE_CUT);
    Add(triangle, 0x00FF00, WORK_MODE_CUT);
    OwnedList imported;
    RoundTrip(imported);
    ASSERT_EQ(imported.list.GetCount(), 2u);
    for (CShape* shape : imported.list) {
        const auto points = PointsOf(*shape);
        // Shapes are told apart by point count, not by order: the square comes back with 5 points,
        // the triangle with 4.
        const auto& outline = points.size() == 5 ? square : triangle;
        ASSERT_EQ(points.size(), outline.size() + 1) << "each outline goes round and back to its start";
        EXPECT_TRUE(NearPoint(points.front(), points.back()));
        for (qm::PointF p : points) {
            // Any vertex will do, so the test does not depend on the corner a cut starts at or on
            // its direction.
            const bool onVertex =
                std::any_of(outline.begin(), outline.end(), [&](qm::PointF v) { return NearPoint(p, v); });
            EXPECT_TRUE(onVertex) << "(" << p.x << ", " << p.y << ")";
        }
    }
}

TEST_F(WorkFileRoundTrip, EngravedRunsLieWithinTheOutline)
{
    // Scan lines with gaps: a frame with a hole. The datum and each run's
    // end are truncated to program units on their own, so a run end may
    // lose two of them.
    const float tolerance = 2 * kTolerance;
    const qm::RectF box{20.0f, -40.0f, 15.0f, 6.0f};
    qm::Path path;
    path.AddRectangle(box);
    // The box spans x 20 to 35 and y -40 to -34, the hole x 25 to 30 and y -38 to -36.
    path.AddRectangle({25.0f, -38.0f, 5.0f, 2.0f});
    auto* shape = new CShape(path);
    shape->StoreLayerColor(0x0000FF);
    drawing.list.AddTail(shape);
    g_LayerTable[static_cast<std::size_t>(FindLayerByColor(0x0000FF))].WorkMode = WORK_MODE_ENGRAVE;
    OwnedList imported;
    RoundTrip(imported);
    ASSERT_GT(imported.list.GetCount(), 10u);
    int fullWidth = 0;
    int leftOfHole = 0;
    for (CShape* run : imported.list) {
        const auto points = PointsOf(*run);
        ASSERT_EQ(points.size(), 2u);
        EXPECT_FLOAT_EQ(points[0].y, points[1].y) << "runs are horizontal";
        const float left = std::min(points[0].x, points[1].x);
        const float right = std::max(points[0].x, points[1].x);
        const float y = points[0].y;
        EXPECT_GE(left, box.x - tolerance);
        EXPECT_LE(right, box.right() + tolerance);
        EXPECT_GE(y, box.y - tolerance);
        EXPECT_LE(y, box.bottom() + tolerance);
        const bool crossesHole = y > -37.9f && y < -36.1f; // clear of the hole's edges
        if (crossesHole) {
            // A run in the hole's rows must lie wholly on one side, within 20 to 25 or 30 to 35.
            EXPECT_TRUE(right <= 25.0f + tolerance || left >= 30.0f - tolerance) << "the gap is not drawn";
            if (std::fabs(left - box.x) <= tolerance && std::fabs(right - 25.0f) <= tolerance)
                ++leftOfHole;
        } else if (std::fabs(left - box.x) <= tolerance && std::fabs(right - box.right()) <= tolerance) {
            ++fullWidth;
        }
    }
    // The limits above would also accept runs that are too short, so at least one full row and one
    // full piece left of the hole must turn up.
    EXPECT_GT(fullWidth, 0);
    EXPECT_GT(leftOfHole, 0);
}

TEST_F(WorkFileRoundTrip, FeedBandsLandWhereTheyWereDrawn)
{
    // A table 50 mm deep: the lower square comes in a second band, after
    // a band move that feeds the material. Its position and the feed are
    // each truncated to program units, so it may lose two of them.
    g_SysConfig.IFWITHFEED = 1;
    // Set before the program is built, and undone by TearDown. The upper square, down to y -20,
    // fits into the first 50 mm; the lower, from -80 to -95.5, does not.
    g_SysConfig.WorkBench.RangeY = 50;
    const std::vector<qm::PointF> upper{{10, -20}, {20, -20}, {20, -10}, {10, -10}};
    const std::vector<qm::PointF> lower{{30, -95.5f}, {45, -95.5f}, {45, -80}, {30, -80}};
    Add(upper, 0x0000FF, WORK_MODE_CUT);
    Add(lower, 0x0000FF, WORK_MODE_CUT);
    OwnedList imported;
    RoundTrip(imported);
    ASSERT_EQ(imported.list.GetCount(), 2u);
    for (CShape* shape : imported.list) {
        const auto points = PointsOf(*shape);
        // The squares lie on either side of y -50, so the order of import does not matter. A lost
        // feed would move the lower square's points off their vertices.
        const auto& outline = points.front().y < -50 ? lower : upper;
        for (qm::PointF p : points) {
            const bool onVertex = std::any_of(outline.begin(), outline.end(),
                                              [&](qm::PointF v) { return NearPoint(p, v, 2 * kTolerance); });
            EXPECT_TRUE(onVertex) << "(" << p.x << ", " << p.y << ")";
        }
    }
}

} // namespace
