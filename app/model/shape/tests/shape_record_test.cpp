// The project-file record of a shape.
#include "shape_fixture.h"

#include <cstdint>
#include <string>

namespace {

// Reads and writes shape records as exact bytes, built from hex text so that a field can be
// swapped or damaged by editing the string. SaveLoad works in both directions: given a ByteReader
// it fills the shape, given a ByteWriter it emits the record. Reading also depends on
// g_ProjectFileVersion, which decides whether the part after the colour is expected, and it may
// raise g_NextArrayGroup. The tests cover the round trip, value copies, the older short record,
// and damaged or cut-off input.
std::vector<std::uint8_t> Hex(const std::string& text)
{
    std::vector<std::uint8_t> bytes;
    // Digits are taken in pairs, so spaces may stand between bytes but not inside one. A single
    // digit left at the end is ignored.
    for (std::size_t i = 0; i + 1 < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return bytes;
}

// A closed triangle (0,0) (4,0) (0,3), colour 0xFF0000, array group 7,
// row 2, column 5, arc lead-in of radius 2 at 30 degrees, lead-out 5.
const std::string kTriangleHead =
    "03000000"                                   // N
    "00000000 00000000 00008040 00000000 00000000 00004040" // points
    "00 01 81"                                   // types
    "0000ff00";                                  // colour
// These 60 bytes follow the 35 of the head. Numbers are little-endian, so "05000000" is 5.
const std::string kTriangleTail =
    "07000000 02000000 05000000"                 // array group, row, column
    "01000000 01000000"                          // Valid, InType
    "0000000000000040 0000000000003e40"          // InLineLength 2, InAngle 30
    "00000000"                                   // OutType
    "0000000000001440 0000000000000000"          // OutLineLength 5, OutAngle 0
    "01000000";                                  // StartDirType

std::vector<std::uint8_t> Write(const CShape& shape)
{
    std::vector<std::uint8_t> bytes;
    qm::ByteWriter out(bytes);
    shape.SaveLoad(out);
    return bytes;
}

TEST_F(ShapeTest, RecordReadsAndWritesByteForByte)
{
    const auto bytes = Hex(kTriangleHead + kTriangleTail);
    ASSERT_EQ(bytes.size(), 95u);
    // Starts below the record's group 7, so that the raise can be seen.
    g_NextArrayGroup = 3;
    CShape shape;
    qm::ByteReader in(bytes);
    ASSERT_TRUE(shape.SaveLoad(in).ok());
    // The record has no length field, so the reader has to stop exactly at its end for whatever
    // follows.
    EXPECT_EQ(in.offset(), bytes.size());
    // Three stored points are enough for the triangle: the high bit of the last type byte, 81,
    // closes the figure.
    EXPECT_EQ(shape.GetPath().PointCount(), 3u);
    EXPECT_EQ(shape.IsClosed(), 1);
    EXPECT_EQ(shape.GetColor(), 0xFF0000u);
    EXPECT_EQ(shape.GetArrayGroup(), 7);
    EXPECT_EQ(shape.GetArrayRow(), 2);
    EXPECT_EQ(shape.GetArrayColumn(), 5);
    EXPECT_EQ(shape.Lead().InLineLength, 2.0);
    EXPECT_EQ(shape.Lead().InAngle, 30.0);
    EXPECT_EQ(shape.Lead().OutLineLength, 5.0);
    EXPECT_EQ(shape.Lead().StartDirType, 1);
    EXPECT_EQ(g_NextArrayGroup, 7) << "raised to the record's group";
    EXPECT_EQ(Write(shape), bytes);
}

// The undo history's copies take an object's values with CopyValuesOf, which
// skips leads and groups that were never set: a lead read from a record, a
// negative zero and a group list filled through a reference kept across a
// copy must all come over, and a plain object must clear what a copy held.
TEST_F(ShapeTest, ValueCopiesCarryRecordedLeadsGroupsAndPlainValues)
{
    const auto bytes = Hex(kTriangleHead + kTriangleTail);
    CShape read;
    qm::ByteReader in(bytes);
    ASSERT_TRUE(read.SaveLoad(in).ok());
    // A fresh shape is shown, so the hidden state tells a copied flag from a default one.
    read.SetShown(0);

    CShape copy;
    copy.CopyValuesOf(read);
    EXPECT_EQ(copy.GetId(), read.GetId());
    EXPECT_EQ(copy.Lead(), read.Lead());
    EXPECT_EQ(copy.GetArrayGroup(), 7);
    EXPECT_EQ(copy.GetArrayColumn(), 5);
    EXPECT_EQ(copy.GetArrayRow(), 2);
    EXPECT_EQ(copy.IsShown(), 0);

    ShapeLead lead;
    // Negative zero compares equal to zero, so a check by value would take this lead for one never
    // set. The sign bit tells the two apart.
    lead.InAngle = -0.0;
    CShape negative;
    negative.SetLead(lead);
    CShape plain;
    copy.CopyValuesOf(negative);
    EXPECT_TRUE(std::signbit(copy.Lead().InAngle));
    // The copy holds a lead from the step before, so skipping unset values is not enough: the old
    // ones have to be cleared.
    copy.CopyValuesOf(plain);
    EXPECT_FALSE(std::signbit(copy.Lead().InAngle));
    EXPECT_EQ(copy.Lead(), ShapeLead{});
    EXPECT_EQ(copy.GetArrayGroup(), 0);
    EXPECT_EQ(copy.IsShown(), 1);

    std::vector<int>& groups = copy.GroupIds();
    // The reference was taken before this copy, and the list filled through it afterwards. The
    // copy therefore must neither replace the vector nor mark the groups as unset for good, or the
    // 7 would be lost in the next copy.
    copy.CopyValuesOf(plain);
    groups.push_back(7);
    CShape later;
    later.CopyValuesOf(copy);
    EXPECT_EQ(later.GroupIds(), std::vector<int>{7});
    later.CopyValuesOf(plain);
    EXPECT_TRUE(later.GroupIds().empty());
}

TEST_F(ShapeTest, RecordKeepsALargerArrayGroupCounter)
{
    auto bytes = Hex(kTriangleHead + kTriangleTail);
    // Offset 35 is the first byte after the head, the low byte of the array group. Group 2 is
    // below the counter's 3, so reading must not lower it.
    bytes[35] = 2; // array group 2
    g_NextArrayGroup = 3;
    CShape shape;
    qm::ByteReader in(bytes);
    ASSERT_TRUE(shape.SaveLoad(in).ok());
    EXPECT_EQ(g_NextArrayGroup, 3);
}

TEST_F(ShapeTest, OldRecordEndsAfterTheColour)
{
    const auto bytes = Hex(kTriangleHead);
    ASSERT_EQ(bytes.size(), 35u);
    // The version is a global that the read consults, so it has to be set first. The fixture
    // restores it afterwards.
    g_ProjectFileVersion = PROJECT_FILE_MAGIC_OLD;
    CShape shape;
    qm::ByteReader in(bytes);
    ASSERT_TRUE(shape.SaveLoad(in).ok());
    EXPECT_EQ(in.offset(), 35u);
    EXPECT_EQ(shape.GetColor(), 0xFF0000u);
    EXPECT_EQ(shape.Lead(), ShapeLead{});
}

TEST_F(ShapeTest, EmptyPathAndFreshShapeWriteDeterministicRecords)
{
    CShape a, b;
    const auto bytes = Write(a);
    // An empty path has no point or type bytes: 4 for the count, 4 for the colour and 60 for the
    // tail make 68.
    EXPECT_EQ(bytes.size(), 68u);
    EXPECT_EQ(bytes, Write(b));
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(68, 0)) << "leads are cleared at construction";
    // Starts with a square, so an empty record must replace the path and not just leave it alone.
    CShape read(Square(0, 0, 1, false));
    qm::ByteReader in(bytes);
    ASSERT_TRUE(read.SaveLoad(in).ok());
    EXPECT_TRUE(read.GetPath().IsEmpty());
}

struct DamageRow {
    const char* name;
    std::string hex;
    RecordStatus status;
};

// Found by GoogleTest through the row's namespace; it prints the name in place of the row's raw
// bytes.
void PrintTo(const DamageRow& row, std::ostream* os) { *os << row.name; }

// Built at startup from the two strings above, which must stay defined before it. In "count past
// the end", substr(8) drops the old count, and nine points need 81 bytes where 31 are left.
const DamageRow kDamage[] = {
    {"negative count", "ffffffff" + kTriangleTail, RecordStatus::BadPointCount},
    {"huge count", "00000040" + kTriangleTail, RecordStatus::BadPointCount},
    {"count past the end", "09000000" + kTriangleHead.substr(8), RecordStatus::BadPointCount},
    {"lone Bezier points", "03000000 00000000 00000000 00008040 00000000 00000000 00004040 03 03 03 0000ff00" +
                               kTriangleTail, RecordStatus::BadPointTypes},
    {"close flag inside a figure", "03000000 00000000 00000000 00008040 00000000 00000000 00004040 00 81 01 0000ff00" +
                                       kTriangleTail, RecordStatus::BadPointTypes},
    {"NaN coordinate", "03000000 00000000 0000c07f 00008040 00000000 00000000 00004040 00 01 81 0000ff00" +
                           kTriangleTail, RecordStatus::BadCoordinate},
    {"infinite coordinate", "03000000 00000000 00000000 0000807f 00000000 00000000 00004040 00 01 81 0000ff00" +
                                kTriangleTail, RecordStatus::BadCoordinate},
    {"NaN lead length", kTriangleHead + "07000000 02000000 05000000 01000000 01000000 000000000000f87f" +
                            kTriangleTail.substr(kTriangleTail.find("0000000000003e40")), RecordStatus::BadLeadValue},
};

class DamagedRecordTest : public ShapeTest, public ::testing::WithParamInterface<DamageRow> {};

TEST_P(DamagedRecordTest, FailsAndChangesNothing)
{
    const auto bytes = Hex(GetParam().hex);
    // The square and its colour stand for the old contents. The last damage row fails in the lead,
    // after a good path and colour, so nothing may be stored until the whole record has been
    // accepted.
    CShape shape(Square(0, 0, 5, false));
    shape.StoreLayerColor(0x123);
    qm::ByteReader in(bytes);
    const RecordResult result = shape.SaveLoad(in);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_LE(result.offset, bytes.size());
    EXPECT_EQ(shape.GetPath().PointCount(), 4u);
    EXPECT_EQ(shape.GetColor(), 0x123u);
}

INSTANTIATE_TEST_SUITE_P(Record, DamagedRecordTest, ::testing::ValuesIn(kDamage));

TEST_F(ShapeTest, EveryTruncatedRecordFails)
{
    const auto bytes = Hex(kTriangleHead + kTriangleTail);
    // Runs from 0 to 94 bytes. Length 35 would be a complete old record, but under the current
    // version it has to fail too.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        CShape shape;
        qm::ByteReader in(bytes.data(), size);
        EXPECT_FALSE(shape.SaveLoad(in).ok()) << size;
    }
}

} // namespace
