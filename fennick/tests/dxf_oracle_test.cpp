// The DXF import as the main program sees it, against an independent reader
// (python3-ezdxf, run by dxf_oracle.py): the rings go through the shape
// conversion, the move to the origin is added back, and every point of the
// shapes lies near ezdxf's pieces of the same colour, and the other way round.
#include "convert/import_vectors.h"
#include "dxf_colours.h"
#include "file_bytes.h"
#include "file_importer.h"
#include "shape/shape.h"
#include "shape/shape_list.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

namespace fennick {
namespace {

namespace fs = std::filesystem;

// Both readings flatten to 0.0005; what either may stray beyond that.
constexpr double kTolerance = 0.002;
// The shapes draw a quarter circle as one cubic, off the circle by up to this share of the radius.
constexpr double kCubicArcError = 2.8e-4;

struct Point {
    double x = 0.0, y = 0.0;
};

struct Piece {
    std::uint32_t colour = 0;
    double slack = 0.0; // allowed beyond kTolerance, for this piece's own rounding
    std::vector<Point> points;
};

std::uint32_t ShapeColourOf(int aci)
{
    const std::uint32_t rgb = AciToRgb(aci);
    return rgb == 0xFFFFFF ? 0 : rgb; // the shapes take white as black
}

std::vector<Piece> OraclePieces(const fs::path& file)
{
    std::vector<Piece> pieces;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int aci = 0;
        double radius = 0.0;
        fields >> aci >> radius;
        Piece piece{ShapeColourOf(aci), kCubicArcError * radius, {}};
        Point p;
        while (fields >> p.x >> p.y)
            piece.points.push_back(p);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// The import's shapes, flattened, in drawing coordinates (the move to the
// origin and the y flip undone).
std::vector<Piece> ImportedPieces(const fs::path& file)
{
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(file.c_str(), bytes)) << file;
    CFileImporter::Offset offset;
    ImportResult result = CFileImporter::LoadDxf(bytes, &offset);
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    GetPathLayersBounds(result.layers, &minX, &minY, &maxX, &maxY);
    CShapeList shapes;
    EXPECT_EQ(AddImportedVectorShapes(result, shapes), ImportStatus::Ok);
    ReleaseImportResult(result);
    // Float coordinates of the shapes: a few units of the last place of the largest one.
    const double rounding = std::max({maxX, maxY, 1.0}) * std::ldexp(1.0, -21);
    std::vector<Piece> pieces;
    for (CShape* shape : shapes) {
        qm::Path path = shape->GetPath();
        path.Flatten(0.0005f);
        const auto points = path.Points();
        for (const qm::FigureSpan& figure : path.Figures()) {
            Piece piece{shape->GetColor(), rounding, {}};
            for (std::size_t i = 0; i < figure.count; ++i) {
                const qm::PointF p = points[figure.first + i];
                piece.points.push_back({p.x + offset.x, -p.y + offset.y});
            }
            if (figure.closed && !piece.points.empty())
                piece.points.push_back(piece.points.front());
            pieces.push_back(std::move(piece));
        }
    }
    shapes.DeleteAll();
    return pieces;
}

double SegmentDistance(Point p, Point a, Point b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The segments of one colour in a grid of square cells about as large as
// the typical segment; segments across many cells are kept aside and tried
// for every point.
class SegmentGrid {
public:
    SegmentGrid(const std::vector<Piece>& pieces, std::uint32_t colour, double reach)
    {
        std::vector<double> lengths;
        for (const Piece& piece : pieces) {
            if (piece.colour != colour)
                continue;
            for (std::size_t i = 0; i + 1 < piece.points.size(); ++i) {
                const Point a = piece.points[i], b = piece.points[i + 1];
                segments_.push_back({a, b, piece.slack});
                lengths.push_back(std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y)));
            }
            if (piece.points.size() == 1)
                segments_.push_back({piece.points[0], piece.points[0], piece.slack});
        }
        if (!lengths.empty()) {
            std::nth_element(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2),
                             lengths.end());
            cell_ = std::max({lengths[lengths.size() / 2], 2.0 * reach, 1e-3});
        }
        for (std::size_t index = 0; index < segments_.size(); ++index) {
            const Segment& s = segments_[index];
            const long x0 = Cell(std::min(s.a.x, s.b.x) - reach), x1 = Cell(std::max(s.a.x, s.b.x) + reach);
            const long y0 = Cell(std::min(s.a.y, s.b.y) - reach), y1 = Cell(std::max(s.a.y, s.b.y) + reach);
            if ((x1 - x0 + 1) * (y1 - y0 + 1) > 64) {
                long_.push_back(index);
                continue;
            }
            for (long x = x0; x <= x1; ++x)
                for (long y = y0; y <= y1; ++y)
                    cells_[Key(x, y)].push_back(index);
        }
    }

