// Real files written by other programs, checked against facts that the files
// themselves or their sources give (header extents, command counts, bounding
// boxes), not against snapshots of this reader's output.
#include "fennick/fennick.h"

#include "file_bytes.h"
#include "file_importer.h"
#include "ai_reader.h"
#include "ring_checks.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fennick {
namespace {

namespace fs = std::filesystem;

// Both roots come from macros set by the build. The samples folder may be absent, and tests that
// need it skip then; the data folder is used without such a check.
const fs::path kSamples = QM_SAMPLES_DIR;
const fs::path kData = fs::path(QM_SOURCE_DIR) / "fennick/tests/data";

// A failed read is recorded but does not stop the test, because fatal assertions of GoogleTest
// only work in functions that return void.
std::vector<std::uint8_t> Bytes(const fs::path& file)
{
    std::vector<std::uint8_t> data;
    EXPECT_TRUE(ReadWholeFile(file.c_str(), data)) << file;
    return data;
}

// A test of the shared sample drawings shows as skipped, not passed, without them.
#define SKIP_WITHOUT_SAMPLES()                                                                                        \
    if (!fs::is_directory(kSamples))                                                                                   \
    GTEST_SKIP() << "no samples folder " << kSamples

// Every drawing of a sample folder (its README excepted).
std::vector<fs::path> SampleFiles(const char* folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kSamples / folder))
        if (entry.is_regular_file() && entry.path().filename() != "README.md")
            files.push_back(entry.path());
    // A directory iterator gives no fixed order, so sorting keeps the order of the checks and of
    // their messages the same on each run.
    std::sort(files.begin(), files.end());
    return files;
}

// Imports bytes as the given format; the result is released at scope end.
struct Imported {
    // The file bytes are a temporary that ends with this initialiser, so the result is used after
    // its input is gone. Copying is deleted below because two copies would release the same result
    // twice.
    Imported(ImportFormat format, const fs::path& file) : result(CFileImporter::LoadBytes(format, Bytes(file))) {}
    ~Imported() { ReleaseImportResult(result); }
    Imported(const Imported&) = delete;
    Imported& operator=(const Imported&) = delete;
    // With no colours this is a null pointer plus zero, which is a valid empty range and gives an
    // empty vector.
    std::vector<std::uint32_t> colours() const { return {result.colours, result.colours + result.colourCount}; }
    ImportResult result;
};

