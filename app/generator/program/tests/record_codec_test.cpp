/*
 * Pins the stored form of records, first field by field and then for a complete cut program.
 * Hand-written bytes fix the offsets and byte order, and a decode must give the same record back.
 * Short and uneven inputs cover the size rules. The last test serializes a program made with the
 * append operations and compares it with a stored hex table.
 */
#include "program/bin_program_record.h"
#include "program/program_append.h"
#include "record_dump.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordCodec, FieldsAreLittleEndianAtTheirOffsets)
{
    BinProgramRecord r;
    r.Code = CODE_REL_MOVE;
    r.Sub = FORM_MOVE;
    // The values make mistakes visible: a negative integer, a word with four different bytes, a
    // float whose bits are 0x42200000, and a marker in the last slot to prove that all eight are
    // written.
    r.V = {IntWord(-2), 0x01020304u, FloatWord(40.0f), 0, 0, 0, 0, 0xA0B0C0D0u};
    std::vector<std::uint8_t> bytes;
    EncodeBinRecord(r, bytes);
    ASSERT_EQ(bytes.size(), kBinRecordSize);
    const std::vector<std::uint8_t> expected = {
        0x0f, 0x00, 0x03, 0x00,             // code, sub
        0xfe, 0xff, 0xff, 0xff,             // V1 = -2
        0x04, 0x03, 0x02, 0x01,             // V2
        0x00, 0x00, 0x20, 0x42,             // V3 = 40.0f
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // V4..V6
        0, 0, 0, 0,                         // V7
        0xd0, 0xc0, 0xb0, 0xa0};            // V8
    EXPECT_EQ(bytes, expected);

    BinProgramRecord back;
    ASSERT_TRUE(DecodeBinRecord(bytes, &back));
    EXPECT_EQ(back, r);
}

TEST(RecordCodec, ShortInputIsRejectedAndPartialRecordsAreIgnored)
{
    BinProgramRecord r;
    // One byte short of a record is already enough for rejection.
    EXPECT_FALSE(DecodeBinRecord(std::vector<std::uint8_t>(35, 1), &r));

    BinProgram program;
    AppendCodeRecord(program, CODE_VERSION);
    AppendCodeRecord(program, CODE_WORK_BEGIN);
    std::vector<std::uint8_t> bytes = SerializeProgram(program);
    // Two records take 72 bytes, so growing the block to 100 leaves a tail shorter than a third
    // record.
    bytes.resize(100, 0x55); // 2 records and 28 stray bytes
    const BinProgram back = ParseProgram(bytes);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].Code, CODE_WORK_BEGIN);
    EXPECT_TRUE(ParseProgram(std::vector<std::uint8_t>(35, 0)).empty());
}

// The 10 mm square cut program, assembled record by record, is the golden
// table that the builder must reproduce.
TEST(RecordCodec, SquareProgramMatchesTheGoldenTable)
{
    BinProgram p;
    const auto f = FloatWord;
    AppendCodeRecord(p, CODE_VERSION);
    AppendCodeRecord(p, CODE_WORK_BEGIN);
    AppendRecord4(p, CODE_ABS_BOUND, IntWord(0), IntWord(-100000), IntWord(100000), IntWord(0));
    AppendRecord2(p, CODE_WORK_OPTION, IntWord(1), IntWord(0));
    // Slots hold raw words, so the wrapper decides the stored bits: f(20.0f) stores 0x41A00000,
    // while IntWord(20) would store 0x00000014.
    AppendRecord4(p, CODE_FEED_OPTION, IntWord(0), f(20.0f), IntWord(0), 0);
    AppendRecord4(p, CODE_EDGE_PARA, IntWord(20000), f(20.0f), f(50.0f), f(50.0f));
    AppendRecord4(p, CODE_ARRAY_PARAM, IntWord(1), IntWord(100000), IntWord(1), IntWord(100000));
    AppendCodeRecord(p, CODE_LASER_OFF);
    // The start lies 20 units off the origin on both axes; the relative move of (20, 20) before
    // the laser goes on brings the position to (0, 0).
    AppendMove(p, CODE_ABS_MOVE, -20, -20);
    AppendCodeRecord(p, CODE_CUT_MODE);
    AppendRecord1(p, CODE_SPEED, f(40.0f));
    AppendRecord4(p, CODE_CUT_POWER, f(40.0f), f(40.0f), f(40.0f), f(40.0f));
    AppendCutDelays(p, 0, 0, 0, 0);
    AppendMove(p, CODE_REL_MOVE, 20, 20);
    AppendCodeRecord(p, CODE_LASER_ON);
    // The x strokes are 99999 units, one less than 10 mm, while the y strokes are the full 100000.
    // The four moves still add up to zero, so the outline closes.
    AppendMove(p, CODE_REL_MOVE, 99999, 0);
    AppendMove(p, CODE_REL_MOVE, 0, -100000);
    AppendMove(p, CODE_REL_MOVE, -99999, 0);
    AppendMove(p, CODE_REL_MOVE, 0, 100000);
    AppendCodeRecord(p, CODE_LASER_OFF);
    AppendCodeRecord(p, CODE_WORK_END);

    const std::vector<std::uint8_t> bytes = SerializeProgram(p);
    // The 21 appended records at 36 bytes each make 756. Checking the size first shows a missing
    // or extra record more clearly than the full comparison.
    EXPECT_EQ(bytes.size(), 756u);
    EXPECT_EQ(bytes, program_test::ReadHexTable(program_test::GoldenPath("square_10mm.hex")));
}

} // namespace
