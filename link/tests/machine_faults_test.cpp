// The machine exports under the controller's faults: one export for each
// shape of reply, each fault ending in its code with the outputs untouched,
// and the link working again for the next request.
#include "machine_fixture.h"
#include "machine_outputs.h"

namespace {

using sim::Fault;
using ztest::Outputs;

// One row per shape of reply: the command code to script a fault on, and an export that sends that
// code. The calls are lambdas without captures, so they convert to plain function pointers.
struct Shape {
    const char* what;
    std::uint16_t code;
    int (*call)(ControllerHandle, Outputs&);
    const char* outputs; // with the simulator's normal answer
};

// The last column is compared with Outputs::changed(), so it must follow that format. An empty
// string means that success writes nothing, and the test also reads it as "no data to cut off".
const Shape kShapes[] = {
    {"no data", 1101, [](ControllerHandle h, Outputs&) { return QMXHandWheelMove(h, 1, 2); }, ""},
    {"byte", 1103, [](ControllerHandle h, Outputs& o) { return QMXGetVectMoveState(h, &o.b[0]); }, "b0=0"},
    {"one byte exactly", 1084, [](ControllerHandle h, Outputs& o) { return QMXCheckDown(h, 1, &o.b[0]); }, "b0=1"},
    {"short id", 1061, [](ControllerHandle h, Outputs& o) { return QMXGetSoftwareId(h, &o.s[0]); }, "s0=12"},
    {"int", 1104, [](ControllerHandle h, Outputs& o) { return QMXGetVectMoveRemainSpace(h, &o.i[0]); },
     "i0=65536"},
    {"float", 1114, [](ControllerHandle h, Outputs& o) { return QMXGetCurRunVectLength(h, &o.d[0]); }, "d0=0"},
    {"value per axis", 1090, [](ControllerHandle h, Outputs& o) { return QMXGetPosition(h, 255, o.d); },
     "d0=0 d1=0 d2=0"},
    {"pulses per axis", 1092, [](ControllerHandle h, Outputs& o) { return QMXGetPositionPulses(h, 2, o.i); },
     "i0=0"},
    {"axis states", 1130, [](ControllerHandle h, Outputs& o) { return QMXReadElStates(h, 0, &o.b[0], &o.b[1]); },
     "b0=0 b1=0"},
    {"bit", 1121, [](ControllerHandle h, Outputs& o) { return QMXReadInBit(h, 4, &o.b[0]); }, "b0=0"},
    {"channel value", 1127, [](ControllerHandle h, Outputs& o) { return QMXReadPwmFreqency(h, 2, &o.i[0]); },
     "i0=0"},
    {"text", 1407, [](ControllerHandle h, Outputs& o) { return QMXGetMac(h, o.text); }, ""},
    {"password", 1162, [](ControllerHandle h, Outputs&) { return QMXClearEnteredPassword(h); }, ""},
};

class MachineFaults : public ztest::MachineTest {};

TEST_P(MachineFaults, EachReplyShapeFailsCleanlyUnderEachFault)
{
    // Keeps the silent cases short: each of the 13 shapes has to wait one out, about 1.3 s in all
    // for each transport.
    ASSERT_EQ(QMXSetTimeOut(handle_, 100), 0);
    struct Case {
        const char* what;
        Fault fault;
        int rc; // -1: the shape decides
    };
    const Case faults[] = {
        {"short reply", {Fault::Kind::ShortReply}, LINK_ERR_NO_TRANSPORT},
        {"truncated data", {Fault::Kind::TruncatedData, 0}, -1},
        {"status 23", {Fault::Kind::Status, 23}, LINK_ERR_PASSWORD},
        {"no reply", {Fault::Kind::Silent}, LINK_ERR_NO_REPLY},
        {"bad checksum", {Fault::Kind::BadChecksum}, LINK_ERR_NO_REPLY},
    };
    for (const Shape& shape : kShapes) {
        for (const Case& f : faults) {
            SCOPED_TRACE(std::string(shape.what) + ", " + f.what);
            // A scripted fault is used up by one request, so it has to be set again for each case
            // and the plain call after the loop meets none.
            controller_.script(shape.code, f.fault);
            Outputs out;
            const int rc = shape.call(handle_, out);
            // Cutting the data to 0 bytes changes nothing in a reply that carries none, so such a
            // shape still succeeds, while the others miss their field.
            const bool nothing_to_cut = shape.outputs[0] == '\0';
            // This works only while the expected codes in the table are not negative, since -1
            // marks the case the shape decides.
            if (f.rc >= 0)
                EXPECT_EQ(rc, f.rc);
            else if (nothing_to_cut)
                EXPECT_EQ(rc, 0);
            else
                EXPECT_EQ(rc, LINK_ERR_NO_TRANSPORT);
            EXPECT_EQ(out.changed(), "");
        }
        // Fresh markers: the normal answer must now write exactly the listed outputs, which shows
        // that the five faults left nothing behind on the link.
        Outputs out;
        EXPECT_EQ(shape.call(handle_, out), 0) << shape.what << ": the next request works";
        EXPECT_EQ(out.changed(), shape.outputs) << shape.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Over, MachineFaults, ztest::kBothTransports, ztest::transport_name);

} // namespace
