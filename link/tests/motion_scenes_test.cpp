// The Motion_ family against the simulated machine: the main program's jog
// and home, point moves, an interpolation run through its buffer, position
// compare and the encoder flags; the reply-bounded copies; and the
// simulator's strictness over the family's messages.
#include <cmath>

#include <algorithm>

#include "link_registry.h"
#include "machine_fixture.h"
#include "malformed_requests.h"
#include "machine_outputs.h"
#include "message_builders.h"
#include "test_hex.h"

namespace {

// Drives the exported calls through handle_ and checks each scene from two sides: the codes and
// values the calls return, and the state the simulated machine holds. A scene goes in the order
// the controller insists on, entering a mode, setting it up and then starting it, and then reads
// until the motion has ended. machine_.state() gives the state to compare, and machine_.update()
// plants values that the scene's calls do not produce. Later scenes replace one controller command
// with a fixed reply or count the requests sent, and the last test hands raw malformed messages to
// the simulator without this fixture.
class Motion : public ztest::MachineTest {
protected:
    // Polls check-down until it reads 1; false after limit polls.
    bool wait_done(std::uint8_t axis, int limit = 20)
    {
        // There is no sleep between reads, so limit counts check-down requests and not time. A
        // read that fails gives 0, the same as a moving axis, so a broken link also ends here as
        // false after limit tries.
        for (int i = 0; i < limit; ++i)
            if (Motion_CheckDown(handle_, axis) == 1)
                return true;
        return false;
    }
};

// The jog of the main program: the speed from the settings, then enter,
// speed, direction and start, each only after the previous one gave 0; a
// decelerating stop ends it.
TEST_P(Motion, JogStartsFromTheSettingsAndADeceleratingStopEndsIt)
{
    store_.set_setting("JogSpeed1", "300");
    store_.set_setting("UnitPulses1", "0.0031875");
    double jog_speed = 0;
    double unit = 0;
    ASSERT_EQ(QMXGetSettingDouble(handle_, "JogSpeed1", &jog_speed), 0);
    ASSERT_EQ(QMXGetUnitPulses(handle_, 0, &unit), 0);
    // 300 / 0.0031875 is 94117.6, and the cast drops the fraction, giving 94117. Axis 0 takes its
    // unit from the setting numbered 1, since settings count axes from 1 and the calls from 0.
    const auto speed = static_cast<std::int32_t>(jog_speed / unit);
    EXPECT_EQ(speed, 94117);

    const std::uint8_t axis = 0;
    // rc keeps the first code that is not 0 and the remaining steps are then skipped, so the
    // assertion below shows the code of the step that failed and not that of a later one.
    int rc = Motion_Vmove_Enter(handle_, axis);
    if (rc == 0)
        rc = Motion_Vmove_SetSpeed(handle_, axis, speed);
    if (rc == 0)
        rc = Motion_Vmove_SetDir(handle_, axis, 1);
    if (rc == 0)
        rc = Motion_Vmove_Start(handle_, axis);
    ASSERT_EQ(rc, 0);
    // A copy of the axis taken while it jogs; the stop further down does not change it.
    auto jogging = machine_.state().axes[axis];
    EXPECT_EQ(jogging.motion, sim::SimAxis::Motion::Jog);
    EXPECT_EQ(jogging.direct.velocity, 94117);
    EXPECT_EQ(Motion_Vmove_GetSpeed(handle_, axis), 94117);
    EXPECT_EQ(Motion_Vmove_GetDir(handle_, axis), 1);
    // The full speed is expected at the first read, with no ramp up to it.
    EXPECT_EQ(Motion_GetCurSpeed(handle_, axis), 94117);
    EXPECT_EQ(Motion_CheckDown(handle_, axis), 0);
    // One moving axis is enough to hold the read for all axes at 0.
    EXPECT_EQ(Motion_CheckAllDown(handle_), 0);

    EXPECT_EQ(Motion_DeclStop(handle_, axis), 0);
    // The axis is still directly after the stop call, before any check-down read, so no wait_done
    // is needed here.
    EXPECT_EQ(machine_.state().axes[axis].motion, sim::SimAxis::Motion::Still);
    EXPECT_EQ(Motion_CheckDown(handle_, axis), 1);
    EXPECT_EQ(Motion_CheckAllDown(handle_), 1);
    EXPECT_EQ(Motion_GetStopReason(handle_, axis), 1);
    EXPECT_EQ(Motion_GetCurSpeed(handle_, axis), 0);
    // Started again without entering the mode: the controller refuses it.
    EXPECT_EQ(Motion_Vmove_Start(handle_, axis), 100007);
    // Command 29 is the enter and 30 the start. The enter went out once but the start twice, which
    // shows that the refused start did reach the controller: the link does not track the mode
    // itself.
    EXPECT_EQ(requests_of(29).size(), 1u);
    EXPECT_EQ(requests_of(30).size(), 2u);
}

// The Datum button: axes 0 and 1 home; the state is 2, then 1.
TEST_P(Motion, HomingGivesStateTwoThenOne)
{
    ASSERT_EQ(Motion_Home_FindOrigin(handle_, 0), 0);
    ASSERT_EQ(Motion_Home_FindOrigin(handle_, 1), 0);
    // Starts at 0, a value neither expectation accepts, so the 2 below must have come from the
    // reply.
    unsigned char state = 0;
    ASSERT_EQ(QMXGetState(handle_, &state), 0);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(Motion_Home_IfHoming(handle_, 1), 1);
    // Axis 2 was not sent home, so the answer is per axis and does not merely follow the overall
    // state of 2.
    EXPECT_EQ(Motion_Home_IfHoming(handle_, 2), 0);
    // At most ten further reads; the loop ends early when the state leaves 2. The check after it
    // tells a finished homing from one that ran out of reads.
    for (int i = 0; i < 10 && state == 2; ++i)
        ASSERT_EQ(QMXGetState(handle_, &state), 0);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(Motion_Home_IfHoming(handle_, 1), 0);
    EXPECT_EQ(machine_.state().axes[1].states[0], 1);
}

TEST_P(Motion, PointMoveReachesItsAimAndPositionsAreSet)
{
    // Setting a position needs no mode, unlike the relative distance below, which is refused with
    // 100007 until point mode is entered.
    ASSERT_EQ(Motion_SetPulsePositon(handle_, 1, 1000), 0);
    EXPECT_EQ(Motion_GetPulsePositon(handle_, 1), 1000);
    EXPECT_EQ(Motion_Pmove_SetRelative(handle_, 1, 500), 100007); // not entered
    ASSERT_EQ(Motion_Pmove_Enter(handle_, 1), 0);
    ASSERT_EQ(Motion_Pmove_SetRelative(handle_, 1, 500), 0);
    EXPECT_EQ(Motion_Pmove_GetRelative(handle_, 1), 500);
    ASSERT_EQ(Motion_Pmove_Start(handle_, 1), 0);
    // The aim is already absolute: the position 1000 plus the distance 500. It is read before the
    // wait, so it does not depend on the move having finished.
    EXPECT_EQ(Motion_GetAimPositon(handle_, 1), 1500);
    ASSERT_TRUE(wait_done(1));
    EXPECT_EQ(Motion_GetPulsePositon(handle_, 1), 1500);
    // No second enter is needed: point mode outlasts a finished move, while the jog above lost its
    // mode with the stop. The target is absolute, so the axis ends at -300 and not at 1500 - 300 =
    // 1200.
    ASSERT_EQ(Motion_Pmove_SetAbsolute(handle_, 1, -300), 0);
    ASSERT_EQ(Motion_Pmove_Start(handle_, 1), 0);
    ASSERT_TRUE(wait_done(1));
    EXPECT_EQ(Motion_GetPulsePositon(handle_, 1), -300);
    EXPECT_EQ(Motion_Pmove_GetAbsolute(handle_, 1), -300);
    // The encoder setter sends the pulse setter's request.
    ASSERT_EQ(Motion_SetEncoderPositon(handle_, 2, 77), 0);
    EXPECT_EQ(Motion_GetPulsePositon(handle_, 2), 77);
    // The encoder reading is held apart from the pulse position that both setters write, so the
    // test has to plant it in the machine.
    machine_.update([](sim::MachineState& m) { m.axes[0].direct.encoder = -5; });
    EXPECT_EQ(Motion_GetEncoderPositon(handle_, 0), -5);
    // An axis the controller does not have.
    EXPECT_EQ(Motion_Pmove_Enter(handle_, 5), 100004);
    // A position read has no error code; a missing axis reads as 0, which looks the same as an
    // axis standing at 0.
    EXPECT_EQ(Motion_GetPulsePositon(handle_, 5), 0);
}

// An interpolation: enter, a line, an arc, the end, the start; the buffer
// drains one entry a poll and check-down then reads 1.
TEST_P(Motion, InterpolationDrainsItsBuffer)
{
    const std::uint8_t axes[] = {0, 1};
    const std::int32_t line[] = {400, -800};
    EXPECT_EQ(Motion_Liner_LineN(handle_, 0, 1, 0, 2, axes, line, 0), 100007); // not entered
    EXPECT_EQ(Motion_Liner_Start(handle_, 0), 100007);
    ASSERT_EQ(Motion_Liner_Enter(handle_, 0, 2, axes), 0);
    // The free space before anything is queued. Later checks compare with it, so the test does not
    // depend on the size of the buffer.
    const std::uint16_t space = Motion_Liner_GetRemainBufferSpace(handle_, 0);
    ASSERT_EQ(Motion_Liner_AddSpeedLimition(handle_, 0, 2500), 0);
    ASSERT_EQ(Motion_Liner_LineN(handle_, 0, 11, 0, 2, axes, line, 0), 0);
    ASSERT_EQ(Motion_Liner_Arc(handle_, 0, 12, 0, 1, 0, 0, 0, 100, 100, 0, 0), 0);
    // The speed limit was also sent after the first reading, yet the space fell by 2: the line and
    // the arc take a place each and the limit takes none.
    EXPECT_EQ(Motion_Liner_GetRemainBufferSpace(handle_, 0), space - 2);
    ASSERT_EQ(Motion_Liner_AddEnd(handle_, 0), 0);
    EXPECT_EQ(Motion_Liner_GetState(handle_, 0), 0);
    ASSERT_EQ(Motion_Liner_Start(handle_, 0), 0);
    int polls = 0;
    // Each pass sends one check-down, which also moves the simulated buffer on. The bound of ten
    // keeps a buffer that does not drain from hanging the test, and the check after the loop
    // reports that case.
    while (Motion_Liner_CheckDown(handle_, 0) != 1 && polls < 10)
        ++polls;
    EXPECT_LT(polls, 10);
    EXPECT_EQ(Motion_Liner_CheckDown(handle_, 0), 1);
    EXPECT_EQ(Motion_Liner_GetRemainBufferSpace(handle_, 0), space);
    // The mark stays at that of the last entry run, 12 for the arc, after the buffer is empty.
    EXPECT_EQ(Motion_Liner_GetCurMark(handle_, 0), 12);
    // The expected positions are the line's targets even though the arc came after it: the
    // simulator counts the arc, as checked below, without these positions changing.
    EXPECT_EQ(Motion_GetPulsePositon(handle_, 0), 400);
    EXPECT_EQ(Motion_GetPulsePositon(handle_, 1), -800);
    const auto liner = machine_.state().liner;
    EXPECT_EQ(liner.lines, 1u);
    EXPECT_EQ(liner.arcs, 1u);
    EXPECT_EQ(liner.speed_limit, 2500);
    EXPECT_TRUE(liner.ended);
}

TEST_P(Motion, CompareAndEncoderFlags)
{
    ASSERT_EQ(Motion_Compare_Config(handle_, 1, 9, 0), 0);
    // Each variable starts with a value other than the one expected, so an output that is not
    // written shows up; c starts at 7 because 0 is expected.
    unsigned char a = 0, b = 0, c = 7;
    ASSERT_EQ(Motion_Compare_GetConfig(handle_, &a, &b, &c), 0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 9);
    EXPECT_EQ(c, 0);
    const std::uint16_t space = Motion_Compare_GetPointsSpace(handle_);
    ASSERT_EQ(Motion_Compare_AddPoint(handle_, 1000, 0, 1, 5), 0);
    ASSERT_EQ(Motion_Compare_AddPoint(handle_, 2000, 0, 1, 5), 0);
    EXPECT_EQ(Motion_Compare_GetPointsSpace(handle_), space - 2);
    // No axis moves in this test, so the machine is told that one point has been passed. The
    // current point is then the second in the list, 2000.
    machine_.update([](sim::MachineState& m) { m.compare.runned = 1; });
    std::int32_t point = 0;
    ASSERT_EQ(Motion_Compare_GetCurPoint(handle_, &point), 0);
    EXPECT_EQ(point, 2000);
    EXPECT_EQ(Motion_Compare_GetPointsRunned(handle_), 1);
    ASSERT_EQ(Motion_Compare_ClearAllPoint(handle_), 0);
    EXPECT_EQ(Motion_Compare_GetPointsSpace(handle_), space);

    // The flags and the latched position are planted directly in the machine. Each flag is then
    // read as 1, cleared by its own call and read again as 0.
    machine_.update([](sim::MachineState& m) {
        m.axes[1].direct.latch_flag = 1;
        m.axes[1].direct.latch_position = 4321;
        m.axes[1].direct.ez_flag = 1;
        m.axes[1].direct.counter_flag = 1;
    });
    EXPECT_EQ(Motion_Encoder_GetLatchPos(handle_, 1), 4321);
    EXPECT_EQ(Motion_Encoder_GetLatchFlag(handle_, 1), 1);
    EXPECT_EQ(Motion_Encoder_GetEzFlag(handle_, 1), 1);
    EXPECT_EQ(Motion_Encoder_GetCounterFlag(handle_, 1), 1);
    ASSERT_EQ(Motion_Encoder_ClearLatchFlag(handle_, 1), 0);
    ASSERT_EQ(Motion_Encoder_ClearEzFlag(handle_, 1), 0);
    ASSERT_EQ(Motion_Encoder_ResetCounterFlag(handle_, 1), 0);
    EXPECT_EQ(Motion_Encoder_GetLatchFlag(handle_, 1), 0);
    EXPECT_EQ(Motion_Encoder_GetEzFlag(handle_, 1), 0);
    EXPECT_EQ(Motion_Encoder_GetCounterFlag(handle_, 1), 0);

    ASSERT_EQ(Motion_HandWheel_Set(handle_, 1, 0x0203, 0), 0);
    std::uint16_t value = 0;
    unsigned char flag = 0;
    // Set through axis 1 but read for axis 2: the same value comes back, so it does not belong to
    // a single axis. The flag reads 1 although the set call passed 0 as its last argument, so it
    // does not echo that argument.
    ASSERT_EQ(Motion_HandWheel_GetConfig(handle_, 2, &value, &flag), 0);
    EXPECT_EQ(value, 0x0203);
    EXPECT_EQ(flag, 1);
}

// The controller never sizes a copy: a reply of 10 values on a 3-axis link
// writes exactly 3, and the places past them keep their sentinels.
TEST_P(Motion, AllPulsePositionsCopyNoMoreThanTheLinkHasAxes)
{
    sim::Bytes data;
    // Builds the reply as ten 32-bit values, 1 to 10, low byte first: the value fits the first
    // byte and the other three are 0.
    for (std::uint32_t v = 1; v <= 10; ++v)
        for (int k = 0; k < 4; ++k)
            data.push_back(static_cast<std::uint8_t>(k == 0 ? v : 0));
    // The 6 is the length of the request, which is a bare header with no axis. The handler holds
    // its own copy of data, so it does not depend on the local variable.
    controller_.set_command(11, {6, [data](sim::ControllerModel&, const sim::Request&) { return sim::Answer{0, data}; }});
    // The premise of the test: if the link had a different number of axes, the three positions
    // checked below would be the wrong count.
    ASSERT_EQ(QMXGetAxises(handle_), 3);
    std::int32_t positions[10];
    std::fill(std::begin(positions), std::end(positions), ztest::kUntouchedInt);
    ASSERT_EQ(Motion_GetAllPulsePositon(handle_, positions), 0);
    EXPECT_EQ(positions[0], 1);
    EXPECT_EQ(positions[1], 2);
    EXPECT_EQ(positions[2], 3);
    for (int i = 3; i < 10; ++i)
        EXPECT_EQ(positions[i], ztest::kUntouchedInt) << i;
    // The per-axis readers stay within the reply.
    EXPECT_EQ(Motion_GetPulsePositon(handle_, 9), 10);
    // Index 9 gave the tenth value, so a single read is bounded by the reply's length and not by
    // the three axes. Index 10 is the first past the reply and gives 0.
    EXPECT_EQ(Motion_GetPulsePositon(handle_, 10), 0);
    EXPECT_EQ(Motion_GetPulsePositon(handle_, 255), 0);
}

// Refusals before anything is sent.
TEST_P(Motion, BadListsSendNothing)
{
    // Counted from here and not from zero, since the fixture may have exchanged messages before
    // the test body ran.
    const std::size_t before = controller_.requests().size();
    const std::uint8_t twice[] = {1, 2, 1};
    const std::int32_t positions[] = {1, 2, 3};
    // The repeated axis 1 is the one thing wrong with this list. The next call shows that a count
    // of 0 is a success that sends nothing. A count of 256 would become 0 in the message's single
    // count byte, so it has to be refused before it is narrowed.
    EXPECT_EQ(Motion_Liner_LineN(handle_, 0, 0, 0, 3, twice, positions, 0), 2);
    EXPECT_EQ(Motion_Liner_LineN(handle_, 0, 0, 0, 0, twice, positions, 0), 0);
    EXPECT_EQ(Motion_Liner_LineN(handle_, 0, 0, 0, -1, twice, positions, 0), 2);
    EXPECT_EQ(Motion_Liner_LineN(handle_, 0, 0, 0, 256, twice, positions, 0), 2);
    EXPECT_EQ(Motion_Liner_LineN(handle_, 0, 0, 0, 2, twice, nullptr, 0), 2);
    // The axes 0 to 32 are all different, so the refusal of 33 can come from the count alone and
    // not from a repeated axis.
    std::uint8_t many[33] = {};
    for (std::uint8_t i = 0; i < 33; ++i)
        many[i] = i;
    EXPECT_EQ(Motion_Liner_Enter(handle_, 0, 33, many), 2);
    EXPECT_EQ(Motion_Liner_Enter(handle_, 0, -1, many), 2);
    EXPECT_EQ(controller_.requests().size(), before);
    // Thirty-two axes are taken.
    EXPECT_EQ(Motion_Liner_Enter(handle_, 0, 32, many), 0);
    // The simulator keeps all 32 axes, although the link reports three: enter does not check the
    // list against the axes that exist.
    EXPECT_EQ(machine_.state().liner.axes.size(), 32u);
}

INSTANTIATE_TEST_SUITE_P(Over, Motion, ztest::kBothTransports, ztest::transport_name);

// Each malformed message of the family below is a violation and is refused.
TEST(MotionSimulator, MalformedRequestsAreViolations)
{
    // Each entry gives a command number and the bytes after the header. A line needs 8 bytes plus
    // 5 per axis, so one axis takes 13 and the short one has 12. The line of two axes has its full
    // 18 bytes but names axis 1 twice. The enter of 33 axes has a matching length, so its count
    // alone is refused. A parameter address is the number, 0, the axis and 0: 2B 00 01 00 gives
    // axis 1 to parameter 43, which takes none. A byte parameter must leave its last three value
    // bytes 0.
    ztest::expect_each_a_violation({
        {"check-down without its axis", 3, ""},
        {"velocity start one byte long", 30, "00 00"},
        {"pulse position one byte short", 13, "00 00 00 00"},
        {"compare point one byte long", 87, "00 00 00 00 00 00 00 00 00 00 00"},
        {"arc one byte short", 60, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"line of no axes", 59, "00 00 00 00 00 00 00 00"},
        {"line one byte short", 59, "00 00 01 00 00 00 00 00 00 00 00 00"},
        {"line naming two axes for one count", 59, "00 00 02 00 00 00 00 00 01 00 00 00 02 00 00 00 01 01"},
        {"enter of 33 axes", 43,
         "00 21 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F 20"},
        {"enter with a count its bytes do not match", 43, "00 02 00"},
        {"parameter 25", 1, "19 00 00 00"},
        {"parameter 40", 6, "28 00 00 00 00 00 00 00"},
        {"parameter 55", 1, "37 00 00 00"},
        {"controller parameter with axis 1", 1, "2B 00 01 00"},
        {"byte parameter with reserved bytes set", 6, "07 00 00 00 01 00 01 00"},
        {"parameter read one byte long", 1, "03 00 01 00 00"},
    });
}

} // namespace