struct Box {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

Box Bounds(const ImportResult& r)
{
    Box b;
    GetPathLayersBounds(r.layers, &b.minX, &b.minY, &b.maxX, &b.maxY);
    return b;
}

TEST(PltSamples, EveryFileImportsWellFormed)
{
    SKIP_WITHOUT_SAMPLES();
    for (const fs::path& file : SampleFiles("plt")) {
        Imported imported(ImportFormat::Plt, file);
        EXPECT_EQ(test::CheckResult(imported.result), "") << file;
        EXPECT_LE(imported.result.colourCount, 8) << file;
    }
}

TEST(PltSamples, SevenPensDrawSevenConcentricBoxes)
{
    SKIP_WITHOUT_SAMPLES();
    Imported imported(ImportFormat::Plt, kSamples / "plt/colors.hp");
    EXPECT_EQ(imported.colours(),
              (std::vector<std::uint32_t>{0, 0xFF0000, 0x0000FF, 0x00FF00, 0xFF00FF, 0x00FFFF, 0xFFFF00}));
    const auto objects = test::Flatten(imported.result.layers);
    ASSERT_EQ(objects.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        // Box i reaches from -half to half: 100 for the first pen and 700 for the seventh. The
        // last segment must end in the corner where both coordinates are -half, which also fixes
        // the order in which the sides are drawn.
        const double half = 100.0 * (i + 1);
        EXPECT_EQ(objects[i].group, i + 1);
        EXPECT_EQ(objects[i].segments.size(), 4u);
        EXPECT_EQ(objects[i].minX, -half);
        EXPECT_EQ(objects[i].maxY, half);
        EXPECT_EQ(objects[i].segments.back().ex, -half);
        EXPECT_EQ(objects[i].segments.back().ey, -half);
    }
}

TEST(PltSamples, EveryPenDownOfACuttingPlotterFileIsASegment)
{
    SKIP_WITHOUT_SAMPLES();
    // Counts of PD commands, one pair each, read from the files.
    struct Case {
        const char* file;
        std::size_t penDowns;
    };
    for (const Case c : {Case{"plt/test.plt", 68}, Case{"plt/1152.plt", 4608}}) {
        Imported imported(ImportFormat::Plt, kSamples / c.file);
        EXPECT_EQ(test::CountGroups(imported.result.layers), 1) << c.file;
        EXPECT_EQ(imported.colours(), std::vector<std::uint32_t>{0}) << c.file;
        // Counts segments, not objects, so the figure does not depend on how pen-up moves split
        // the drawing into polylines.
        EXPECT_EQ(test::CountSegments(test::Flatten(imported.result.layers)), c.penDowns) << c.file;
    }
}

TEST(PltSamples, CadPlotterOutputBehindDeviceControlIsPenOne)
{
    SKIP_WITHOUT_SAMPLES();
    Imported imported(ImportFormat::Plt, kSamples / "plt/acad.hp");
    EXPECT_EQ(test::CountGroups(imported.result.layers), 1);
    EXPECT_EQ(imported.colours(), std::vector<std::uint32_t>{0});
    // A lower bound only; it catches an import that stops early without fixing the exact count.
    EXPECT_GT(test::CountSegments(test::Flatten(imported.result.layers)), 1000u);
}

TEST(PltSamples, TwoWritersOfOneFigureGiveItsCoordinatesAndPenColours)
{
    // One set of expected points serves both files, so two writers that phrase the figure
    // differently must lead to the same segments. The order counts too: the rectangle is group 1
    // with the first colour, the triangle group 2 with the second.
    const std::vector<test::Segment> rectangle = {
        {1000, 1000, 5000, 1000}, {5000, 1000, 5000, 3000}, {5000, 3000, 1000, 3000}, {1000, 3000, 1000, 1000}};
    const std::vector<test::Segment> triangle = {
        {6000, 1000, 9000, 1000}, {9000, 1000, 7500, 4000}, {7500, 4000, 6000, 1000}};
    for (const char* name : {"figure_plotutils.plt", "figure_by_hand.plt"}) {
        test::TempDir dir;
        // The link gives the sample a plain .plt name in a fresh folder. The result is read only
        // until impReleaseFile at the end of the round.
        const ImportResult* r = impLoadFile(dir.Link("figure.plt", kData / name).c_str(), 1016.0);
        ASSERT_EQ(test::CheckResult(*r), "") << name;
        EXPECT_EQ(std::vector<std::uint32_t>(r->colours, r->colours + r->colourCount),
                  (std::vector<std::uint32_t>{0xFF0000, 0x0000FF}))
            << name;
        const auto objects = test::Flatten(r->layers);
        ASSERT_EQ(objects.size(), 2u) << name;
        EXPECT_EQ(objects[0].group, 1);
        EXPECT_EQ(objects[0].segments, rectangle) << name;
        EXPECT_EQ(objects[1].group, 2);
        EXPECT_EQ(objects[1].segments, triangle) << name;
        impReleaseFile();
    }
}

// The header's +X, -X, +Y and -Y fields, in 0.1 mm.
struct DstHeader {
    int plusX = 0, minusX = 0, plusY = 0, minusY = 0;
};

DstHeader ReadDstHeader(const std::vector<std::uint8_t>& data)
{
    // The header is the first 512 bytes, so the data must be at least that long; the stitch
    // records start right behind it.
    const std::string header(data.begin(), data.begin() + 512);
    auto field = [&](const char* key) {
        const std::size_t at = header.find(key);
        EXPECT_NE(at, std::string::npos) << key;
        // Each key is three characters long, so the number starts at offset 3. atoi skips leading
        // blanks and stops at the first character that is not a digit.
        return std::atoi(header.c_str() + at + 3);
    };
    return {field("+X:"), field("-X:"), field("+Y:"), field("-Y:")};
}

// Runs of at least two needle positions between jumps, counted from the raw
// records: a jump has bit 7 of the third byte set and bit 6 clear.
std::size_t CountStitchRuns(const std::vector<std::uint8_t>& data)
{
    std::size_t runs = 0;
    std::size_t length = 0;
    // Steps through records of three bytes and leaves out an incomplete one at the end. For
    // needle, needle, jump, needle, jump the lengths are 2 and 1, which counts as one run.
    for (std::size_t i = 512; i + 3 <= data.size(); i += 3) {
        const std::uint8_t b3 = data[i + 2];
        // The end record has bits 7 and 6 both set in its third byte, so the jump test below would
        // take it for a needle position. Stopping here keeps it out of the last run.
        if (data[i] == 0 && data[i + 1] == 0 && b3 == 0xF3)
            break;
        // A third byte of 0x83 is a jump, while 0xC3 has bit 6 set as well and counts as a
        // position.
        if ((b3 & 0x80) && !(b3 & 0x40)) {
            // The comparison adds 1 or 0. A run with a single position has nothing to connect and
            // is not counted.
            runs += length >= 2;
            length = 0;
        } else {
            ++length;
        }
    }
    // The last run has no jump behind it to close it, so it is added here.
    return runs + (length >= 2);
}

TEST(DstSamples, SizeMatchesTheHeaderAndRunsMatchTheJumps)
{
    SKIP_WITHOUT_SAMPLES();
    for (const fs::path& file : SampleFiles("dst")) {
        const std::vector<std::uint8_t> data = Bytes(file);
        const DstHeader header = ReadDstHeader(data);
        Imported imported(ImportFormat::Dst, file);
        ASSERT_EQ(test::CheckResult(imported.result), "") << file;
        EXPECT_EQ(test::CountGroups(imported.result.layers), 1) << file;
        EXPECT_EQ(imported.colours(), std::vector<std::uint32_t>{0}) << file;
        const Box box = Bounds(imported.result);
        // The writer of shamrockin.dst put extents one unit short of its stitches in the header.
        const double slack = (file.filename() == "shamrockin.dst" ? 0.1 : 0.0) + 1e-9;
        // The header gives the reach to each side of the start in 0.1 mm, so a width is the sum of
        // two fields. With +X at 250 and -X at 50 the drawing must be 30 mm wide. The 1e-9 in the
        // slack only covers rounding.
        EXPECT_NEAR(box.maxX - box.minX, (header.plusX + header.minusX) * 0.1, slack) << file;
        EXPECT_NEAR(box.maxY - box.minY, (header.plusY + header.minusY) * 0.1, slack) << file;
        // The drawing must lie to the right of x = 0 and below y = 0. Together with the size
        // checks this fixes where it is placed, not only how large it is.
        EXPECT_GE(box.minX, -1e-9) << file;
        EXPECT_LE(box.maxY, 1e-9) << file;
        // Every run must become one object. The expected count comes from the raw bytes, so it
        // does not rest on the importer's own reading.
        EXPECT_EQ(test::Flatten(imported.result.layers).size(), CountStitchRuns(data)) << file;
    }
}

// The %%BoundingBox of an Illustrator file, in points.
Box ReadBoundingBox(const std::vector<std::uint8_t>& data)
{
    const std::string text(data.begin(), data.end());
    const std::size_t at = text.find("%%BoundingBox:");
    EXPECT_NE(at, std::string::npos);
    Box box;
    // The key is 14 characters long, and the 80 behind it leave room for four numbers. If the
    // first one does not parse, the box stays all zero.
    std::istringstream(text.substr(at + 14, 80)) >> box.minX >> box.minY >> box.maxX >> box.maxY;
    return box;
}

TEST(AiSamples, IllustratorFilesImportInsideTheirBoundingBox)
{
    SKIP_WITHOUT_SAMPLES();
    for (const char* name : {"ai/logo.eps", "ai/dccpaper-by.eps", "ai/fithesis-base.eps", "ai/probe.ai"}) {
        const Box points = ReadBoundingBox(Bytes(kSamples / name));
        Imported imported(ImportFormat::Ai, kSamples / name);
        ASSERT_EQ(test::CheckResult(imported.result), "") << name;
        // An import without groups also passes CheckResult, so it has to be ruled out separately.
        ASSERT_NE(imported.result.layers, nullptr) << name;
        // A group number may be one past the colour table: with three colours, groups 1 to 4 pass.
        // CheckResult has already set the lower limit of 1.
        for (const auto& object : test::Flatten(imported.result.layers))
            EXPECT_LE(object.group, imported.result.colourCount + 1) << name;
        // Control points of curves may stand a little outside the drawn box.
        const double margin = 0.1 * std::max(points.maxX - points.minX, points.maxY - points.minY);
        const Box box = Bounds(imported.result);
        // The margin is a tenth of the longer side and is added in points before the change to
        // millimetres. A box of 200 by 100 points may be exceeded by 20 points on each side.
        EXPECT_GE(box.minX, (points.minX - margin) * kAiPointToMm) << name;
        EXPECT_GE(box.minY, (points.minY - margin) * kAiPointToMm) << name;
        EXPECT_LE(box.maxX, (points.maxX + margin) * kAiPointToMm) << name;
        EXPECT_LE(box.maxY, (points.maxY + margin) * kAiPointToMm) << name;
    }
}

TEST(AiSamples, ThroughTheExportsByExtension)
{
    SKIP_WITHOUT_SAMPLES();
    test::TempDir dir;
    // A rectangle of four sides filled and stroked in the second colour.
    const ImportResult* r = impLoadFile((kSamples / "ai/probe.ai").c_str(), 1016.0);
    ASSERT_EQ(test::CheckResult(*r), "");
    EXPECT_EQ(std::vector<std::uint32_t>(r->colours, r->colours + r->colourCount),
              (std::vector<std::uint32_t>{0x000000, 0x0000FF}));
    const auto objects = test::Flatten(r->layers);
    // Fill and stroke of the same path must give one object, not two on top of each other.
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].group, 2);
    ASSERT_EQ(objects[0].segments.size(), 4u);
    EXPECT_DOUBLE_EQ(objects[0].segments[0].sx, 48.0456 * kAiPointToMm);
    EXPECT_DOUBLE_EQ(objects[0].segments[0].ey, 528.924 * kAiPointToMm);

    // An Illustrator EPS save under an .ai name imports.
    EXPECT_NE(impLoadFile(dir.Link("logo.ai", kSamples / "ai/logo.eps").c_str(), 1016.0)->layers, nullptr);
    // The PDF-based form and the Illustrator 88 form give the empty result.
    for (const fs::path& refused : {kSamples / "ai/fixture.ai", fs::path(dir.Link("earth.ai", kSamples / "ai/fixture2.eps"))}) {
        // A refused file still gives a result that can be read, with no groups and no colours. The
        // loads in this test follow one another without a release between them, and the objects
        // checked above are copies made before the next load.
        r = impLoadFile(refused.c_str(), 1016.0);
        EXPECT_EQ(r->layers, nullptr) << refused;
        EXPECT_EQ(r->colourCount, 0) << refused;
    }
    impReleaseFile();
}

