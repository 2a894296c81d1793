/*
 * Checks the append operations by the records they leave behind. Most expectations are dump lines
 * of the form code/sub followed by the values, with trailing zero slots left out. The remaining
 * ones read slots or serialized bytes directly, where float words or byte positions matter.
 */
#include "program/program_append.h"
#include "record_dump.h"

#include <gtest/gtest.h>

namespace {

using program_test::DumpProgram;
using Lines = std::vector<std::string>;

TEST(ProgramAppend, PackedPairsMergeByCodeAndCount)
{
    BinProgram p;
    AppendPackedMove(p, CODE_X_GRAVE, 0, 0); // nothing
    EXPECT_TRUE(p.empty());
    // Four pairs fill the eight slots of one record. A zero run or a zero gap alone still counts
    // as a pair, so only (0, 0) is skipped.
    AppendPackedMove(p, CODE_X_GRAVE, 10, 0);
    AppendPackedMove(p, CODE_X_GRAVE, 0, 5);
    AppendPackedMove(p, CODE_X_GRAVE, 7, 8);
    AppendPackedMove(p, CODE_X_GRAVE, -9, 0);
    AppendPackedMove(p, CODE_X_GRAVE, 11, 0); // fifth pair: new record
    AppendPackedMove(p, CODE_Y_GRAVE, 12, 0); // other code: new record
    // The first record's last gap is 0 and therefore does not show in its dump, although Sub 4
    // counts that pair.
    EXPECT_EQ(DumpProgram(p), (Lines{"21/4 10 0 0 5 7 8 -9", "21/1 11", "22/1 12"}));
}

TEST(ProgramAppend, PairAfterAnyOtherRecordStartsANewOne)
{
    BinProgram p;
    AppendPackedMove(p, CODE_X_GRAVE, 1, 2);
    AppendMove(p, CODE_REL_MOVE, 0, 0); // moves of (0, 0) are kept
    // The move in between is now the last record, so this pair cannot join the earlier record of
    // its own code.
    AppendPackedMove(p, CODE_X_GRAVE, 3, 0);
    AppendXGraveLine(p, CODE_X_GRAVE, 4, 5, 6, 7);
    AppendPackedMove(p, CODE_X_GRAVE, 8, 0); // must not overwrite the leads
    EXPECT_EQ(DumpProgram(p), (Lines{"21/1 1 2", "15/3", "21/1 3", "21/1 4 5 6 7", "21/1 8"}));
}

TEST(ProgramAppend, LineAppendsSkipEmptyRunsAndFillTheirLayouts)
{
    BinProgram p;
    // Lead lengths and powers do not rescue an empty line: run and gap alone decide whether a
    // record is written.
    AppendXGraveLine(p, CODE_X_GRAVE, 0, 0, 6, 7);
    AppendXGradeLine(p, CODE_X_GRADE, 0, 0, 1, 2, 3, 4, 5, 6);
    AppendYGradeLine(p, CODE_Y_GRADE, 0, 0, 1, 2, 3, 4);
    EXPECT_TRUE(p.empty());

    // One line has only a gap and the other only a run; either is enough to produce a record.
    AppendXGradeLine(p, CODE_X_GRADE, 0, 3, 1.0f, 2.0f, 3.0f, 4.0f, 5, 6);
    AppendYGradeLine(p, CODE_Y_GRADE, 9, 0, 1.0f, 2.0f, 3.0f, 4.0f);
    ASSERT_EQ(p.size(), 2u);
    const BinProgramRecord& x = p[0];
    EXPECT_EQ(x.Sub, 0);
    EXPECT_EQ(WordInt(x.V[1]), 3);
    EXPECT_EQ(WordInt(x.V[2]), 5);
    EXPECT_EQ(WordInt(x.V[3]), 6);
    EXPECT_EQ(WordFloat(x.V[4]), 1.0f);
    EXPECT_EQ(WordFloat(x.V[7]), 4.0f);
    const BinProgramRecord& y = p[1];
    EXPECT_EQ(WordInt(y.V[0]), 9);
    EXPECT_EQ(WordFloat(y.V[2]), 1.0f);
    EXPECT_EQ(WordFloat(y.V[5]), 4.0f);
    // The Y layout ends at V6, so the slot after the last power must still be zero.
    EXPECT_EQ(y.V[6], 0u);
}

TEST(ProgramAppend, CutDelaysAndBandMoveUseTheirByteSlots)
{
    BinProgram p;
    AppendCutDelays(p, 1, -1, 0x1234, 32767);
    AppendBandMove(p, CODE_REL_MOVE, -5000);
    const std::vector<std::uint8_t> bytes = SerializeProgram(p);
    // Bytes 4 to 11 are V1 and V2, just after Code and Sub. The negative and the asymmetric value
    // show that neighbouring delays do not disturb each other and that the low byte comes first.
    const std::vector<std::uint8_t> delays(bytes.begin() + 4, bytes.begin() + 12);
    EXPECT_EQ(delays, (std::vector<std::uint8_t>{0x01, 0x00, 0xff, 0xff, 0x34, 0x12, 0xff, 0x7f}));
    for (std::size_t i = 12; i < 36; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(p[0].Sub, 0);
    EXPECT_EQ(program_test::DumpRecord(p[1]), "15/4 0 0 -5000");
}

} // namespace
