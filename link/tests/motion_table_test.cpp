// Every Motion_ export in one table: the message the simulator receives
// (transcribed from the message layouts), a canned reply and the result or
// outputs; then each export on a silent controller and with no handle.
#include "export_table.h"
#include "transfer_fixture.h"

namespace {

using ztest::Row;

// Lists what each call must put on the wire and what it must make of the answer, then runs that
// one list three ways: with the canned reply, without a handle and on a controller that stays
// silent. A row that expects an empty message must fail or finish before sending. Messages are
// hex, low byte first, with ss ss in the place of the sequence number, which the link chooses. Two
// complete frames are checked apart from the list, as the rows cover neither the leading bytes nor
// the CRC. The constant here is the reply shared by the position reads, one value for each of
// three axes.
const char* const kThreeInts = "64 00 00 00 9C FF FF FF 00 00 01 00"; // 100, -100, 65536

// A code export: 0 from the canned reply, 3 when silent, 9 with no handle.
Row code_row(const char* name, ztest::Call call, const char* message)
{
    // The reply is empty because a status of 0 is all that such a call needs. The last two fields
    // of the row, the results on silence and without a handle, are left at their defaults, which
    // are the 3 and 9 named above.
    return {name, std::move(call), message, "", 0, ""};
}

// A value, flag or byte export: its result from the reply, failure otherwise.
Row value_row(const char* name, ztest::Call call, const char* message, const char* reply, int result, int failure = 0)
{
    // The failure is given twice, first for a silent controller and then for a missing handle,
    // because these calls return a bare value and cannot say which of the two happened. It is 0
    // for most of them, so a failed read looks like a real 0. Motion_Liner_GetState passes 1
    // instead, which keeps a failure apart from the state 0 that its row expects.
    return {name, std::move(call), message, reply, result, "", failure, failure};
}

// The list is built at the first call and shared by the tests below. A row holds the name, the
// call, the message, the reply, the result, the outputs as text, and the results on silence and
// without a handle. Rows with a null pointer set the silent result to the bad argument code but
// leave the last field at its default: a missing handle is reported ahead of a bad argument. The
// line of count 0 likewise gives 0 on silence, as it sends nothing, but still fails without a
// handle.
const std::vector<Row>& rows()
{
    // Static because the calls are lambdas without captures that run after this function has
    // returned; a plain local array could not be used in them. The one-axis line passes kAxes + 1
    // and kTargets + 1, so it must send axis 1 with target -200 and not the first entries.
    static const std::uint8_t kAxes[] = {0, 1};
    // In the line's message the targets come first, four bytes each, and the axis numbers follow
    // them. -200 goes out as 38 FF FF FF. The length 18 hex is 24: 6 bytes of header, 8 fixed
    // bytes, 8 for two targets and 2 for two axes. With one axis it is 6 + 8 + 5 = 19, or 13 hex.
    static const std::int32_t kTargets[] = {100, -200};
    // Three axes give a length of 6 + 2 + 3 = 11, or 0B hex. The row that claims 33 axes passes
    // this same array of three, so the count has to be refused before the list is read.
    static const std::uint8_t kEnterAxes[] = {0, 1, 2};
    // A message starts with its length, which counts itself, then the command and the sequence,
    // two bytes each. The byte order need not follow the arguments: SetPulsePositon sends the
    // value before the axis, and Compare_AddPoint sends its last argument second. FF as the axis
    // means all of them. Replies use odd values on purpose: CheckDown turns 05 into 1 and IfHoming
    // turns 03 into 1, while GetDir and GetLatchFlag pass their byte on. A short position reply of
    // 9 bytes yields its two whole values and still gives 0, whereas a compare configuration of 2
    // bytes instead of 3 is an error.
    static const std::vector<Row> table = {
        // Stops and the end of moves.
        value_row("Motion_CheckDown", [](auto h, auto&) { return Motion_CheckDown(h, 1); }, "07 00 03 00 ss ss 01",
                  "05", 1),
        value_row("Motion_CheckDown not finished", [](auto h, auto&) { return Motion_CheckDown(h, 2); },
                  "07 00 03 00 ss ss 02", "00", 0),
        value_row("Motion_CheckAllDown", [](auto h, auto&) { return Motion_CheckAllDown(h); }, "07 00 03 00 ss ss FF",
                  "01", 1),
        code_row("Motion_DeclStop", [](auto h, auto&) { return Motion_DeclStop(h, 2); }, "07 00 04 00 ss ss 02"),
        code_row("Motion_ImdStop", [](auto h, auto&) { return Motion_ImdStop(h, 1); }, "07 00 05 00 ss ss 01"),
        code_row("Motion_DeclStopAll", [](auto h, auto&) { return Motion_DeclStopAll(h); }, "07 00 04 00 ss ss FF"),
        code_row("Motion_ImdStopAll", [](auto h, auto&) { return Motion_ImdStopAll(h); }, "07 00 05 00 ss ss FF"),
        value_row("Motion_GetStopReason", [](auto h, auto&) { return Motion_GetStopReason(h, 1); },
                  "07 00 08 00 ss ss 01", "FE FF FF FF", -2),
        // Positions: one value per axis.
        value_row("Motion_GetPulsePositon", [](auto h, auto&) { return Motion_GetPulsePositon(h, 1); },
                  "06 00 0B 00 ss ss", kThreeInts, -100),
        value_row("Motion_GetPulsePositon past the reply", [](auto h, auto&) { return Motion_GetPulsePositon(h, 3); },
                  "06 00 0B 00 ss ss", kThreeInts, 0),
        value_row("Motion_GetPulsePositon 255", [](auto h, auto&) { return Motion_GetPulsePositon(h, 255); },
                  "06 00 0B 00 ss ss", kThreeInts, 0),
        {"Motion_GetAllPulsePositon", [](auto h, auto& o) { return Motion_GetAllPulsePositon(h, o.i); },
         "06 00 0B 00 ss ss", kThreeInts, 0, "i0=100 i1=-100 i2=65536"},
        {"Motion_GetAllPulsePositon short reply", [](auto h, auto& o) { return Motion_GetAllPulsePositon(h, o.i); },
         "06 00 0B 00 ss ss", "07 00 00 00 08 00 00 00 09", 0, "i0=7 i1=8"},
        {"Motion_GetAllPulsePositon null", [](auto h, auto&) { return Motion_GetAllPulsePositon(h, nullptr); }, "",
         "", LINK_ERR_BAD_ARGUMENT, "", LINK_ERR_BAD_ARGUMENT},
        value_row("Motion_GetEncoderPositon", [](auto h, auto&) { return Motion_GetEncoderPositon(h, 2); },
                  "06 00 0C 00 ss ss", kThreeInts, 65536),
        code_row("Motion_SetPulsePositon", [](auto h, auto&) { return Motion_SetPulsePositon(h, 1, -2); },
                 "0B 00 0D 00 ss ss FE FF FF FF 01"),
        code_row("Motion_SetEncoderPositon", [](auto h, auto&) { return Motion_SetEncoderPositon(h, 2, 0x01020304); },
                 "0B 00 0D 00 ss ss 04 03 02 01 02"),
        value_row("Motion_GetAimPositon", [](auto h, auto&) { return Motion_GetAimPositon(h, 0); },
                  "06 00 0F 00 ss ss", kThreeInts, 100),
        value_row("Motion_GetCurSpeed", [](auto h, auto&) { return Motion_GetCurSpeed(h, 1); }, "07 00 12 00 ss ss 01",
                  "10 27 00 00", 10000),
        value_row("Motion_GetCurSpeed 255", [](auto h, auto&) { return Motion_GetCurSpeed(h, 255); },
                  "07 00 12 00 ss ss FF", "10 27 00 00", 0),
        // Point moves.
        code_row("Motion_Pmove_Enter", [](auto h, auto&) { return Motion_Pmove_Enter(h, 1); }, "07 00 15 00 ss ss 01"),
        code_row("Motion_Pmove_SetRelative", [](auto h, auto&) { return Motion_Pmove_SetRelative(h, 1, 500); },
                 "0B 00 16 00 ss ss F4 01 00 00 01"),
        code_row("Motion_Pmove_SetAbsolute", [](auto h, auto&) { return Motion_Pmove_SetAbsolute(h, 2, -500); },
                 "0B 00 17 00 ss ss 0C FE FF FF 02"),
        value_row("Motion_Pmove_GetRelative", [](auto h, auto&) { return Motion_Pmove_GetRelative(h, 1); },
                  "07 00 18 00 ss ss 01", "F4 01 00 00", 500),
        value_row("Motion_Pmove_GetAbsolute", [](auto h, auto&) { return Motion_Pmove_GetAbsolute(h, 2); },
                  "07 00 19 00 ss ss 02", "0C FE FF FF", -500),
        code_row("Motion_Pmove_Start", [](auto h, auto&) { return Motion_Pmove_Start(h, 1); }, "07 00 1A 00 ss ss 01"),
        // Velocity moves.
        code_row("Motion_Vmove_Enter", [](auto h, auto&) { return Motion_Vmove_Enter(h, 0); }, "07 00 1D 00 ss ss 00"),
        code_row("Motion_Vmove_Start", [](auto h, auto&) { return Motion_Vmove_Start(h, 0); }, "07 00 1E 00 ss ss 00"),
        code_row("Motion_Vmove_SetSpeed", [](auto h, auto&) { return Motion_Vmove_SetSpeed(h, 0, 94117); },
                 "0B 00 1F 00 ss ss A5 6F 01 00 00"),
        code_row("Motion_Vmove_SetDir", [](auto h, auto&) { return Motion_Vmove_SetDir(h, 1, 1); },
                 "08 00 20 00 ss ss 01 01"),
        value_row("Motion_Vmove_GetSpeed", [](auto h, auto&) { return Motion_Vmove_GetSpeed(h, 0); },
                  "07 00 21 00 ss ss 00", "A5 6F 01 00", 94117),
        value_row("Motion_Vmove_GetDir", [](auto h, auto&) { return Motion_Vmove_GetDir(h, 0); },
                  "07 00 22 00 ss ss 00", "02", 2),
        // Homing and the hand wheel.
        code_row("Motion_Home_FindOrigin", [](auto h, auto&) { return Motion_Home_FindOrigin(h, 1); },
                 "07 00 24 00 ss ss 01"),
        value_row("Motion_Home_IfHoming", [](auto h, auto&) { return Motion_Home_IfHoming(h, 1); },
                  "07 00 25 00 ss ss 01", "03", 1),
        {"Motion_HandWheel_GetConfig", [](auto h, auto& o) { return Motion_HandWheel_GetConfig(h, 1, o.s, o.b); },
         "07 00 27 00 ss ss 01", "34 12 05", 0, "b0=1 s0=4660"},
        {"Motion_HandWheel_GetConfig short reply",
         [](auto h, auto& o) { return Motion_HandWheel_GetConfig(h, 1, o.s, o.b); }, "07 00 27 00 ss ss 01", "34 12",
         LINK_ERR_NO_TRANSPORT, ""},
        {"Motion_HandWheel_GetConfig null", [](auto h, auto& o) { return Motion_HandWheel_GetConfig(h, 1, o.s, nullptr); },
         "", "", LINK_ERR_BAD_ARGUMENT, "", LINK_ERR_BAD_ARGUMENT},
        code_row("Motion_HandWheel_Set", [](auto h, auto&) { return Motion_HandWheel_Set(h, 1, 0x1234, 2); },
                 "0A 00 28 00 ss ss 01 02 34 12"),
        code_row("Motion_HandWheel_Enter", [](auto h, auto&) { return Motion_HandWheel_Enter(h, 2); },
                 "07 00 29 00 ss ss 02"),
        // Interpolation.
        code_row("Motion_Liner_Enter", [](auto h, auto&) { return Motion_Liner_Enter(h, 1, 3, kEnterAxes); },
                 "0B 00 2B 00 ss ss 01 03 00 01 02"),
        {"Motion_Liner_Enter 33", [](auto h, auto&) { return Motion_Liner_Enter(h, 1, 33, kEnterAxes); }, "", "",
         LINK_ERR_BAD_ARGUMENT, "", LINK_ERR_BAD_ARGUMENT},
        {"Motion_Liner_Enter null", [](auto h, auto&) { return Motion_Liner_Enter(h, 1, 2, nullptr); }, "", "",
         LINK_ERR_BAD_ARGUMENT, "", LINK_ERR_BAD_ARGUMENT},
        code_row("Motion_Liner_AddAxis", [](auto h, auto&) { return Motion_Liner_AddAxis(h, 1, 3); },
                 "08 00 2C 00 ss ss 01 03"),
        code_row("Motion_Liner_DelAxis", [](auto h, auto&) { return Motion_Liner_DelAxis(h, 1, 3); },
                 "08 00 2D 00 ss ss 01 03"),
        code_row("Motion_Liner_Start", [](auto h, auto&) { return Motion_Liner_Start(h, 1); }, "07 00 2E 00 ss ss 01"),
        code_row("Motion_Liner_Pause", [](auto h, auto&) { return Motion_Liner_Pause(h, 1); }, "07 00 2F 00 ss ss 01"),
        value_row("Motion_Liner_GetState", [](auto h, auto&) { return Motion_Liner_GetState(h, 1); },
                  "07 00 30 00 ss ss 01", "00", 0, 1),
        value_row("Motion_Liner_CheckDown", [](auto h, auto&) { return Motion_Liner_CheckDown(h, 1); },
                  "07 00 31 00 ss ss 01", "02", 1),
        code_row("Motion_Liner_DeclStop", [](auto h, auto&) { return Motion_Liner_DeclStop(h, 1); },
                 "07 00 32 00 ss ss 01"),
        code_row("Motion_Liner_ImdStop", [](auto h, auto&) { return Motion_Liner_ImdStop(h, 1); },
                 "07 00 33 00 ss ss 01"),
        code_row("Motion_Liner_AddEnd", [](auto h, auto&) { return Motion_Liner_AddEnd(h, 1); }, "07 00 35 00 ss ss 01"),
        value_row("Motion_Liner_GetRemainBufferSpace",
                  [](auto h, auto&) { return Motion_Liner_GetRemainBufferSpace(h, 1); }, "07 00 36 00 ss ss 01",
                  "FE FF", 65534),
        value_row("Motion_Liner_GetCurMark", [](auto h, auto&) { return Motion_Liner_GetCurMark(h, 1); },
                  "07 00 37 00 ss ss 01", "07 00 00 00", 7),
        value_row("Motion_Liner_GetCurSpeed", [](auto h, auto&) { return Motion_Liner_GetCurSpeed(h, 1); },
                  "07 00 38 00 ss ss 01", "E8 03 00 00", 1000),
        code_row("Motion_Liner_AddSpeedLimition", [](auto h, auto&) { return Motion_Liner_AddSpeedLimition(h, 1, 300); },
                 "0B 00 39 00 ss ss 2C 01 00 00 01"),
        code_row("Motion_Liner_LineN",
                 [](auto h, auto&) { return Motion_Liner_LineN(h, 1, 1000, 0, 2, kAxes, kTargets, 0); },
                 "18 00 3B 00 ss ss 01 00 02 00 E8 03 00 00 64 00 00 00 38 FF FF FF 00 01"),
        code_row("Motion_Liner_LineN one axis",
                 [](auto h, auto&) { return Motion_Liner_LineN(h, 2, -1, 3, 1, kAxes + 1, kTargets + 1, 4); },
                 "13 00 3B 00 ss ss 02 03 01 04 FF FF FF FF 38 FF FF FF 01"),
        {"Motion_Liner_LineN count 0",
         [](auto h, auto&) { return Motion_Liner_LineN(h, 1, 1000, 0, 0, kAxes, kTargets, 0); }, "", "", 0, "", 0},
        {"Motion_Liner_LineN null",
         [](auto h, auto&) { return Motion_Liner_LineN(h, 1, 1000, 0, 2, nullptr, kTargets, 0); }, "", "",
         LINK_ERR_BAD_ARGUMENT, "", LINK_ERR_BAD_ARGUMENT},
        code_row("Motion_Liner_Arc",
                 [](auto h, auto&) { return Motion_Liner_Arc(h, 1, 2, 3, 4, 5, 6, 7, 8, -9, 10, 11); },
                 "20 00 3C 00 ss ss 01 03 04 05 02 00 00 00 06 00 00 00 07 00 00 00 08 00 00 00 F7 FF FF FF 0A 0B"),
        // Position compare.
        code_row("Motion_Compare_Config", [](auto h, auto&) { return Motion_Compare_Config(h, 1, 2, 3); },
                 "09 00 55 00 ss ss 01 02 03"),
        code_row("Motion_Compare_ClearAllPoint", [](auto h, auto&) { return Motion_Compare_ClearAllPoint(h); },
                 "06 00 56 00 ss ss"),
        code_row("Motion_Compare_AddPoint", [](auto h, auto&) { return Motion_Compare_AddPoint(h, 1000, 1, 2, -1); },
                 "10 00 57 00 ss ss E8 03 00 00 FF FF FF FF 01 02"),
        {"Motion_Compare_GetCurPoint", [](auto h, auto& o) { return Motion_Compare_GetCurPoint(h, o.i); },
         "06 00 58 00 ss ss", "F6 FF FF FF", 0, "i0=-10"},
        {"Motion_Compare_GetCurPoint null", [](auto h, auto&) { return Motion_Compare_GetCurPoint(h, nullptr); }, "",
         "", LINK_ERR_BAD_ARGUMENT, "", LINK_ERR_BAD_ARGUMENT},
        value_row("Motion_Compare_GetPointsRunned", [](auto h, auto&) { return Motion_Compare_GetPointsRunned(h); },
                  "06 00 59 00 ss ss", "05 00 00 00", 5),
        value_row("Motion_Compare_GetPointsSpace", [](auto h, auto&) { return Motion_Compare_GetPointsSpace(h); },
                  "06 00 5A 00 ss ss", "64 00", 100),
        {"Motion_Compare_GetConfig", [](auto h, auto& o) { return Motion_Compare_GetConfig(h, o.b, o.b + 1, o.b + 2); },
         "06 00 5B 00 ss ss", "02 07 00", 0, "b0=1 b1=7 b2=0"},
        {"Motion_Compare_GetConfig short reply",
         [](auto h, auto& o) { return Motion_Compare_GetConfig(h, o.b, o.b + 1, o.b + 2); }, "06 00 5B 00 ss ss",
         "02 07", LINK_ERR_NO_TRANSPORT, ""},
        // Encoder flags.
        value_row("Motion_Encoder_GetLatchPos", [](auto h, auto&) { return Motion_Encoder_GetLatchPos(h, 1); },
                  "07 00 5C 00 ss ss 01", "00 00 01 00", 65536),
        value_row("Motion_Encoder_GetLatchFlag", [](auto h, auto&) { return Motion_Encoder_GetLatchFlag(h, 1); },
                  "07 00 5D 00 ss ss 01", "03", 3),
        code_row("Motion_Encoder_ClearLatchFlag", [](auto h, auto&) { return Motion_Encoder_ClearLatchFlag(h, 1); },
                 "07 00 5E 00 ss ss 01"),
        value_row("Motion_Encoder_GetEzFlag", [](auto h, auto&) { return Motion_Encoder_GetEzFlag(h, 2); },
                  "07 00 5F 00 ss ss 02", "01", 1),
        code_row("Motion_Encoder_ClearEzFlag", [](auto h, auto&) { return Motion_Encoder_ClearEzFlag(h, 2); },
                 "07 00 60 00 ss ss 02"),
        value_row("Motion_Encoder_GetCounterFlag", [](auto h, auto&) { return Motion_Encoder_GetCounterFlag(h, 0); },
                  "07 00 61 00 ss ss 00", "FF", 255),
        code_row("Motion_Encoder_ResetCounterFlag", [](auto h, auto&) { return Motion_Encoder_ResetCounterFlag(h, 0); },
                 "07 00 62 00 ss ss 00"),
    };
    // A reference to the static table, so it stays valid for the whole run and the calls in it are
    // not copied for each test.
    return table;
}

// Adds nothing to the base; it gives the tests a suite name of their own, so that they can be
// instantiated for both transports independently of the silent suite below.
class MotionTable : public ztest::TransferTest {};

TEST_P(MotionTable, EachExportSendsItsMessageAndTakesItsReply)
{
    // One handle serves the whole list, so the sequence number depends on a row's place among
    // those that send. That is why the rows leave it open, and why a new row can go anywhere in
    // the table.
    ztest::expect_rows(controller_, handle_, rows());
}

TEST_P(MotionTable, WithoutAHandleEachExportGivesItsFailureValue)
{
    // handle_ is left out on purpose. The result compared here is the last field of a row: 9 for
    // the code calls and the plain failure value for the value calls.
    ztest::expect_rows_without_handle(controller_, rows());
}

// Whole frames, each CRC recomputed over the sequence the link stamped.
TEST_P(MotionTable, GoldenFramesHold)
{
    // The arrays inside rows() are local to that function, so the line needs its own copies here.
    // They are static for the same reason as there: the lambda captures nothing.
    static const std::uint8_t kAxes[] = {0, 1};
    static const std::int32_t kTargets[] = {100, -200};
    // The number after the call is the frame's sequence, 14, which appears as 0E 00 after the
    // length and the command. In the first frame the length 0B 00 is 11 and covers everything from
    // itself to the axis byte, but neither the two leading bytes nor the two CRC bytes at the end.
    // The speed 94117 is 16FA5 hex and so travels as A5 6F 01 00, with axis 00 behind it. The
    // second frame has the same line call as the table, with the sequence 15 in place of ss ss.
    const std::vector<ztest::Golden> goldens = {
        {"Motion_Vmove_SetSpeed", [](auto h, auto&) { return Motion_Vmove_SetSpeed(h, 0, 94117); }, 14,
         "08 46 0B 00 1F 00 0E 00 A5 6F 01 00 00 53 8D"},
        {"Motion_Liner_LineN", [](auto h, auto&) { return Motion_Liner_LineN(h, 1, 1000, 0, 2, kAxes, kTargets, 0); },
         15, "08 46 18 00 3B 00 0F 00 01 00 02 00 E8 03 00 00 64 00 00 00 38 FF FF FF 00 01 19 6B"},
    };
    ztest::expect_goldens(controller_, handle_, goldens);
}

// Runs the three MotionTable tests above once for each transport, with the transport's name as
// part of the test name.
INSTANTIATE_TEST_SUITE_P(Link, MotionTable, ztest::kBothTransports, ztest::transport_name);

// A separate fixture class because an instantiation applies to every test of its suite: the silent
// run has a different list of transports from MotionTable and so cannot share its name.
class SilentMotionTable : public ztest::TransferTest {};

TEST_P(SilentMotionTable, OnASilentControllerEachExportGivesItsFailureValue)
{
    // The canned replies play no part here; the result compared is the first of the two failure
    // fields. Rows that send nothing keep the result they have with an answering controller, such
    // as the bad argument code or the 0 of an empty line.
    ztest::expect_rows_silent(controller_, handle_, rows());
}

// TCP alone, unlike the suite above.
INSTANTIATE_TEST_SUITE_P(Link, SilentMotionTable, ::testing::Values(ztest::Transport::Tcp), ztest::transport_name);

} // namespace
