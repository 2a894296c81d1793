// Job-list files: placement, kinds, bounds and the final centring.
#include "bmp_fixture.h"
#include "drawing_fixture.h"
#include "worker_fixture.h"

#include "shape/shape_list.h"
#include "workthread/job_list_file.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace worker_test;
namespace fs = std::filesystem;


// Files go into one folder per process, and list lines name them by full path. asked collects the
// paths that reached the reader, which lets a test tell a record refused beforehand from one that
// was handed on.
class JobListTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        folder = fs::temp_directory_path() / ("qm_joblist_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        Write("a.bmp", TinyBmp());
        Write("b.plt", "IN;PU0,0;PD400,0,400,200;");
        for (const char* name : {"x.DXF", "c.dxf"})
            Write(name, "0\nEOF\n");
    }
    void TearDown() override
    {
        fs::remove_all(folder);
        DrawingTest::TearDown();
    }

    std::string Write(const std::string& name, const std::string& text)
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is handed out.
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).string();
    }
    std::string P(const std::string& name) const { return (folder / name).string(); }

    // The real reader, with DXF lines faked (four lines of a square out of
    // order) and every path asked for recorded.
    JobListReader Reader()
    {
        return [this](const fs::path& path, CShapeList& list) {
            asked.push_back(path.string());
            if (LowerExtension(path) != "dxf")
                return ReadImportFile(path, list);
            for (const Points& p : {Points{{10, 10}, {0, 10}}, Points{{0, 0}, {10, 0}}, Points{{0, 10}, {0, 0}},
                                    Points{{10, 0}, {10, 10}}})
                list.AddTail(Polyline(p, 0x0000FF, false).release());
            ImportFileResult r;
            r.kind = ImportKind::Drawing;
            r.extension = "dxf";
            r.read = true;
            return r;
        };
    }

    JobListLoad Load(const std::string& text)
    {
        return ReadJobListFile(Write("list.kpx", text), starter, Reader());
    }

    fs::path folder;
    std::vector<std::string> asked;
    CWorkThread worker{DefaultJobTable()};
    PollingDialog dialog;
    WorkerJobStarter starter{worker, dialog};
};

TEST_F(JobListTest, ImageFillsItsPlacementThenTheDrawingIsCentred)
{
    CShapeList list;
    const JobListPlacement place{40, 20, 100, 50};
    ASSERT_EQ(ReadJobListRecord(place, P("a.bmp"), list, starter), RecordOutcome::Added);
    ASSERT_EQ(list.GetCount(), 1u);
    const qm::RectF b = list.GetBoundsF();
    EXPECT_NEAR(b.x, 100.0f, 1e-3f);
    EXPECT_NEAR(b.width, 40.0f, 1e-3f);
    // Drawing y is machine y with its sign turned, so the image's upper edge at 50 + 20 = 70 gives
    // -70 here.
    EXPECT_NEAR(b.y, -70.0f, 1e-3f); // machine y 50 to 70
    EXPECT_NEAR(b.height, 20.0f, 1e-3f);
    list.DeleteAll();

    const JobListLoad load = Load("40 20 100 50\n" + P("a.bmp") + "\n");
    EXPECT_EQ(load.result, 1);
    ASSERT_EQ(g_ShapeList->GetCount(), 1u);
    const qm::RectF c = g_ShapeList->GetBoundsF();
    // Centring moves the image without resizing it: 40 by 20 about (450, -300) spans x 430 to 470
    // and y -310 to -290.
    EXPECT_NEAR(c.x + c.width / 2, 450.0f, 1e-3f);
    EXPECT_NEAR(c.y + c.height / 2, -300.0f, 1e-3f);
    EXPECT_NEAR(c.width, 40.0f, 1e-3f);
    EXPECT_EQ(g_Selection->GetChildren().GetCount(), 1u);
}

TEST_F(JobListTest, FourDxfLinesOutOfOrderBecomeOneClosedShape)
{
    const JobListLoad load = Load("1 1 0 0\n" + P("x.DXF") + "\n");
    EXPECT_EQ(load.result, 1);
    ASSERT_EQ(g_ShapeList->GetCount(), 1u);
    EXPECT_NE(g_ShapeList->GetHead()->IsClosed(), 0);
    // For a drawing the first two numbers act as factors, not as a size in the way they do for an
    // image: with 1 and 1 the square keeps its width of 10.
    EXPECT_NEAR(g_ShapeList->GetBoundsF().width, 10.0f, 1e-4f);
}

TEST_F(JobListTest, PltIsScaledFromPlotterUnitsAboutItsCorner)
{
    CShapeList list;
    ASSERT_EQ(ReadJobListRecord({1, 1, 500, 500}, P("b.plt"), list, starter, Reader()), RecordOutcome::Added);
    const qm::RectF b = list.GetBoundsF();
    // The file spans 400 by 200 plotter units at 40 to the millimetre, hence 10 by 5.
    EXPECT_NEAR(b.width, 10.0f, 1e-3f);
    EXPECT_NEAR(b.height, 5.0f, 1e-3f);
    list.DeleteAll();
}

TEST_F(JobListTest, DstIsSmoothedAndClosedAndAiIsRead)
{
    CShapeList dst;
    const std::string star = std::string(QM_SAMPLES_DIR) + "/dst/Star.DST";
    const std::string ai = std::string(QM_SAMPLES_DIR) + "/ai/probe.ai";
    if (!fs::exists(star) || !fs::exists(ai))
        GTEST_SKIP() << "samples not found in " << QM_SAMPLES_DIR;
    ASSERT_EQ(ReadJobListRecord({1, 1, 0, 0}, star, dst, starter), RecordOutcome::Added);
    for (const CShape* s : dst)
        EXPECT_NE(s->IsClosed(), 0);
    dst.DeleteAll();
    CShapeList drawing;
    EXPECT_NE(ReadJobListRecord({1, 1, 0, 0}, ai, drawing, starter), RecordOutcome::Skipped);
    drawing.DeleteAll();
}

