/*
 * Checks the stitch reader from single records up to whole files. A record is three bytes that
 * hold a step and a kind; DstFile puts records behind the header. ReadStitches must succeed before
 * BuildPaths is called, and ReadDst keeps to that order; ReadDstObjects adds the ring checks and
 * flattens the result. Steps are whole units, and one unit is 0.1 in the built paths.
 */
#include "dst_reader.h"

#include "ring_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fennick {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A 512-byte header of spaces followed by the given records.
Bytes DstFile(const Bytes& records)
{
    Bytes file(kDstHeaderBytes + records.size(), ' ');
    std::copy(records.begin(), records.end(), file.begin() + kDstHeaderBytes);
    return file;
}

LayerRing ReadDst(const Bytes& file, CDstReader& reader)
{
    if (!reader.ReadStitches(file))
        return {};
    return reader.BuildPaths();
}

std::vector<test::ObjectView> ReadDstObjects(const Bytes& file)
{
    CDstReader reader;
    LayerRing ring = ReadDst(file, reader);
    EXPECT_EQ(test::CheckRings(ring.get()), "");
    EXPECT_LE(test::CountGroups(ring.get()), 1);
    return test::Flatten(ring.get());
}

struct BitCase {
    std::uint8_t b1, b2, b3;
    int dx, dy;
};

TEST(DstRecord, EachBitHasItsWeight)
{
    // The weights are 1, 3, 9, 27 and 81 with a bit for either sign; their sum, 121, is the
    // largest step. The last two cases set every bit of one sign.
    const BitCase cases[] = {
        {0x01, 0, 0x03, 1, 0},    {0x02, 0, 0x03, -1, 0},  {0x04, 0, 0x03, 9, 0},   {0x08, 0, 0x03, -9, 0},
        {0, 0x01, 0x03, 3, 0},    {0, 0x02, 0x03, -3, 0},  {0, 0x04, 0x03, 27, 0},  {0, 0x08, 0x03, -27, 0},
        {0, 0, 0x07, 81, 0},      {0, 0, 0x0B, -81, 0},    {0x80, 0, 0x03, 0, 1},   {0x40, 0, 0x03, 0, -1},
        {0x20, 0, 0x03, 0, 9},    {0x10, 0, 0x03, 0, -9},  {0, 0x80, 0x03, 0, 3},   {0, 0x40, 0x03, 0, -3},
        {0, 0x20, 0x03, 0, 27},   {0, 0x10, 0x03, 0, -27}, {0, 0, 0x23, 0, 81},     {0, 0, 0x13, 0, -81},
        {0xA5, 0xA5, 0x27, 121, 121}, {0x5A, 0x5A, 0x1B, -121, -121},
    };
    for (const BitCase& c : cases) {
        const DstStitch s = DecodeDstRecord(c.b1, c.b2, c.b3, DstKind::Stitch);
        EXPECT_EQ(s.dx, c.dx) << int(c.b1) << " " << int(c.b2) << " " << int(c.b3);
        EXPECT_EQ(s.dy, c.dy) << int(c.b1) << " " << int(c.b2) << " " << int(c.b3);
    }
}

TEST(DstRecord, KindComesFromTheThirdByte)
{
    EXPECT_EQ(DecodeDstRecord(0x01, 0, 0x03, DstKind::Jump).kind, DstKind::Stitch);
    EXPECT_EQ(DecodeDstRecord(0, 0, 0x43, DstKind::Jump).kind, DstKind::Stitch);
    EXPECT_EQ(DecodeDstRecord(0, 0, 0x83, DstKind::Stitch).kind, DstKind::Jump);
    EXPECT_EQ(DecodeDstRecord(0, 0, 0xC3, DstKind::Stitch).kind, DstKind::ColourChange);
    EXPECT_EQ(DecodeDstRecord(0, 0, 0xF3, DstKind::Stitch).kind, DstKind::ColourChange);
    // No kind of its own: that of the record before.
    EXPECT_EQ(DecodeDstRecord(0, 0, 0x00, DstKind::Jump).kind, DstKind::Jump);
    // 0xF3 also decodes as a colour change, so the end is told by all three bytes together.
    EXPECT_TRUE(IsDstEndRecord(0, 0, 0xF3));
    EXPECT_FALSE(IsDstEndRecord(0x01, 0, 0xF3));
    EXPECT_FALSE(IsDstEndRecord(0, 0, 0xC3));
}

