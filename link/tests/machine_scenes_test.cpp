// The machine exports against the simulated machine: the edge cases of the
// messages, the argument checks, the scenes the main program plays, the
// passwords and the controller's identity.
#include <cmath>
#include <limits>

#include "link_registry.h"
#include "machine_fixture.h"
#include "malformed_requests.h"
#include "machine_outputs.h"
#include "message_builders.h"

namespace {

using sim::Fault;
using ztest::Outputs;

class Machine : public ztest::MachineTest {
protected:
    // Counts every request the controller has logged, the ones from opening included, so it is
    // useful only as a difference between two moments.
    std::size_t sent() const { return controller_.requests().size(); }
};

TEST_P(Machine, VectorLinesGoInAscendingAxisOrder)
{
    // Axis 3 is named first on purpose. The mask 0x000A has bits 1 and 3 set and says nothing
    // about the caller's order, so the positions must be sorted along with their axes; unsorted,
    // axis 1 would be sent to 30.
    ASSERT_EQ(QMXVectMoveLine2(handle_, 3, 30.0, 1, 10.0, 5.0, 0), 0);
    const auto v = machine_.state().vector;
    ASSERT_EQ(v.queue.size(), 1u);
    EXPECT_EQ(v.queue[0].mask, 0x000A);
    EXPECT_EQ(v.queue[0].positions, (std::vector<float>{10.0f, 30.0f})) << "axis 1 before axis 3";
    EXPECT_EQ(v.queue[0].speed, 5.0f);
}

TEST_P(Machine, BadArgumentsAreRefusedBeforeAnythingIsSent)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double points[4] = {1, 2, 3, 4};
    const double speeds[2] = {5, 6};
    const double bad_points[4] = {1, 2, inf, 4};
    // One character over the limit; the end of the test drops one again to reach the longest text
    // allowed.
    const std::string long_mac(ZENTRAC_MAC_SET_LIMIT + 1, 'm');
    std::uint8_t first = 0;
    // Must be read before the table below: the exports run while the table is being initialised,
    // not in the loop that checks the codes.
    const std::size_t before = sent();
    struct Case {
        const char* what;
        int rc;
    };
    // Axes travel as a 16-bit mask, so 16 has no bit and a repeated axis would leave fewer bits
    // than positions. Numbers travel as floats, which end near 3.4e38: 1e39 is finite as a double
    // but would become infinite on the wire, so it is refused like NaN and infinity.
    const Case cases[] = {
        {"repeated axis", QMXVectMoveLine2(handle_, 2, 1.0, 2, 2.0, 1.0, 0)},
        {"axis 16", QMXVectMoveLine1(handle_, 16, 1.0, 1.0, 0)},
        {"axis 16 of two", QMXVectMoveLine2(handle_, 0, 1.0, 16, 2.0, 1.0, 0)},
        {"multi-line repeated axis", QMXVectMoveMultiLine2(handle_, 1, 1, 2, points, speeds, 0)},
        {"multi-line null points", QMXVectMoveMultiLine2(handle_, 0, 1, 2, nullptr, speeds, 0)},
        {"multi-line null speeds", QMXVectMoveMultiLine2(handle_, 0, 1, 2, points, nullptr, 0)},
        {"multi-line infinite point", QMXVectMoveMultiLine2(handle_, 0, 1, 2, bad_points, speeds, 0)},
        {"arc on one axis", QMXVectMoveArc(handle_, 1, 1, 1, 2, 3, 4, 0, 1, 0)},
        {"arc NaN", QMXVectMoveArc(handle_, 0, 1, 1, nan, 3, 4, 0, 1, 0)},
        {"step NaN", QMXPMove(handle_, 0, nan, 0)},
        {"step infinite", QMXPMove(handle_, 0, -inf, 0)},
        {"step beyond float", QMXPMove(handle_, 0, 1e39, 0)},
        {"speed beyond float", QMXChangeSpeed(handle_, 0, -1e300)},
        {"position NaN", QMXSetPosition(handle_, 0, nan)},
        {"line speed infinite", QMXVectMoveLine1(handle_, 0, 1.0, inf, 0)},
        {"speed limit NaN", QMXVectMoveSetSpeedLimition(handle_, nan)},
        {"laser power NaN", QMXLaserPower(handle_, 3, std::numeric_limits<float>::quiet_NaN(), 1.0f)},
        {"edge infinite", QMXMoveEdge(handle_, 0, 0, 0, std::numeric_limits<float>::infinity(), 0, 0)},
        {"null check-down", QMXCheckDown(handle_, 0, nullptr)},
        {"null home flag", QMXIfHomeMoveing(handle_, 0, nullptr)},
        {"null positions", QMXGetPosition(handle_, 255, nullptr)},
        {"null pulses", QMXGetPositionPulses(handle_, 0, nullptr)},
        {"null speeds", QMXGetCurSpeed(handle_, 0, nullptr)},
        {"null vector state", QMXGetVectMoveState(handle_, nullptr)},
        {"null run length", QMXGetCurRunVectLength(handle_, nullptr)},
        {"null in bit", QMXReadInBit(handle_, 1, nullptr)},
        {"null port", QMXReadOutPort(handle_, nullptr)},
        {"null record", QMXReadAxisStates(handle_, 0, nullptr)},
        {"null second EL", QMXReadElStates(handle_, 0, &first, nullptr)},
        {"null PWM", QMXReadPwmDuty(handle_, 1, nullptr)},
        {"null id", QMXGetHardwareId(handle_, nullptr)},
        {"null version", QMXGetSoftwareVersion(handle_, nullptr)},
        {"null MAC text", QMXSetMac(handle_, nullptr)},
        {"MAC text too long", QMXSetMac(handle_, long_mac.c_str())},
        {"null MAC buffer", QMXGetMac(handle_, nullptr)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rc, LINK_ERR_BAD_ARGUMENT) << c.what;
    EXPECT_EQ(sent(), before);
    // With a count of zero there is nothing to read or send, so the null arrays that are refused
    // above are accepted here.
    EXPECT_EQ(QMXVectMoveMultiLine2(handle_, 0, 1, 0, nullptr, nullptr, 0), 0) << "no points";
    EXPECT_EQ(sent(), before);
    // The longest MAC text still goes, with its zero byte.
    EXPECT_EQ(QMXSetMac(handle_, long_mac.substr(1).c_str()), 0);
    EXPECT_EQ(machine_.state().identity.mac.size(), ZENTRAC_MAC_SET_LIMIT + 1u);
}

TEST_P(Machine, ManyPointsGoInPiecesAndStopAtTheFirstFailure)
{
    std::vector<double> points;
    std::vector<double> speeds;
    // Each point has its own values, so a piece that starts at the wrong offset cannot go
    // unnoticed in the queue.
    for (int i = 0; i < 400; ++i) {
        points.push_back(i);
        points.push_back(-i);
        speeds.push_back(10 + i);
    }
    ASSERT_EQ(QMXVectMoveMultiLine2(handle_, 0, 1, 400, points.data(), speeds.data(), 1), 0);
    auto pieces = requests_of(1109);
    ASSERT_EQ(pieces.size(), 3u);
    // Byte 9 holds the number of points in the piece. A point on two axes takes 12 bytes, one
    // speed and two positions as floats, so 400 points go as 166 + 166 + 68.
    EXPECT_EQ(pieces[0].raw[9], 166);
    EXPECT_EQ(pieces[1].raw[9], 166);
    EXPECT_EQ(pieces[2].raw[9], 68);
    const auto v = machine_.state().vector;
    ASSERT_EQ(v.queue.size(), 400u);
    EXPECT_EQ(v.queue[399].positions, (std::vector<float>{399.0f, -399.0f}));
    // The first point of the second piece: its speed is 10 + 166, which shows that the speeds
    // advance with the pieces just as the points do.
    EXPECT_EQ(v.queue[166].speed, 176.0f);

    // The 2 lets one piece through and puts the fault on the second. Together with the three
    // pieces of the first call that makes five requests, not six.
    controller_.script(1109, {Fault::Kind::Status, 5}, 2);
    EXPECT_EQ(QMXVectMoveMultiLine2(handle_, 0, 1, 400, points.data(), speeds.data(), 1), 100005);
    EXPECT_EQ(requests_of(1109).size(), 5u) << "the third piece is never sent";
}

TEST_P(Machine, PositionReadersTakeOnlyWhatTheReplyHolds)
{
    machine_.update([](sim::MachineState& m) {
        m.axes[0].position = 1.5f;
        m.axes[1].position = -2.0f;
        m.axes[2].position = 0.25f;
    });
    Outputs out;
    // Axis 255 asks for all axes, and the reply decides how many values are written: three here,
    // though the array has room for four.
    ASSERT_EQ(QMXGetPosition(handle_, 255, out.d), 0);
    EXPECT_EQ(out.changed(), "d0=1.5 d1=-2 d2=0.25") << "the fourth stays";

    // Eight of the twelve bytes are left, two whole floats. The read is still refused as a whole
    // and does not hand out the two.
    controller_.script(1090, {Fault::Kind::TruncatedData, 8});
    Outputs two;
    EXPECT_EQ(QMXGetPosition(handle_, 255, two.d), LINK_ERR_NO_TRANSPORT);
    EXPECT_EQ(two.changed(), "");
    // With three axes the last index is 2, so 3 is the first one past the reply and 200 lies far
    // beyond it. The read of all speeds that follows shows that the link and the outputs are still
    // in order.
    for (std::uint8_t axis : {3, 200}) {
        Outputs beyond;
        EXPECT_EQ(QMXGetPosition(handle_, axis, beyond.d), LINK_ERR_NO_TRANSPORT) << int(axis);
        EXPECT_EQ(QMXGetCurSpeed(handle_, 255, beyond.d), 0);
        EXPECT_EQ(beyond.changed(), "d0=0 d1=0 d2=0");
    }
}

TEST_P(Machine, FixedRepliesTooShortForTheirFieldGiveOne)
{
    struct Case {
        const char* what;
        std::uint16_t code;
        std::int64_t keep; // reply data bytes left
        int (*call)(ControllerHandle, Outputs&);
    };
    // Most rows keep one byte less than the field needs, such as 3 of 4 for a 32-bit value or 1 of
    // 2 for an id. The pulses keep 11 of 12, so two values are whole and the third is not.
    const Case cases[] = {
        {"axis states", 1130, 12, [](ControllerHandle h, Outputs& o) { return QMXReadAxisStates(h, 0, &o.record); }},
        {"home state", 1130, 0, [](ControllerHandle h, Outputs& o) { return QMXReadHomeState(h, 0, &o.b[0]); }},
        {"in bit", 1121, 0, [](ControllerHandle h, Outputs& o) { return QMXReadInBit(h, 1, &o.b[0]); }},
        {"out bit", 1122, 0, [](ControllerHandle h, Outputs& o) { return QMXReadOutBit(h, 1, &o.b[0]); }},
        {"in port", 1124, 3, [](ControllerHandle h, Outputs& o) { return QMXReadInPort(h, &o.i[0]); }},
        {"PWM", 1127, 3, [](ControllerHandle h, Outputs& o) { return QMXReadPwmDuty(h, 1, &o.i[0]); }},
        {"DA", 1127, 0, [](ControllerHandle h, Outputs& o) { return QMXReadDaOut(h, 1, &o.i[0]); }},
        {"client id", 1060, 1, [](ControllerHandle h, Outputs& o) { return QMXGetClientId(h, &o.s[0]); }},
        {"version", 1063, 3, [](ControllerHandle h, Outputs& o) { return QMXGetSoftwareVersion(h, &o.i[0]); }},
        {"check-down", 1084, 0, [](ControllerHandle h, Outputs& o) { return QMXCheckDown(h, 0, &o.b[0]); }},
        {"home moving", 1086, 0, [](ControllerHandle h, Outputs& o) { return QMXIfHomeMoveing(h, 0, &o.b[0]); }},
        {"pulses", 1092, 11, [](ControllerHandle h, Outputs& o) { return QMXGetPositionPulses(h, 255, o.i); }},
    };
    for (const Case& c : cases) {
        controller_.script(c.code, {Fault::Kind::TruncatedData, c.keep});
        Outputs out;
        EXPECT_EQ(c.call(handle_, out), LINK_ERR_NO_TRANSPORT) << c.what;
        EXPECT_EQ(out.changed(), "") << c.what;
    }
    // Check-down takes exactly one byte: more is refused too.
    controller_.set_command(1084, {7, [](sim::ControllerModel&, const sim::Request&) {
        return sim::Answer{0, sim::Bytes{1, 1}};
    }});
    Outputs out;
    // A reply that is too long gets another code than one that is too short, and its first byte is
    // not handed out either.
    EXPECT_EQ(QMXCheckDown(handle_, 0, &out.b[0]), LINK_ERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(out.changed(), "");
}

TEST_P(Machine, LedsAreActiveLow)
{
    ASSERT_EQ(QMXWriteLed(handle_, 2, 1), 0);
    ASSERT_EQ(QMXWriteLed(handle_, 3, 0), 0);
    // LED n is output bit 60 + n, and on is written as 0: switching LED 2 on clears bit 62,
    // switching LED 3 off sets bit 63.
    const auto bits = machine_.state().io.out_bits;
    EXPECT_EQ(bits.at(62), 0);
    EXPECT_EQ(bits.at(63), 1);
    std::uint8_t level = 9;
    ASSERT_EQ(QMXReadOutBit(handle_, 62, &level), 0);
    EXPECT_EQ(level, 0);
}

// A jog step of the control panel: the move, polled until done, then the
// new place.
TEST_P(Machine, StepMovePolledUntilDone)
{
    ASSERT_EQ(QMXPMove(handle_, 0, 10.0, 0), 0);
    std::uint8_t done = 0;
    int polls = 0;
    // The limit of 20 makes a move that never finishes fail the test instead of hanging it.
    while (done == 0 && polls < 20) {
        ASSERT_EQ(QMXCheckDown(handle_, 0, &done), 0);
        ++polls;
    }
    EXPECT_EQ(done, 1);
    // The simulated move advances with the polls and not with a clock, so the count is exact: two
    // answers of 0, then 1.
    EXPECT_EQ(polls, 3);
    double position[3] = {};
    ASSERT_EQ(QMXGetPosition(handle_, 0, position), 0);
    EXPECT_EQ(position[0], 10.0);
    std::int32_t pulses = 0;
    ASSERT_EQ(QMXGetPositionPulses(handle_, 0, &pulses), 0);
    // The simulated axis has 100 pulses to the unit, so 10.0 units read as 1000.
    EXPECT_EQ(pulses, 1000);
    // This gives the current place a new value without a move. The next read asks for all axes,
    // which is why the array needs three places even though only the first is checked.
    ASSERT_EQ(QMXSetPosition(handle_, 0, 2.5), 0);
    ASSERT_EQ(QMXGetWorkPosition(handle_, 255, position), 0);
    EXPECT_EQ(position[0], 2.5);
}

TEST_P(Machine, JogRunsUntilStopped)
{
    ASSERT_EQ(QMXChangeSpeed(handle_, 1, 40.0), 0);
    ASSERT_EQ(QMXVMove(handle_, 1, 0), 0);
    // Starts at 1, the opposite of the expected answer, so the polls have to write the 0
    // themselves.
    std::uint8_t done = 1;
    // Five polls are more than the three a step move takes, so an axis still moving afterwards is
    // a jog and not a slow step.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(QMXCheckDown(handle_, 1, &done), 0);
    EXPECT_EQ(done, 0);
    double speed[3] = {};
    ASSERT_EQ(QMXGetCurSpeed(handle_, 255, speed), 0);
    EXPECT_EQ(speed[1], 40.0);
    EXPECT_EQ(speed[0], 0.0);
    ASSERT_EQ(QMXDecelStop(handle_, 1), 0);
    ASSERT_EQ(QMXCheckDown(handle_, 1, &done), 0);
    EXPECT_EQ(done, 1);
    // Direction 0 runs downwards: the five polls took the axis from 0 to -5, and the check after
    // the stop did not move it on.
    EXPECT_EQ(machine_.state().axes[1].position, -5.0f);
    ASSERT_EQ(QMXVMove(handle_, 2, 1), 0);
    // The emergency stop names no axis, so it must also reach axis 2, which was set going just
    // before.
    ASSERT_EQ(QMXEmgStop(handle_), 0);
    EXPECT_EQ(machine_.state().axes[2].motion, sim::SimAxis::Motion::Still);
}

TEST_P(Machine, HomingAndFrameTracesShowInTheState)
{
    // Reads the state n times in a row; the simulator moves on with the reads, so the sequences
    // below are exact. It checks with EXPECT because a fatal ASSERT cannot be used in a function
    // that returns a value.
    auto states = [&](int n) {
        std::vector<int> seen;
        for (int i = 0; i < n; ++i) {
            unsigned char s = 0;
            EXPECT_EQ(QMXGetState(handle_, &s), 0);
            seen.push_back(s);
        }
        return seen;
    };
    ASSERT_EQ(QMXHomeMove(handle_, 255), 0);
    // State 2 shows for two reads while homing runs, then 1 once the machine is idle. Axis 2 is
    // checked afterwards because 255 must have homed the last axis too.
    EXPECT_EQ(states(4), (std::vector<int>{2, 2, 1, 1}));
    std::uint8_t home = 0;
    ASSERT_EQ(QMXReadHomeState(handle_, 2, &home), 0);
    EXPECT_EQ(home, 1);

    // The first argument picks the kind of trace and with it the state reported: 0 gives 22 and 1
    // gives 21. Each trace must be read to its end before the next starts, or the two sequences
    // would mix.
    ASSERT_EQ(QMXMoveEdge(handle_, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(states(4), (std::vector<int>{22, 22, 1, 1}));
    ASSERT_EQ(QMXMoveEdge(handle_, 1, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(states(3), (std::vector<int>{21, 21, 1}));
    EXPECT_EQ(machine_.state().edge.traces, 2);
}

TEST_P(Machine, LaserAndChannelsShowInTheMachine)
{
    ASSERT_EQ(QMXLaserPower(handle_, 3, 42.5f, 42.5f), 0);
    ASSERT_EQ(QMXLaserOn(handle_, 1), 0);
    // A copy taken at this moment; it does not follow the machine, so the check after switching
    // off asks for the state again.
    auto laser = machine_.state().laser;
    EXPECT_TRUE(laser.on);
    EXPECT_EQ(laser.power_mode, 3);
    EXPECT_EQ(laser.power, (std::array<float, 2>{42.5f, 42.5f}));
    ASSERT_EQ(QMXLaserOn(handle_, 0), 0);
    EXPECT_FALSE(machine_.state().laser.on);

    ASSERT_EQ(QMXWritePwmDuty(handle_, 1, 750), 0);
    ASSERT_EQ(QMXWritePwmFreqency(handle_, 1, 20000), 0);
    ASSERT_EQ(QMXWriteDaOut(handle_, 1, 3), 0);
    const auto channels = machine_.state().io.channels;
    // All three writes name number 1 but land on channels of their own, 41 for the duty, 51 for
    // the DA output and 71 for the frequency. Comparing the whole map also shows that no other
    // channel was touched.
    EXPECT_EQ(channels, (std::map<std::uint16_t, std::int32_t>{{41, 750}, {51, 3}, {71, 20000}}));
    std::int32_t value = 0;
    ASSERT_EQ(QMXReadPwmDuty(handle_, 1, &value), 0);
    EXPECT_EQ(value, 750);
    ASSERT_EQ(QMXReadPwmFreqency(handle_, 1, &value), 0);
    EXPECT_EQ(value, 20000);
}

TEST_P(Machine, VectorBufferRunsItsPoints)
{
    // The points lie flat, two values each in axis order: (3, 4), then (3, 0).
    const double points[] = {3.0, 4.0, 3.0, 0.0};
    const double speeds[] = {10.0, 10.0};
    ASSERT_EQ(QMXVectMoveStart(handle_), 0);
    ASSERT_EQ(QMXVectMoveMultiLine2(handle_, 0, 1, 2, points, speeds, 0), 0);
    ASSERT_EQ(QMXVectMoveEnd(handle_), 0);
    std::int32_t space = 0;
    ASSERT_EQ(QMXGetVectMoveRemainSpace(handle_, &space), 0);
    // Each queued point takes one place out of 65536.
    EXPECT_EQ(space, (1 << 16) - 2);
    std::vector<int> states;
    for (int i = 0; i < 3; ++i) {
        std::uint8_t s = 9;
        ASSERT_EQ(QMXGetVectMoveState(handle_, &s), 0);
        states.push_back(s);
    }
    // The state is 1 while the points run and 0 once they are done. The byte is set to 9 before
    // each read, so an answer that is not written would show.
    EXPECT_EQ(states, (std::vector<int>{1, 0, 0}));
    double length = 0;
    ASSERT_EQ(QMXGetCurRunVectLength(handle_, &length), 0);
    // From (0, 0) to (3, 4) is the square root of 9 + 16, or 5; from there to (3, 0) is 4 more.
    EXPECT_EQ(length, 9.0) << "5 to the first point, 4 to the second";
    double position[3] = {};
    ASSERT_EQ(QMXGetPosition(handle_, 255, position), 0);
    EXPECT_EQ(position[0], 3.0);
    EXPECT_EQ(position[1], 0.0);

    // A line is queued first so that the pause has something to hold: the state turns to 2, and
    // the stop brings it back to 0.
    ASSERT_EQ(QMXVectMoveLine1(handle_, 2, 1.0, 1.0, 0), 0);
    ASSERT_EQ(QMXVectMovePause(handle_), 0);
    std::uint8_t s = 0;
    ASSERT_EQ(QMXGetVectMoveState(handle_, &s), 0);
    EXPECT_EQ(s, 2);
    ASSERT_EQ(QMXVectMoveStop(handle_), 0);
    ASSERT_EQ(QMXGetVectMoveState(handle_, &s), 0);
    EXPECT_EQ(s, 0);
}

// A protected transfer against the settings password.
TEST_P(Machine, PasswordsOpenProtectedFunctionsForTheConnection)
{
    const char text[] = "MachineName=Q\r\n";
    // One byte less than the array, so the closing zero does not go out with the text.
    auto factory = [&] { return QMXDownMemFactorySetting(handle_, text, sizeof text - 1); };
    // Command 1030 now needs the password of kind 1, the settings password, which the next line
    // sets. Without both, the first transfer would not be refused.
    store_.protect(1030, 1);
    store_.set_password(1, 4321);
    EXPECT_EQ(factory(), LINK_ERR_PASSWORD);
    EXPECT_NE(QMXEnterSetPassword(handle_, 1234), 0);
    EXPECT_EQ(factory(), LINK_ERR_PASSWORD);
    // The digits are right but belong to the settings password; each kind is checked against its
    // own, so this opens nothing.
    EXPECT_EQ(QMXEnterEditPassword(handle_, 4321), LINK_ERR_PASSWORD) << "another kind";
    ASSERT_EQ(QMXEnterSetPassword(handle_, 4321), 0);
    EXPECT_EQ(factory(), 0);
    ASSERT_EQ(QMXClearEnteredPassword(handle_), 0);
    EXPECT_EQ(factory(), LINK_ERR_PASSWORD);

    // Entered again so that the refusal after the reconnect comes from the new connection and not
    // from the clearing above.
    ASSERT_EQ(QMXEnterSetPassword(handle_, 4321), 0);
    reconnect();
    EXPECT_EQ(factory(), LINK_ERR_PASSWORD) << "a new connection has entered nothing";

    EXPECT_EQ(QMXModifySetPassword(handle_, 777), LINK_ERR_PASSWORD) << "not entered";
    ASSERT_EQ(QMXEnterSetPassword(handle_, 4321), 0);
    ASSERT_EQ(QMXModifySetPassword(handle_, 777), 0);
    // Forgets the entry made under the old password, so what follows depends only on the new one:
    // 4321 must fail and 777 must work.
    ASSERT_EQ(QMXClearEnteredPassword(handle_), 0);
    EXPECT_NE(QMXEnterSetPassword(handle_, 4321), 0);
    ASSERT_EQ(QMXEnterSetPassword(handle_, 777), 0);
    EXPECT_EQ(factory(), 0);

    // Lifts the rule that a password must be entered before it is changed, since the super
    // password, kind 4 in the store, has not been entered here.
    store_.set_modify_needs_entry(false);
    ASSERT_EQ(QMXModifySuperPassword(handle_, 5), 0);
    EXPECT_EQ(store_.password(4), 5);
    ASSERT_EQ(QMXEnterSuperPassword(handle_, 5), 0);
}

TEST_P(Machine, IdentityRoundTrips)
{
    // The hardware id is left alone, so the 241 read below is the simulator's own value. The three
    // ids and versions set here all differ, so a reader that asks for the wrong one is noticed.
    machine_.update([](sim::MachineState& m) {
        m.identity.client_id = 3;
        m.identity.software_id = 40;
        m.identity.version = 30201;
    });
    std::uint16_t id = 0;
    ASSERT_EQ(QMXGetClientId(handle_, &id), 0);
    EXPECT_EQ(id, 3);
    ASSERT_EQ(QMXGetSoftwareId(handle_, &id), 0);
    EXPECT_EQ(id, 40);
    ASSERT_EQ(QMXGetHardwareId(handle_, &id), 0);
    EXPECT_EQ(id, 241);
    std::int32_t value = 0;
    ASSERT_EQ(QMXGetSoftwareVersion(handle_, &value), 0);
    EXPECT_EQ(value, 30201);
    // A negative number shows that the sign survives both ways.
    ASSERT_EQ(QMXSetControllerID(handle_, -8), 0);
    ASSERT_EQ(QMXGetControllerID(handle_, &value), 0);
    EXPECT_EQ(value, -8);

    ASSERT_EQ(QMXSetMac(handle_, "0A1B2C3D4E5F"), 0);
    char mac[ZENTRAC_MAC_CAPACITY];
    ASSERT_EQ(QMXGetMac(handle_, mac), 0);
    EXPECT_STREQ(mac, "0A1B2C3D4E5F");
    // Fifteen characters are more than the caller's buffer takes. It is refilled with '#' first,
    // because the text of the earlier read would hide whether the refused one wrote anything.
    machine_.update([](sim::MachineState& m) { m.identity.mac = sim::Bytes(15, 'A'); });
    std::fill(std::begin(mac), std::end(mac), '#');
    EXPECT_EQ(QMXGetMac(handle_, mac), LINK_ERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(mac[0], '#');

    ASSERT_EQ(QMXStartHardwareTest(handle_), 0);
    ASSERT_EQ(QMXTestSoftware(handle_), 0);
    EXPECT_EQ(machine_.state().identity.hardware_tests, 1);
    EXPECT_EQ(machine_.state().identity.software_tests, 1);
}

TEST_P(Machine, FormatEmptiesTheStoresAndResetRestarts)
{
    // Both stores need content before the format, or finding them empty would prove nothing.
    store_.add_program("job", sim::Bytes(10, 1));
    store_.add_file("f.bin", sim::Bytes(10, 2));
    ASSERT_EQ(QMXLowFormatNand(handle_), 0);
    EXPECT_TRUE(store_.programs().empty());
    EXPECT_TRUE(store_.files().empty());

    ASSERT_EQ(QMXResetController(handle_), 0);
    EXPECT_EQ(store_.restarts(), 1);
    // Shortened only after the reset has been answered, so that the request to the restarting
    // controller fails quickly.
    ASSERT_EQ(QMXSetTimeOut(handle_, 50), 0);
    unsigned char state = 0;
    EXPECT_NE(QMXGetState(handle_, &state), 0) << "the link is lost";
    // The controller must have seen the old connection end before it is brought back and a new
    // link is opened.
    ASSERT_TRUE(controller_.wait_until([](const sim::SimController& c) { return c.disconnects() == 1; }));
    controller_back();
    open();
    ASSERT_EQ(QMXGetState(handle_, &state), 0);
    EXPECT_EQ(state, 1);
}

INSTANTIATE_TEST_SUITE_P(Over, Machine, ztest::kBothTransports, ztest::transport_name);

// The simulator is strict about the machine's messages: each malformed one
// below is a violation and is refused.
TEST(MachineSimulator, MalformedRequestsAreViolations)
{
    // The hex is the request's data alone. For 1109 it holds a leading byte, the point count, a
    // two-byte axis mask, then floats for each point: mask 03 means two axes, so after the speed
    // 5.0 (00 00 A0 40) two positions must follow, and the third row has one. For 1162 it is a
    // four-byte password and a two-byte kind, where FF clears and the password must then be 0.
    ztest::expect_each_a_violation({
        {"vector piece of no points", 1109, "00 00 03 00"},
        {"vector piece of no axes", 1109, "00 01 00 00 00 00 A0 40"},
        {"vector piece one float short", 1109, "00 01 03 00 00 00 A0 40 00 00 80 3F"},
        {"arc on one axis", 1106, "00 01 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"MAC text without its zero byte", 1406, "41 42"},
        {"MAC text with two zero bytes", 1406, "41 00 42 00"},
        {"password kind 3", 1162, "01 00 00 00 03 00"},
        {"clearing with a password", 1162, "01 00 00 00 FF 00"},
        {"step move one byte short", 1080, "00 00 20 41 00"},
        {"PWM write one byte long", 1126, "01 00 00 00 29 00 00"},
    });
}

} // namespace