TEST_F(JobListTest, EndsAndFailures)
{
    // Empty: read to its end, nothing added.
    EXPECT_EQ(Load("").result, 1);
    EXPECT_TRUE(g_ShapeList->IsEmpty());

    // A placement line and then the end: 0, the first record stays, not centred.
    const JobListLoad cut = Load("40 20 100 50\n" + P("a.bmp") + "\n40 20 0 0\n");
    EXPECT_EQ(cut.result, 0);
    ASSERT_EQ(g_ShapeList->GetCount(), 1u);
    // Centring and selecting wait for a list that reads to its end; here x stays at the 100 of the
    // placement.
    EXPECT_NEAR(g_ShapeList->GetBoundsF().x, 100.0f, 1e-3f);
    EXPECT_TRUE(g_Selection->GetChildren().IsEmpty());

    // A line over 4096 bytes ends the list with 0; a 1500-byte path is read whole.
    EXPECT_EQ(Load("1 1 0 0\n/" + std::string(5000, 'a') + "\n").result, 0);
    asked.clear();
    std::string longName;
    // A single name is limited to 255 bytes on common file systems, so the length is built from
    // nested folders. Each pass adds 201 characters, and the loop stops before the path could go
    // past 1500.
    while (P(longName).size() + 201 < 1500) {
        longName += std::string(200, 'q') + "/";
        fs::create_directories(P(longName));
    }
    // The file name fills what is left: with 1300 characters so far, 196 letters and the 4 of .bmp
    // make 1500.
    longName += std::string(1500 - P(longName).size() - 4, 'q') + ".bmp";
    Write(longName, TinyBmp());
    ASSERT_EQ(P(longName).size(), 1500u);
    EXPECT_EQ(Load("1 1 0 0\n" + P(longName) + "\n").result, 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].size(), 1500u);

    // A list that is not a regular file is not opened.
    EXPECT_EQ(ReadJobListFile(folder, starter, Reader()).result, 0);
}

TEST_F(JobListTest, BadRecordsAreNamedByLineAndNotOpened)
{
    // Opening a pipe for reading blocks while it has no writer, so a reader that tried it would
    // hang the test.
    const std::string fifo = P("pipe.bmp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const JobListLoad load = Load("nan 20 100 50\r\n" + P("a.bmp") + "\r\n0 20 100 50\n" + P("a.bmp") + "\n" +
                                  "40 20 100 50\n" + fifo + "\n40 20 100 50\n" + P("missing.bmp") + "\n" +
                                  "40 20 100 50\n" + Write("empty.bmp", "") + "\n40 20 100 50\n" + P("a.bmp") +
                                  "\n");
    EXPECT_EQ(load.result, 1);
    EXPECT_EQ(load.skipped, (std::vector<int>{2, 4, 6, 8}));
    EXPECT_EQ(load.empty, (std::vector<int>{10}));
    EXPECT_EQ(g_ShapeList->GetCount(), 1u);
    for (const std::string& path : asked)
        EXPECT_NE(path, fifo);
    EXPECT_NE(SkippedRecordsText(load).find("2, 4, 6, 8, 10"), std::string::npos);
}

TEST(JobListScan, PrefixRuleAndMissingNumbersKeepTheirValues)
{
    struct Row {
        const char* line;
        int count;
        JobListPlacement expected;
    };
    // Scanning stops at the first text that is no number and leaves the later fields as they were.
    // 7 x 9 9 sets the width and keeps 2, 3, 4, and the comma in 5,5 6 ends the scan after the
    // first 5.
    const Row rows[] = {
        {"40 20 100 50", 4, {40, 20, 100, 50}},
        {"  40.5\t20 -1e1 +2", 4, {40.5f, 20, -10, 2}},
        {"7 8", 2, {7, 8, 3, 4}},
        {"7 x 9 9", 1, {7, 2, 3, 4}},
        {"abc", 0, {1, 2, 3, 4}},
        {"5,5 6", 1, {5, 2, 3, 4}},
        {"--1", 0, {1, 2, 3, 4}},
    };
    for (const Row& row : rows) {
        JobListPlacement p{1, 2, 3, 4};
        EXPECT_EQ(ScanPlacement(row.line, p), row.count) << row.line;
        EXPECT_EQ(p.width, row.expected.width) << row.line;
        EXPECT_EQ(p.height, row.expected.height) << row.line;
        EXPECT_EQ(p.left, row.expected.left) << row.line;
        EXPECT_EQ(p.bottom, row.expected.bottom) << row.line;
    }
    JobListPlacement nan{1, 1, 1, 1};
    // NaN counts as a number to the scan, so it replaces the width of 1 and the refusal has to
    // come from PlacementUsable.
    ScanPlacement("nan 20 100 50", nan);
    EXPECT_FALSE(PlacementUsable(nan));
    EXPECT_FALSE(PlacementUsable({0, 20, 100, 50}));
    // The upper limit is inclusive: 90001 is refused and 90000 passes.
    EXPECT_FALSE(PlacementUsable({90001, 20, 100, 50}));
    EXPECT_TRUE(PlacementUsable({90000, 20, 100, 50}));
}

} // namespace