TEST(AiSamples, IndependentWriterGivesOneGroupPerColourAtItsOwnNumbers)
{
    // The points of every "x y m" and "x y L" line of the file, in file order.
    const std::vector<std::uint8_t> data = Bytes(kData / "figure_plotutils.ai");
    std::istringstream lines(std::string(data.begin(), data.end()));
    std::vector<std::pair<double, double>> filePoints;
    for (std::string line; std::getline(lines, line);) {
        double x, y;
        char op[3] = {};
        // All three fields must be read. The operator is cut at two characters, which with the
        // final zero fill the array; a longer word therefore never looks like a lone m or L.
        if (std::sscanf(line.c_str(), "%lf %lf %2s", &x, &y, op) == 3 && (std::string(op) == "m" || std::string(op) == "L"))
            filePoints.emplace_back(x, y);
    }
    // Without this fixed count, a scan that found no points could be matched by an import that
    // gave none.
    ASSERT_EQ(filePoints.size(), 9u);

    test::TempDir dir;
    const ImportResult* r = impLoadFile(dir.Link("figure.ai", kData / "figure_plotutils.ai").c_str(), 1016.0);
    ASSERT_EQ(test::CheckResult(*r), "");
    EXPECT_EQ(std::vector<std::uint32_t>(r->colours, r->colours + r->colourCount),
              (std::vector<std::uint32_t>{0x0000FF, 0x00FF00}));
    EXPECT_EQ(test::CountGroups(r->layers), 2);
    std::vector<std::pair<double, double>> imported;
    for (const auto& object : test::Flatten(r->layers)) {
        // A polyline of n segments has n + 1 points, so the start of the first segment is taken
        // once and then the end of each.
        imported.emplace_back(object.segments.front().sx, object.segments.front().sy);
        for (const auto& s : object.segments)
            imported.emplace_back(s.ex, s.ey);
    }
    ASSERT_EQ(imported.size(), filePoints.size());
    for (std::size_t i = 0; i < imported.size(); ++i) {
        // Compared without tolerance: the importer must arrive at the same double as the file's
        // number times the factor. Going by index also demands that the groups come out in the
        // order of the file's lines.
        EXPECT_EQ(imported[i].first, filePoints[i].first * kAiPointToMm) << i;
        EXPECT_EQ(imported[i].second, filePoints[i].second * kAiPointToMm) << i;
    }
    impReleaseFile();
}


