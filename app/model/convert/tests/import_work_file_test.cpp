/*
 * Feeds hand-built program records, and one small file, to the work file importer and checks the
 * open polylines it draws. Each table row pairs records with the points expected from them; the
 * parameterised test imports the row into a fresh list and compares piece by piece. Record values
 * are whole program units of 1e-4 mm with y pointing the other way, so {10000, 20000} is drawn at
 * (1, -2). The file test encodes such records to bytes and so covers reading as well.
 */
#include "convert/import_work_file.h"
#include "import_fixture.h"
#include "program/work_file.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace convert_test;

namespace {

BinProgramRecord Rec(std::int16_t code, std::int16_t sub = 0, std::initializer_list<std::int32_t> values = {})
{
    BinProgramRecord r;
    r.Code = code;
    r.Sub = sub;
    std::size_t i = 0;
    for (std::int32_t v : values)
        r.V[i++] = IntWord(v);
    return r;
}

BinProgramRecord Move(std::int32_t dx, std::int32_t dy) { return Rec(CODE_REL_MOVE, FORM_MOVE, {dx, dy}); }
BinProgramRecord LaserOn() { return Rec(CODE_LASER_ON); }
BinProgramRecord LaserOff() { return Rec(CODE_LASER_OFF); }

using Piece = std::vector<qm::PointF>;

struct WorkCase {
    std::string name;
    std::vector<BinProgramRecord> records;
    std::vector<Piece> pieces;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const WorkCase& c, std::ostream* os) { *os << c.name; }

class ImportWorkTable : public ::testing::TestWithParam<WorkCase> {};

::testing::AssertionResult SamePiece(const Piece& got, const Piece& want)
{
    // Sizes come first, as the loop indexes want by the length of got. The tolerance of 1e-5 mm is
    // a tenth of a program unit, so a point one unit off fails.
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << got.size() << " points, expected " << want.size();
    for (std::size_t i = 0; i < got.size(); ++i)
        if (std::fabs(got[i].x - want[i].x) > 1e-5f || std::fabs(got[i].y - want[i].y) > 1e-5f)
            return ::testing::AssertionFailure()
                   << "point " << i << " (" << got[i].x << ", " << got[i].y << ") expected (" << want[i].x << ", "
                   << want[i].y << ")";
    return ::testing::AssertionSuccess();
}

TEST_P(ImportWorkTable, DrawsWhatTheLaserWorks)
{
    const WorkCase& c = GetParam();
    OwnedList out;
    ImportWorkRecords(c.records, out.list);
    // Fatal, since the loop takes At(i) for every expected piece.
    ASSERT_EQ(out.list.GetCount(), c.pieces.size());
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
        EXPECT_TRUE(SamePiece(PointsOf(*out.At(i)), c.pieces[i])) << "piece " << i;
        EXPECT_FALSE(Closed(*out.At(i)));
        EXPECT_EQ(out.At(i)->GetColor(), 0u);
    }
}