    // Whether a segment lies within kTolerance plus both slacks of p.
    bool Near(Point p, double slack) const
    {
        auto near = [&](std::size_t index) {
            const Segment& s = segments_[index];
            return SegmentDistance(p, s.a, s.b) <= kTolerance + slack + s.slack;
        };
        if (const auto found = cells_.find(Key(Cell(p.x), Cell(p.y))); found != cells_.end())
            if (std::any_of(found->second.begin(), found->second.end(), near))
                return true;
        return std::any_of(long_.begin(), long_.end(), near);
    }

private:
    struct Segment {
        Point a, b;
        double slack;
    };
    long Cell(double v) const { return static_cast<long>(std::floor(v / cell_)); }
    static long long Key(long x, long y) { return static_cast<long long>(x) * 2000003LL + y; }

    double cell_ = 1.0;
    std::vector<Segment> segments_;
    std::vector<std::size_t> long_;
    std::unordered_map<long long, std::vector<std::size_t>> cells_;
};

double MaxSlack(const std::vector<Piece>& pieces)
{
    double slack = 0.0;
    for (const Piece& piece : pieces)
        slack = std::max(slack, piece.slack);
    return slack;
}

// Points of `from` (vertices and chord middles) that lie far from `to`,
// with a description of the first few.
std::string FarPoints(const std::vector<Piece>& from, const std::vector<Piece>& to, int& count)
{
    std::map<std::uint32_t, SegmentGrid> grids;
    const double reach = kTolerance + MaxSlack(from) + MaxSlack(to);
    std::string shown;
    count = 0;
    for (const Piece& piece : from) {
        auto grid = grids.find(piece.colour);
        if (grid == grids.end())
            grid = grids.emplace(piece.colour, SegmentGrid(to, piece.colour, reach)).first;
        for (std::size_t i = 0; i < piece.points.size(); ++i) {
            const Point p = piece.points[i];
            const Point q = i + 1 < piece.points.size() ? piece.points[i + 1] : p;
            for (Point probe : {p, Point{(p.x + q.x) / 2, (p.y + q.y) / 2}}) {
                if (grid->second.Near(probe, piece.slack))
                    continue;
                if (++count <= 3) {
                    char text[96];
                    std::snprintf(text, sizeof text, " (%.4f, %.4f) colour %06x", probe.x, probe.y, piece.colour);
                    shown += text;
                }
            }
        }
    }
    return shown;
}

// A folder of ezdxf's readings, written once per test program: the samples'
// or the edge drawings (with the drawings themselves).
class DxfOracle : public testing::Test {
protected:
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }

    static bool Write(const std::string& arguments)
    {
        if (folder_ == nullptr)
            folder_ = new test::TempDir();
        const std::string script = std::string(QM_SOURCE_DIR) + "/fennick/tests/dxf_oracle.py";
        const std::string command = std::string(QM_DXF_ORACLE_PYTHON) + " '" + script + "' " + arguments + " '" +
                                    folder_->path().string() + "'";
        return std::system(command.c_str()) == 0;
    }

    static void Compare(const fs::path& drawing, const fs::path& oracle)
    {
        SCOPED_TRACE(drawing.filename().string());
        const std::vector<Piece> theirs = OraclePieces(oracle);
        const std::vector<Piece> ours = ImportedPieces(drawing);
        EXPECT_EQ(ours.empty(), theirs.empty());
        int missing = 0, extra = 0;
        const std::string missed = FarPoints(theirs, ours, missing);
        EXPECT_EQ(missing, 0) << "ezdxf's points far from the import's shapes:" << missed;
        const std::string added = FarPoints(ours, theirs, extra);
        EXPECT_EQ(extra, 0) << "the import's points far from ezdxf's pieces:" << added;
    }

    static inline test::TempDir* folder_ = nullptr;
};

TEST_F(DxfOracle, SampleFiles)
{
    if (!fs::is_directory(fs::path(QM_SAMPLES_DIR) / "dxf"))
        GTEST_SKIP() << "no samples folder " << QM_SAMPLES_DIR;
    ASSERT_TRUE(Write(std::string("samples '") + QM_SAMPLES_DIR + "/dxf'")) << "dxf_oracle.py failed";
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(QM_SAMPLES_DIR) / "dxf")) {
        const fs::path oracle = folder_->path() / (entry.path().filename().string() + ".txt");
        if (!fs::exists(oracle))
            continue; // binary files, and a file this ezdxf cannot read
        Compare(entry.path(), oracle);
        ++compared;
    }
    EXPECT_GE(compared, 20);
}

TEST_F(DxfOracle, EdgeDrawings)
{
    ASSERT_TRUE(Write("edges")) << "dxf_oracle.py failed";
    for (const char* name : {"bulges", "arcs", "extrusion", "colours", "centimetres"})
        Compare(folder_->path() / (std::string(name) + ".dxf"), folder_->path() / (std::string(name) + ".txt"));
}

} // namespace
} // namespace fennick