// ---- DXF

struct KindCounts {
    // The sample table names only some of these fields and must do so in this order, as designated
    // initialisers require. Fields left out are zero, so a case with only circles also demands
    // that there are no lines, points or arcs.
    int lines = 0, points = 0, arcs = 0, circles = 0;
    bool operator==(const KindCounts&) const = default;
};

// Objects by kind: single-segment polylines are lines, flagged ones points.
KindCounts CountKinds(const ImportResult& r)
{
    KindCounts counts;
    const PathLayer* group = r.layers;
    if (group == nullptr)
        return counts;
    do {
        const PathObject* o = group->objects;
        do {
            // The order of the tests matters. Arcs and ellipses are told by kind first, and a
            // flagged object is a point even if it has only one segment. A lone segment links to
            // itself, which marks a line; an unflagged polyline of several segments enters no
            // count.
            if (o->kind == PATH_ARC)
                ++counts.arcs;
            else if (o->kind == PATH_ELLIPSE)
                ++counts.circles;
            else if (o->closed == 1)
                ++counts.points;
            else if (o->segments->next == o->segments)
                ++counts.lines;
            o = o->next;
        } while (o != group->objects);
        group = group->next;
    } while (group != r.layers);
    return counts;
}

TEST(DxfSamples, EveryFileImportsWellFormed)
{
    SKIP_WITHOUT_SAMPLES();
    for (const fs::path& file : SampleFiles("dxf")) {
        Imported imported(ImportFormat::Dxf, file);
        EXPECT_EQ(test::CheckResult(imported.result), "") << file;
        EXPECT_LE(imported.result.colourCount, 255) << file;
        const std::string name = file.filename().string();
        // Binary files, an empty ENTITIES section, and two splines (not read yet).
        const bool empty = name.starts_with("bin_dxf") || file.extension() == ".dxfb" ||
                           name == "Minimal_DXF_AC1009.dxf" || name == "no_layouts.dxf";
        // Works in both directions: a file listed as empty must give no groups, and every other
        // file must give some.
        EXPECT_EQ(imported.result.layers == nullptr, empty) << file;
        if (imported.result.layers == nullptr)
            continue;
        const Box box = Bounds(imported.result);
        // The import must move each drawing so that its box starts exactly at the origin, whatever
        // coordinates the file uses.
        EXPECT_EQ(box.minX, 0.0) << file;
        EXPECT_EQ(box.minY, 0.0) << file;
    }
}