// Scan values come as pairs of run and gap: {10000, 5000, 10000, 0} draws x from 0 to 1, skips to
// 1.5 and draws to 2.5. A gap of 0 does not break the line, so in the vertical case the run ending
// at -2.5 and the next one to -3.5 make one piece. The band move's -50000 takes y from 0 to -5 and
// starts a new piece though the laser stays on. The case names become part of the test names, so
// they must be unique.
INSTANTIATE_TEST_SUITE_P(
    Records, ImportWorkTable,
    ::testing::Values(
        WorkCase{"MovesWithTheLaserOffDrawNothing",
                 {Rec(CODE_ABS_MOVE, FORM_MOVE, {10000, 10000}), Move(5000, 0), Move(0, 5000)},
                 {}},
        WorkCase{"LaserOnStretchIsOneOpenShapeInMm",
                 {Rec(CODE_ABS_MOVE, FORM_MOVE, {10000, 20000}), LaserOn(), Move(10000, 0), Move(0, 20000),
                  LaserOff(), Move(50000, 0)},
                 {{{1, -2}, {2, -2}, {2, -4}}}},
        WorkCase{"RepeatedPointsAreNotDoubled",
                 {LaserOn(), Move(0, 0), Move(10000, 0), Move(0, 0), LaserOff()},
                 {{{0, 0}, {1, 0}}}},
        WorkCase{"LaserOffEndsTheShape",
                 {LaserOn(), Move(10000, 0), LaserOff(), LaserOn(), Move(10000, 0), LaserOff()},
                 {{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}}},
        WorkCase{"ScanRunsArePiecesAndGapsMoveTheHead",
                 {Rec(CODE_X_GRAVE, 2, {10000, 5000, 10000, 0}), Move(0, 1000),
                  Rec(CODE_X_GRAVE, FORM_PACKED_PAIRS, {-10000, 0})},
                 {{{0, 0}, {1, 0}}, {{1.5f, 0}, {2.5f, 0}}, {{2.5f, -0.1f}, {1.5f, -0.1f}}}},
        WorkCase{"VerticalScanRunsMoveY",
                 {Rec(CODE_Y_GRAVE, 2, {10000, 10000, 5000, 0}),
                  Rec(CODE_Y_GRADE, 0, {10000, 20000}), Rec(CODE_X_GRADE, 0, {10000, 0})},
                 {{{0, 0}, {0, -1}}, {{0, -2}, {0, -2.5f}, {0, -3.5f}}, {{0, -5.5f}, {1, -5.5f}}}},
        WorkCase{"BandMoveShiftsLaterPositionsByTheFeed",
                 {LaserOn(), Move(10000, 0), Rec(CODE_REL_MOVE, FORM_BAND_MOVE, {0, 0, -50000}), Move(10000, 0),
                  LaserOff()},
                 {{{0, 0}, {1, 0}}, {{1, -5}, {2, -5}}}},
        WorkCase{"PairCountOutsideTheRecordIsSkipped",
                 {Rec(CODE_X_GRAVE, 30000, {10000, 0}), Rec(CODE_X_GRAVE, 0, {10000, 0}),
                  Rec(CODE_X_GRAVE, -1, {10000, 0}), LaserOn(), Move(10000, 0), LaserOff()},
                 {{{0, 0}, {1, 0}}}},
        WorkCase{"OtherCodesAreSkipped",
                 {Rec(CODE_VERSION), Rec(CODE_HOLE, 0, {1000}), Rec(CODE_ABS_BOUND, 0, {1, 2, 3, 4}), LaserOn(),
                  Move(0, -10000), LaserOff()},
                 {{{0, 0}, {0, 1}}}}),
    [](const ::testing::TestParamInfo<WorkCase>& p) { return p.param.name; });

TEST(ImportWorkFile, ReadsWholeRecordsOfTheFile)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("import_work_file_" + std::to_string(::getpid()) + ".las");
    std::vector<std::uint8_t> bytes;
    // No LaserOff follows, so the one expected shape also shows that a stretch still open at the
    // end of the data is kept.
    EncodeBinRecord(LaserOn(), bytes);
    EncodeBinRecord(Move(10000, 0), bytes);
    bytes.resize(100, 0xFF); // a third record cut short
    {
        // The inner scope closes the stream, which flushes the bytes before the importer opens the
        // file.
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    OwnedList out;
    EXPECT_TRUE(ImportWorkFile(path.string(), out.list));
    std::filesystem::remove(path);
    ASSERT_EQ(out.list.GetCount(), 1u);
    EXPECT_TRUE(SamePiece(PointsOf(*out.At(0)), {{0, 0}, {1, 0}}));

    // The file is gone by now: the import must report failure and leave the list empty.
    OwnedList none;
    EXPECT_FALSE(ImportWorkFile(path.string(), none.list));
    EXPECT_TRUE(none.list.IsEmpty());
}

} // namespace
