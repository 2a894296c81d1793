// Every machine, password, identifier and maintenance export in one table:
// the message the simulator receives (transcribed from the message layouts),
// a canned reply and the outputs; then each export on a silent controller
// and with no handle.
#include "export_table.h"
#include "test_hex.h"
#include "transfer_fixture.h"

namespace {

using ztest::hex;
using ztest::Outputs;
using ztest::Call;
using ztest::Row;
using ztest::Transport;

// Pins the exact bytes the QMX exports send and what they make of a reply. The rows in rows()
// drive three passes, each handing the table to a ztest helper with the fixture's controller_: a
// normal exchange, calls without a handle, and calls to a controller that stays silent. Because
// the passes share one table, a new row is tested in each of them. The table leaves the sequence
// number open and shows no checksum, so a separate set of complete frames, each at a fixed
// sequence, covers those two.
constexpr int kNS = LINK_ERR_NOT_SUPPORTED;
// Thirteen different values, so a reader that takes the wrong byte of the axis state reply gives a
// wrong number. The rows expect home from byte 1, alarm from 2, sd from 3, inp from 4, the el pair
// from 5 and 6 and the hand wheel pair from 7 and 8. The full record is expected with one more 01
// in front of the thirteen.
const char* const kStates = "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D";
// The values are exact in a 32-bit float, so they widen to double without rounding and the
// expected text can be compared as it stands. They also differ, which shows that the axis argument
// picks the right one: axis 1 gives d0=-2, axis 2 gives d0=0.25, and 255 fills d0 to d2.
const char* const kThreeFloats = "00 00 C0 3F 00 00 00 C0 00 00 80 3E"; // 1.5, -2, 0.25

// Builds the table on the first call and returns the same object afterwards, so the reference
// stays valid for the whole run. Each lambda takes the handle and, where it needs them, the
// outputs from the helper that runs it, and the outputs text names only the slots the export
// should have written.
const std::vector<Row>& rows()
{
    // Static, so the lambdas can use the array without capturing it and it still exists when they
    // run, after rows() has returned. The two-axis multi-line row sends the speeds 5 and 6 first
    // and then the four coordinates in array order. The single two-axis line row passes axis 3
    // before axis 1, yet expects mask 0A (bits 1 and 3) and 10.0 ahead of 30.0, so coordinates
    // travel in rising axis order.
    static const double kPoints[] = {1.0, 2.0, 3.0, 4.0};
    // One speed for each of the two segments that kPoints describes; both reach the message as
    // 32-bit floats, 5.0 as 00 00 A0 40 and 6.0 as 00 00 C0 40.
    static const double kSpeeds[] = {5.0, 6.0};
    // A message starts with a two-byte length that counts itself, then the code, the sequence
    // (written ss ss) and the arguments, low byte first. QMXPMove shows it: 0C 00 is 12, made of 6
    // header bytes, 10.0 narrowed to the float 00 00 20 41, and two single bytes. Some arguments
    // are mapped on the way: QMXWriteLed(2, 1) addresses output 3E, which is 62, with value 0, and
    // QMXEmgStop is QMXImdStop's code with axis FF. The three wait exports expect no message and
    // give kNS in all three passes.
    static const std::vector<Row> table = {
        // Laser and frame.
        {"QMXLaserOn", [](auto h, auto&) { return QMXLaserOn(h, 1); }, "07 00 C8 00 ss ss 01", "", 0, ""},
        {"QMXLaserPower", [](auto h, auto&) { return QMXLaserPower(h, 3, 2.5f, 2.5f); },
         "0F 00 C9 00 ss ss 00 00 20 40 00 00 20 40 03", "", 0, ""},
        {"QMXMoveEdge run box", [](auto h, auto&) { return QMXMoveEdge(h, 0, 0, 0, 0, 0, 0); },
         "17 00 CA 00 ss ss 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "", 0, ""},
        {"QMXMoveEdge clip box", [](auto h, auto&) { return QMXMoveEdge(h, 1, 5, 1, 2, 3, 4); },
         "17 00 CB 00 ss ss 00 00 80 3F 00 00 00 40 00 00 40 40 00 00 80 40 05", "", 0, ""},
        // Single axes.
        {"QMXPMove", [](auto h, auto&) { return QMXPMove(h, 0, 10.0, 0); }, "0C 00 38 04 ss ss 00 00 20 41 00 00", "",
         0, ""},
        {"QMXVMove", [](auto h, auto&) { return QMXVMove(h, 2, 1); }, "08 00 3A 04 ss ss 02 01", "", 0, ""},
        {"QMXCheckDown", [](auto h, auto& o) { return QMXCheckDown(h, 1, &o.b[0]); }, "07 00 3C 04 ss ss 01", "01", 0,
         "b0=1"},
        {"QMXHomeMove", [](auto h, auto&) { return QMXHomeMove(h, 2); }, "07 00 3D 04 ss ss 02", "", 0, ""},
        {"QMXIfHomeMoveing", [](auto h, auto& o) { return QMXIfHomeMoveing(h, 0, &o.b[0]); }, "07 00 3E 04 ss ss 00",
         "00", 0, "b0=0"},
        {"QMXImdStop", [](auto h, auto&) { return QMXImdStop(h, 1); }, "07 00 3F 04 ss ss 01", "", 0, ""},
        {"QMXEmgStop", [](auto h, auto&) { return QMXEmgStop(h); }, "07 00 3F 04 ss ss FF", "", 0, ""},
        {"QMXDecelStop", [](auto h, auto&) { return QMXDecelStop(h, 0); }, "07 00 40 04 ss ss 00", "", 0, ""},
        {"QMXChangeSpeed", [](auto h, auto&) { return QMXChangeSpeed(h, 1, 100.0); },
         "0B 00 41 04 ss ss 00 00 C8 42 01", "", 0, ""},
        {"QMXGetPosition axis 1", [](auto h, auto& o) { return QMXGetPosition(h, 1, o.d); }, "06 00 42 04 ss ss",
         kThreeFloats, 0, "d0=-2"},
        {"QMXGetPosition all", [](auto h, auto& o) { return QMXGetPosition(h, 255, o.d); }, "06 00 42 04 ss ss",
         kThreeFloats, 0, "d0=1.5 d1=-2 d2=0.25"},
        {"QMXGetWorkPosition", [](auto h, auto& o) { return QMXGetWorkPosition(h, 2, o.d); }, "06 00 43 04 ss ss",
         kThreeFloats, 0, "d0=0.25"},
        {"QMXGetPositionPulses", [](auto h, auto& o) { return QMXGetPositionPulses(h, 255, o.i); },
         "06 00 44 04 ss ss", "64 00 00 00 9C FF FF FF 00 00 01 00", 0, "i0=100 i1=-100 i2=65536"},
        {"QMXGetWorkOriginPosition", [](auto h, auto& o) { return QMXGetWorkOriginPosition(h, 0, o.d); },
         "06 00 47 04 ss ss", "00 00 80 BF 00 00 00 00 00 00 00 00", 0, "d0=-1"},
        {"QMXGetCurSpeed", [](auto h, auto& o) { return QMXGetCurSpeed(h, 1, o.d); }, "07 00 58 04 ss ss 01",
         "00 00 00 00 00 00 A0 41 00 00 00 00", 0, "d0=20"},
        {"QMXSetPosition", [](auto h, auto&) { return QMXSetPosition(h, 2, 0.5); }, "0B 00 45 04 ss ss 00 00 00 3F 02",
         "", 0, ""},
        {"QMXSetPositionPulses", [](auto h, auto&) { return QMXSetPositionPulses(h, 1, -2); },
         "0B 00 46 04 ss ss FE FF FF FF 01", "", 0, ""},
        {"QMXWaitDown", [](auto h, auto&) { return QMXWaitDown(h, 0); }, "", "", kNS, "", kNS, kNS},
        {"QMXWaitPoint", [](auto h, auto&) { return QMXWaitPoint(h, 1, 2, 3); }, "", "", kNS, "", kNS, kNS},
        {"QMXHandWheelSet", [](auto h, auto&) { return QMXHandWheelSet(h, 1, 0x1234, 2); },
         "0A 00 4C 04 ss ss 01 02 34 12", "", 0, ""},
        {"QMXHandWheelMove", [](auto h, auto&) { return QMXHandWheelMove(h, 3, 4); }, "08 00 4D 04 ss ss 03 04", "", 0,
         ""},
        {"QMXAxisPause", [](auto h, auto&) { return QMXAxisPause(h, 1); }, "07 00 5B 04 ss ss 01", "", 0, ""},
        // Vector moves.
        {"QMXVectMoveStart", [](auto h, auto&) { return QMXVectMoveStart(h); }, "06 00 4E 04 ss ss", "", 0, ""},
        {"QMXVectMoveEnd", [](auto h, auto&) { return QMXVectMoveEnd(h); }, "06 00 56 04 ss ss", "", 0, ""},
        {"QMXGetVectMoveState", [](auto h, auto& o) { return QMXGetVectMoveState(h, &o.b[0]); }, "06 00 4F 04 ss ss",
         "01", 0, "b0=1"},
        {"QMXGetVectMoveRemainSpace", [](auto h, auto& o) { return QMXGetVectMoveRemainSpace(h, &o.i[0]); },
         "06 00 50 04 ss ss", "10 27 00 00", 0, "i0=10000"},
        {"QMXVectMoveLine1", [](auto h, auto&) { return QMXVectMoveLine1(h, 2, 7.0, 5.0, 1); },
         "12 00 55 04 ss ss 01 01 04 00 00 00 A0 40 00 00 E0 40", "", 0, ""},
        {"QMXVectMoveLine2", [](auto h, auto&) { return QMXVectMoveLine2(h, 3, 30.0, 1, 10.0, 5.0, 0); },
         "16 00 55 04 ss ss 00 01 0A 00 00 00 A0 40 00 00 20 41 00 00 F0 41", "", 0, ""},
        {"QMXVectMoveMultiLine2", [](auto h, auto&) { return QMXVectMoveMultiLine2(h, 0, 1, 2, kPoints, kSpeeds, 2); },
         "22 00 55 04 ss ss 02 02 03 00 00 00 A0 40 00 00 C0 40 "
         "00 00 80 3F 00 00 00 40 00 00 40 40 00 00 80 40",
         "", 0, ""},
        {"QMXVectMoveArc", [](auto h, auto&) { return QMXVectMoveArc(h, 0, 1, 1, 2, 3, 4, 7, 0.5, 9); },
         "1E 00 52 04 ss ss 09 00 01 07 00 00 00 3F 00 00 80 3F 00 00 00 40 00 00 40 40 00 00 80 40", "", 0, ""},
        {"QMXVectMoveSetSpeedLimition", [](auto h, auto&) { return QMXVectMoveSetSpeedLimition(h, 20.0); },
         "0A 00 59 04 ss ss 00 00 A0 41", "", 0, ""},
        {"QMXWaitVectLength", [](auto h, auto&) { return QMXWaitVectLength(h, 1.0); }, "", "", kNS, "", kNS, kNS},
        {"QMXGetCurRunVectLength", [](auto h, auto& o) { return QMXGetCurRunVectLength(h, &o.d[0]); },
         "06 00 5A 04 ss ss", "00 00 20 40", 0, "d0=2.5"},
        {"QMXVectMovePause", [](auto h, auto&) { return QMXVectMovePause(h); }, "07 00 5B 04 ss ss FE", "", 0, ""},
        {"QMXVectMoveStop", [](auto h, auto&) { return QMXVectMoveStop(h); }, "07 00 40 04 ss ss FE", "", 0, ""},
        // Inputs and outputs.
        {"QMXWriteOutBit", [](auto h, auto&) { return QMXWriteOutBit(h, 0x0102, 1); }, "09 00 60 04 ss ss 02 01 01", "",
         0, ""},
        {"QMXWriteLed", [](auto h, auto&) { return QMXWriteLed(h, 2, 1); }, "09 00 60 04 ss ss 3E 00 00", "", 0, ""},
        {"QMXReadInBit", [](auto h, auto& o) { return QMXReadInBit(h, 5, &o.b[0]); }, "08 00 61 04 ss ss 05 00", "01",
         0, "b0=1"},
        {"QMXReadOutBit", [](auto h, auto& o) { return QMXReadOutBit(h, 300, &o.b[0]); }, "08 00 62 04 ss ss 2C 01",
         "00 7F", 0, "b0=0"},
        {"QMXWriteOutPort", [](auto h, auto&) { return QMXWriteOutPort(h, 0x11223344, -1); },
         "0E 00 63 04 ss ss 44 33 22 11 FF FF FF FF", "", 0, ""},
        {"QMXReadInPort", [](auto h, auto& o) { return QMXReadInPort(h, &o.i[0]); }, "06 00 64 04 ss ss",
         "78 56 34 12", 0, "i0=305419896"},
        {"QMXReadOutPort", [](auto h, auto& o) { return QMXReadOutPort(h, &o.i[0]); }, "06 00 65 04 ss ss",
         "FF FF FF FF", 0, "i0=-1"},
        {"QMXReadEMGState", [](auto h, auto& o) { return QMXReadEMGState(h, &o.b[0]); }, "06 00 69 04 ss ss", "01", 0,
         "b0=1"},
        {"QMXReadAxisStates", [](auto h, auto& o) { return QMXReadAxisStates(h, 1, &o.record); },
         "07 00 6A 04 ss ss 01", kStates, 0, "record=01 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D"},
        {"QMXReadHomeState", [](auto h, auto& o) { return QMXReadHomeState(h, 1, &o.b[0]); }, "07 00 6A 04 ss ss 01",
         kStates, 0, "b0=1"},
        {"QMXReadAlarmState", [](auto h, auto& o) { return QMXReadAlarmState(h, 1, &o.b[0]); },
         "07 00 6A 04 ss ss 01", kStates, 0, "b0=2"},
        {"QMXReadSdStates", [](auto h, auto& o) { return QMXReadSdStates(h, 1, &o.b[0]); }, "07 00 6A 04 ss ss 01",
         kStates, 0, "b0=3"},
        {"QMXReadInpStates", [](auto h, auto& o) { return QMXReadInpStates(h, 1, &o.b[0]); }, "07 00 6A 04 ss ss 01",
         kStates, 0, "b0=4"},
        {"QMXReadElStates", [](auto h, auto& o) { return QMXReadElStates(h, 1, &o.b[0], &o.b[1]); },
         "07 00 6A 04 ss ss 01", kStates, 0, "b0=5 b1=6"},
        {"QMXReadHandWheelStates", [](auto h, auto& o) { return QMXReadHandWheelStates(h, 1, &o.b[0], &o.b[1]); },
         "07 00 6A 04 ss ss 01", kStates, 0, "b0=7 b1=8"},
        {"QMXWritePwmDuty", [](auto h, auto&) { return QMXWritePwmDuty(h, 1, 500); },
         "0C 00 66 04 ss ss F4 01 00 00 29 00", "", 0, ""},
        {"QMXWriteDaOut", [](auto h, auto&) { return QMXWriteDaOut(h, 2, -3); }, "0C 00 66 04 ss ss FD FF FF FF 34 00",
         "", 0, ""},
        {"QMXWritePwmFreqency", [](auto h, auto&) { return QMXWritePwmFreqency(h, 1, 20000); },
         "0C 00 66 04 ss ss 20 4E 00 00 47 00", "", 0, ""},
        {"QMXReadPwmDuty", [](auto h, auto& o) { return QMXReadPwmDuty(h, 1, &o.i[0]); }, "08 00 67 04 ss ss 29 00",
         "F4 01 00 00", 0, "i0=500"},
        {"QMXReadDaOut", [](auto h, auto& o) { return QMXReadDaOut(h, 0, &o.i[0]); }, "08 00 67 04 ss ss 32 00",
         "07 00 00 00", 0, "i0=7"},
        {"QMXReadPwmFreqency", [](auto h, auto& o) { return QMXReadPwmFreqency(h, 3, &o.i[0]); },
         "08 00 67 04 ss ss 49 00", "20 4E 00 00", 0, "i0=20000"},
        // Passwords.
        {"QMXEnterSetPassword", [](auto h, auto&) { return QMXEnterSetPassword(h, 1234); },
         "0C 00 8A 04 ss ss D2 04 00 00 01 00", "", 0, ""},
        {"QMXEnterEditPassword", [](auto h, auto&) { return QMXEnterEditPassword(h, -5); },
         "0C 00 8A 04 ss ss FB FF FF FF 02 00", "", 0, ""},
        {"QMXEnterSuperPassword", [](auto h, auto&) { return QMXEnterSuperPassword(h, 0x01020304); },
         "0C 00 8A 04 ss ss 04 03 02 01 04 00", "", 0, ""},
        {"QMXClearEnteredPassword", [](auto h, auto&) { return QMXClearEnteredPassword(h); },
         "0C 00 8A 04 ss ss 00 00 00 00 FF 00", "", 0, ""},
        {"QMXModifySetPassword", [](auto h, auto&) { return QMXModifySetPassword(h, 99); },
         "0C 00 8B 04 ss ss 63 00 00 00 01 00", "", 0, ""},
        {"QMXModifyEditPassword", [](auto h, auto&) { return QMXModifyEditPassword(h, 100000); },
         "0C 00 8B 04 ss ss A0 86 01 00 02 00", "", 0, ""},
        {"QMXModifySuperPassword", [](auto h, auto&) { return QMXModifySuperPassword(h, 7); },
         "0C 00 8B 04 ss ss 07 00 00 00 04 00", "", 0, ""},
        // Identifiers and maintenance.
        {"QMXGetClientId", [](auto h, auto& o) { return QMXGetClientId(h, &o.s[0]); }, "06 00 24 04 ss ss", "34 12", 0,
         "s0=4660"},
        {"QMXGetSoftwareId", [](auto h, auto& o) { return QMXGetSoftwareId(h, &o.s[0]); }, "06 00 25 04 ss ss",
         "0C 00", 0, "s0=12"},
        {"QMXGetHardwareId", [](auto h, auto& o) { return QMXGetHardwareId(h, &o.s[0]); }, "06 00 26 04 ss ss",
         "F1 00", 0, "s0=241"},
        {"QMXGetSoftwareVersion", [](auto h, auto& o) { return QMXGetSoftwareVersion(h, &o.i[0]); },
         "06 00 27 04 ss ss", "89 4E 00 00", 0, "i0=20105"},
        {"QMXGetControllerID", [](auto h, auto& o) { return QMXGetControllerID(h, &o.i[0]); }, "06 00 79 05 ss ss",
         "15 CD 5B 07", 0, "i0=123456789"},
        {"QMXSetControllerID", [](auto h, auto&) { return QMXSetControllerID(h, 123456789); },
         "0A 00 7A 05 ss ss 15 CD 5B 07", "", 0, ""},
        {"QMXLowFormatNand", [](auto h, auto&) { return QMXLowFormatNand(h); }, "06 00 7B 05 ss ss", "", 0, ""},
        {"QMXResetController", [](auto h, auto&) { return QMXResetController(h); }, "06 00 7C 05 ss ss", "", 0, ""},
        {"QMXStartHardwareTest", [](auto h, auto&) { return QMXStartHardwareTest(h); }, "06 00 7D 05 ss ss", "", 0,
         ""},
        {"QMXTestSoftware", [](auto h, auto&) { return QMXTestSoftware(h); }, "06 00 85 05 ss ss", "", 0, ""},
        {"QMXSetMac", [](auto h, auto&) { return QMXSetMac(h, "A1B2C3"); }, "0D 00 7E 05 ss ss 41 31 42 32 43 33 00",
         "", 0, ""},
        {"QMXGetMac", [](auto h, auto& o) { return QMXGetMac(h, o.text); }, "06 00 7F 05 ss ss",
         "41 31 42 32 43 33 00", 0, "text=41 31 42 32 43 33 00"},
    };
    return table;
}

// Adds nothing to the base fixture, which supplies controller_ and handle_. It exists as a type of
// its own so that these tests can be instantiated over both transports while the silent pass below
// uses TCP alone.
class ExportTable : public ztest::TransferTest {};

// The strings are compared for the transport the test parameter selects, so the same message bytes
// have to come out of either one.
TEST_P(ExportTable, EachExportSendsItsMessageAndTakesItsReply)
{
    ztest::expect_rows(controller_, handle_, rows());
}

// No handle_ is passed on here, only the controller. Rows for unsupported exports carry their own
// expected result for this pass, since they answer kNS with or without a handle.
TEST_P(ExportTable, WithoutAHandleEachExportFailsAndLeavesItsOutputs)
{
    ztest::expect_rows_without_handle(controller_, rows());
}

// Whole frames: the sequence each was taken at, then
// the frame with its checksum.
TEST_P(ExportTable, GoldenFramesHold)
{
    // A frame is 08 46, the message, then two checksum bytes. The checksum covers the sequence, so
    // each entry has to name the sequence it was taken at. For QMXGetPosition that is 16: 08 46,
    // then 06 00 42 04 10 00, then 3E 76, where the length 6 counts neither the two leading bytes
    // nor the checksum. The clear-password frame differs from the set-password one only in its
    // value and kind bytes, and so in its checksum.
    const std::vector<ztest::Golden> goldens = {
        {"QMXVectMoveLine2", [](auto h, auto&) { return QMXVectMoveLine2(h, 3, 30.0, 1, 10.0, 5.0, 0); }, 10,
         "08 46 16 00 55 04 0A 00 00 01 0A 00 00 00 A0 40 00 00 20 41 00 00 F0 41 64 74"},
        {"QMXGetPosition", [](auto h, auto& o) { return QMXGetPosition(h, 255, o.d); }, 16,
         "08 46 06 00 42 04 10 00 3E 76"},
        {"QMXEnterSetPassword", [](auto h, auto&) { return QMXEnterSetPassword(h, 1234); }, 9,
         "08 46 0C 00 8A 04 09 00 D2 04 00 00 01 00 72 9F"},
        {"QMXClearEnteredPassword", [](auto h, auto&) { return QMXClearEnteredPassword(h); }, 9,
         "08 46 0C 00 8A 04 09 00 00 00 00 00 FF 00 D1 4D"},
        {"QMXGetHardwareId", [](auto h, auto& o) { return QMXGetHardwareId(h, &o.s[0]); }, 19,
         "08 46 06 00 26 04 13 00 21 B6"},
    };
    // Covers the sending direction only; the two checks after it cover the frames the simulator
    // builds for replies.
    ztest::expect_goldens(controller_, handle_, goldens);
    // The position reply of 1.5, -2 and 0.25, and the hardware id 241.
    EXPECT_EQ(hex(sim::encode_reply(1090, 16, 0, sim::from_hex(kThreeFloats))),
              "08 46 16 00 42 04 10 00 00 00 00 00 00 00 C0 3F 00 00 00 C0 00 00 80 3E 87 97");
    // A reply carries four more header bytes than a request, between the sequence and the payload,
    // and they are zero here because the third argument is 0. That makes the length 10 + 2 = 12,
    // or 0C 00. Code 1062 is 0426 in hex, sent as 26 04, and sequence 19 is 13 00.
    EXPECT_EQ(hex(sim::encode_reply(1062, 19, 0, sim::from_hex("F1 00"))),
              "08 46 0C 00 26 04 13 00 00 00 00 00 F1 00 92 E3");
}

// The bodies of parameterised tests run only through an instantiation, so removing this line would
// drop the three tests above from the run.
INSTANTIATE_TEST_SUITE_P(Link, ExportTable, ztest::kBothTransports, ztest::transport_name);

// A controller that answers nothing, over TCP with a short reply timeout.
class SilentTable : public ztest::TransferTest {};

// Rows with a canned reply matter most here: their outputs must stay as they were, because no
// reply arrives to fill them. Unsupported exports still give kNS, as they have nothing to wait
// for.
TEST_P(SilentTable, OnASilentControllerEachExportFailsAndLeavesItsOutputs)
{
    ztest::expect_rows_silent(controller_, handle_, rows());
}

// Each supported row has to wait out a reply timeout, so the time this pass takes grows with the
// table.
INSTANTIATE_TEST_SUITE_P(Link, SilentTable, ::testing::Values(Transport::Tcp), ztest::transport_name);

} // namespace