TEST(DstReader, JumpsSplitRunsIntoObjects)
{
    // Three stitches, a jump, two stitches: objects of two segments and of one.
    const Bytes file = DstFile({0x01, 0, 0x03, 0x01, 0, 0x03, 0x01, 0, 0x03, 0x01, 0, 0x83, 0x01, 0, 0x03, 0x01, 0, 0x03});
    const auto objects = ReadDstObjects(file);
    ASSERT_EQ(objects.size(), 2u);
    // The line from the origin to the first stitch is not drawn. The last x is 3 * 0.1 in double,
    // which is not the same number as 0.3.
    EXPECT_EQ(objects[0].segments, (std::vector<test::Segment>{{0.1, 0, 0.2, 0}, {0.2, 0, 0.30000000000000004, 0}}));
    EXPECT_EQ(objects[1].segments.size(), 1u);
    EXPECT_DOUBLE_EQ(objects[1].segments[0].sx, 0.5);
    EXPECT_DOUBLE_EQ(objects[1].segments[0].ex, 0.6);
}

TEST(DstReader, LoneStitchesAndLeadingJumpsMakeNoObject)
{
    // The first stitch stands between jumps and has no partner to draw to; the last three records
    // give three points, hence two segments.
    const Bytes file = DstFile({0, 0, 0x83, 0x01, 0, 0x03, 0, 0, 0x83, 0, 0, 0x83, 0x01, 0, 0x03, 0x80, 0, 0xC3, 0x01, 0, 0x03});
    const auto objects = ReadDstObjects(file);
    // The colour change draws like a stitch: one object of two segments.
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].segments.size(), 2u);
}

TEST(DstReader, DesignIsPlacedRightOfAndBelowTheOrigin)
{
    // 5 units left, 3 up, then 10 right.
    const Bytes file = DstFile({0x09, 0x01, 0x03, 0, 0x80, 0x03, 0x05, 0, 0x03, 0x05, 0, 0x03});
    CDstReader reader;
    LayerRing ring = ReadDst(file, reader);
    // The first record is 1 - 9 + 3 = -5 in x; the extent is given without its sign.
    EXPECT_EQ(reader.negativeX(), 5);
    EXPECT_EQ(reader.positiveY(), 3);
    double minX, minY, maxX, maxY;
    // The box is moved 5 units to the right and 3 down, so its left and upper edges lie on the
    // axes.
    GetPathLayersBounds(ring.get(), &minX, &minY, &maxX, &maxY);
    EXPECT_DOUBLE_EQ(minX, 0.0);
    EXPECT_DOUBLE_EQ(maxY, 0.0);
}

TEST(DstReader, EndRecordEndsTheDesign)
{
    // The record after the end would go 10 up, so a positiveY of 0 shows that it was not read. The
    // end itself is not counted.
    const Bytes file = DstFile({0x01, 0, 0x03, 0x01, 0, 0x03, 0, 0, 0xF3, 0xA1, 0, 0, 0x1A});
    CDstReader reader;
    ASSERT_TRUE(reader.ReadStitches(file));
    EXPECT_EQ(reader.recordCount(), 2u);
    EXPECT_EQ(reader.positiveX(), 2);
    EXPECT_EQ(reader.positiveY(), 0);
}

TEST(DstReader, ShortFilesAndCutRecords)
{
    // The smallest file with a whole record has 512 + 3 = 515 bytes.
    for (std::size_t size : {0u, 1u, 2u, 3u, 511u, 512u, 513u, 514u}) {
        CDstReader reader;
        EXPECT_FALSE(reader.ReadStitches(Bytes(size, 0x01))) << size;
    }
    // The last record cut short is dropped.
    CDstReader reader;
    ASSERT_TRUE(reader.ReadStitches(DstFile({0x01, 0, 0x03, 0x01, 0, 0x03, 0x01, 0})));
    EXPECT_EQ(reader.recordCount(), 2u);
}

TEST(DstReader, LongRunsOfLargestStepsStayExact)
{
    // 200k records of +121 reach 24.2 million units in x and y.
    Bytes records;
    for (int i = 0; i < 200000; ++i)
        records.insert(records.end(), {0xA5, 0xA5, 0x27});
    CDstReader reader;
    ASSERT_TRUE(reader.ReadStitches(DstFile(records)));
    // 24,200,000 lies above 2^24 = 16,777,216, beyond which a float no longer holds every whole
    // number.
    EXPECT_EQ(reader.positiveX(), 121LL * 200000);
    EXPECT_EQ(reader.positiveY(), 121LL * 200000);
    LayerRing ring = reader.BuildPaths();
    EXPECT_EQ(test::CheckRings(ring.get()), "");
}

} // namespace
} // namespace fennick

namespace fennick {
namespace {

TEST(DstReader, DesignBeyondTheSegmentBudgetGivesNothing)
{
    // The limit already acts while reading, before paths are built, and three stitches need a
    // budget of 3.
    const Bytes file = DstFile({0x01, 0, 0x03, 0x01, 0, 0x03, 0x01, 0, 0x03});
    EXPECT_TRUE(CDstReader(3).ReadStitches(file));
    EXPECT_FALSE(CDstReader(2).ReadStitches(file));
}

} // namespace
} // namespace fennick