TEST(DxfSamples, EntityCountsOfTheSampleReadme)
{
    SKIP_WITHOUT_SAMPLES();
    struct Case {
        const char* file;
        KindCounts counts;
    } cases[] = {
        {"issue1106.dxf", {.lines = 5, .arcs = 2, .circles = 3}},
        {"Leica_Disto_S910.dxf", {.lines = 10, .points = 11}},
        {"recover01.dxf", {.lines = 1441}},
        {"R12_with_trash_beyond_EOF.dxf", {.circles = 1}},
        {"text_alignments.dxf", {.lines = 10, .circles = 32}},
    };
    for (const Case& c : cases) {
        Imported imported(ImportFormat::Dxf, kSamples / "dxf" / c.file);
        const KindCounts counts = CountKinds(imported.result);
        EXPECT_EQ(counts.lines, c.counts.lines) << c.file;
        EXPECT_EQ(counts.points, c.counts.points) << c.file;
        EXPECT_EQ(counts.arcs, c.counts.arcs) << c.file;
        EXPECT_EQ(counts.circles, c.counts.circles) << c.file;
    }
}

TEST(DxfSamples, TheVersionLadderGivesOneDrawing)
{
    SKIP_WITHOUT_SAMPLES();
    // The same drawing saved from R13 to 2018: LWPOLYLINE or POLYLINE, CR LF
    // or LF, code pages or UTF-8, the rings agree.
    const std::vector<std::string> reference = [] {
        // Each object is reduced to its group, kind and number of segments, so the versions are
        // compared by structure and order but not by coordinates. The import is released when the
        // lambda returns; only the strings remain.
        Imported first(ImportFormat::Dxf, kSamples / "dxf/example_2000.dxf");
        std::vector<std::string> lines;
        for (const auto& o : test::Flatten(first.result.layers))
            lines.push_back(std::to_string(o.group) + " " + std::to_string(o.kind) + " " +
                            std::to_string(o.segments.size()));
        return lines;
    }();
    // Keeps the comparison from passing on two empty lists.
    ASSERT_GT(reference.size(), 3000u);
    for (const char* name : {"example_r13.dxf", "example_r14.dxf", "example_2004.dxf", "example_2007.dxf",
                             "example_2010.dxf", "example_2013.dxf", "example_2018.dxf"}) {
        Imported imported(ImportFormat::Dxf, kSamples / "dxf" / name);
        std::vector<std::string> lines;
        for (const auto& o : test::Flatten(imported.result.layers))
            lines.push_back(std::to_string(o.group) + " " + std::to_string(o.kind) + " " +
                            std::to_string(o.segments.size()));
        EXPECT_EQ(lines, reference) << name;
    }
}

TEST(DxfSamples, ThroughTheExportsByExtension)
{
    SKIP_WITHOUT_SAMPLES();
    const ImportResult* r = impLoadFile((kSamples / "dxf/POLI-ALL210_12.DXF").c_str(), 1016.0);
    EXPECT_EQ(test::CheckResult(*r), "");
    EXPECT_NE(r->layers, nullptr);
    // The release reports 1 both here, after a drawing was loaded, and below, after a refused
    // file.
    EXPECT_EQ(impReleaseFile(), 1);
    r = impLoadFile((kSamples / "dxf/bin_dxf_r12.dxf").c_str(), 1016.0);
    EXPECT_EQ(r->layers, nullptr);
    EXPECT_EQ(r->colourCount, 0);
    EXPECT_EQ(impReleaseFile(), 1);
}

} // namespace
} // namespace fennick
