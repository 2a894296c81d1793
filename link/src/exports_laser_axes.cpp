// Laser, frame and single-axis exports.
#include "axis_replies.h"
#include "export_guard.h"
#include "machine_fields.h"
#include "message_builders.h"
#include "zentrac/zentrac.h"

using zentrac::SendFields;
using zentrac::WithLink;
using Link = zentrac::ControllerLink;
using W = qm::ByteWriter;

namespace {

enum Code : std::uint16_t {
    kLaserOn = 200,
    kLaserPower = 201,
    kRunBox = 202,
    kClipBox = 203,
    kStepMove = 1080,
    kJogMove = 1082,
    kCheckDown = 1084,
    kHomeMove = 1085,
    kIfHomeMoving = 1086,
    kImmediateStop = 1087,
    kDecelStop = 1088,
    kChangeSpeed = 1089,
    kPosition = 1090,
    kWorkPosition = 1091,
    kPositionPulses = 1092,
    kSetPosition = 1093,
    kSetPositionPulses = 1094,
    kWorkOrigin = 1095,
    kHandWheelSet = 1100,
    kHandWheelMove = 1101,
    kCurrentSpeed = 1112,
    kAxisPause = 1115,
};

constexpr int kBad = LINK_ERR_BAD_ARGUMENT;

// The one byte of the reply to code with the axis as its payload; any other
// data length is an error (1 when it is missing, 100 when there is more).
int query_axis_flag(Link& link, std::uint16_t code, std::uint8_t axis, std::uint8_t* out)
{
    if (out == nullptr)
        return kBad;
    // The reply goes into a local first, so *out keeps its old value unless exactly one byte
    // arrived.
    std::uint8_t value = 0;
    std::size_t length = 0;
    int rc = zentrac::SendTextCommand(link, code, &axis, 1, &value, 1, &length);
    if (rc != LINK_OK)
        return rc;
    // Still needed after a successful exchange: a reply with no data leaves length at 0, and value
    // would then be just its initial 0.
    if (length != 1)
        return LINK_ERR_NO_TRANSPORT;
    *out = value;
    return LINK_OK;
}

// A float and an axis byte: 11 bytes.
int float_axis(Link& link, std::uint16_t code, std::uint8_t axis, double value)
{
    float f = 0;
    // The double is narrowed to a float, which holds about seven significant digits. A value that
    // cannot be converted is refused before anything is sent.
    if (!zentrac::ToWireFloat(value, f))
        return kBad;
    // The float goes before the axis on the wire, the reverse of the parameter order.
    return SendFields(link, code, [&](W& w) { w.f32(f); w.u8(axis); });
}

} // namespace

extern "C" {

ZENTRAC_API int QMXLaserOn(ControllerHandle h, std::uint8_t on)
{
    return WithLink(h, [&](Link& link) { return zentrac::SendByteCommand(link, kLaserOn, on); });
}

ZENTRAC_API int QMXLaserPower(ControllerHandle h, std::uint8_t mode, float first, float second)
{
    return WithLink(h, [&](Link& link) {
        // These are floats already, so they are only tested, not converted. Both must pass before
        // the message is built.
        if (!zentrac::IsWireFloat(first) || !zentrac::IsWireFloat(second))
            return kBad;
        // mode is the first parameter but the last byte: two floats and the mode make a payload of
        // 9 bytes.
        return SendFields(link, kLaserPower, [&](W& w) { w.f32(first); w.f32(second); w.u8(mode); });
    });
}

ZENTRAC_API int QMXMoveEdge(ControllerHandle h, std::uint8_t flag, std::uint8_t mode, float a, float b, float c,
                            float d)
{
    return WithLink(h, [&](Link& link) {
        // The array fixes the wire order a, b, c, d and lets all four be tested before any is
        // written, so one bad value stops the whole command.
        const float values[] = {a, b, c, d};
        for (float v : values)
            if (!zentrac::IsWireFloat(v))
                return kBad;
        // flag picks the command and is not sent itself: 0 gives 202, anything else 203. The
        // payload is four floats and the mode, 17 bytes.
        return SendFields(link, flag != 0 ? kClipBox : kRunBox, [&](W& w) {
            for (float v : values)
                w.f32(v);
            w.u8(mode);
        });
    });
}

ZENTRAC_API int QMXPMove(ControllerHandle h, std::uint8_t axis, double distance, std::uint8_t mode)
{
    return WithLink(h, [&](Link& link) {
        float f = 0;
        if (!zentrac::ToWireFloat(distance, f))
            return kBad;
        // The distance leads and the axis and mode follow, so this is the float_axis layout with
        // one more byte.
        return SendFields(link, kStepMove, [&](W& w) { w.f32(f); w.u8(axis); w.u8(mode); });
    });
}

ZENTRAC_API int QMXVMove(ControllerHandle h, std::uint8_t axis, std::uint8_t direction)
{
    return WithLink(h, [&](Link& link) {
        // direction is sent as given; no value is refused here.
        return SendFields(link, kJogMove, [&](W& w) { w.u8(axis); w.u8(direction); });
    });
}

ZENTRAC_API int QMXCheckDown(ControllerHandle h, std::uint8_t axis, std::uint8_t* done)
{
    // done receives the controller's byte unchanged, and only when the call succeeds.
    return WithLink(h, [&](Link& link) { return query_axis_flag(link, kCheckDown, axis, done); });
}

ZENTRAC_API int QMXHomeMove(ControllerHandle h, std::uint8_t axis)
{
    return WithLink(h, [&](Link& link) { return zentrac::SendByteCommand(link, kHomeMove, axis); });
}

ZENTRAC_API int QMXIfHomeMoveing(ControllerHandle h, std::uint8_t axis, std::uint8_t* homing)
{
    return WithLink(h, [&](Link& link) { return query_axis_flag(link, kIfHomeMoving, axis, homing); });
}

ZENTRAC_API int QMXImdStop(ControllerHandle h, std::uint8_t axis)
{
    return WithLink(h, [&](Link& link) { return zentrac::SendByteCommand(link, kImmediateStop, axis); });
}

ZENTRAC_API int QMXEmgStop(ControllerHandle h)
{
    // There is no separate command for this: it is QMXImdStop, code 1087, with kAllAxes in place
    // of one axis. A change to QMXImdStop therefore changes the emergency stop as well.
    return QMXImdStop(h, zentrac::kAllAxes);
}

ZENTRAC_API int QMXDecelStop(ControllerHandle h, std::uint8_t axis)
{
    return WithLink(h, [&](Link& link) { return zentrac::SendByteCommand(link, kDecelStop, axis); });
}

ZENTRAC_API int QMXChangeSpeed(ControllerHandle h, std::uint8_t axis, double speed)
{
    // Shares float_axis with QMXSetPosition, so a speed is narrowed and refused by the same rules
    // as a position.
    return WithLink(h, [&](Link& link) { return float_axis(link, kChangeSpeed, axis, speed); });
}

ZENTRAC_API int QMXGetPosition(ControllerHandle h, std::uint8_t axis, double* positions)
{
    // The output pointer is handed on untested, so what happens on null is up to ReadAxisFloats.
    // The same holds for the other position reads and for the speed.
    return WithLink(h, [&](Link& link) { return zentrac::ReadAxisFloats(link, kPosition, false, axis, positions); });
}

ZENTRAC_API int QMXGetWorkPosition(ControllerHandle h, std::uint8_t axis, double* positions)
{
    return WithLink(h, [&](Link& link) {
        return zentrac::ReadAxisFloats(link, kWorkPosition, false, axis, positions);
    });
}

ZENTRAC_API int QMXGetPositionPulses(ControllerHandle h, std::uint8_t axis, std::int32_t* pulses)
{
    return WithLink(h, [&](Link& link) { return zentrac::ReadAxisInts(link, kPositionPulses, axis, pulses); });
}

ZENTRAC_API int QMXGetWorkOriginPosition(ControllerHandle h, std::uint8_t axis, double* positions)
{
    return WithLink(h, [&](Link& link) { return zentrac::ReadAxisFloats(link, kWorkOrigin, false, axis, positions); });
}

ZENTRAC_API int QMXGetCurSpeed(ControllerHandle h, std::uint8_t axis, double* speeds)
{
    // Unlike the three position reads, this one passes true; keep the difference when copying one
    // of these calls.
    return WithLink(h, [&](Link& link) { return zentrac::ReadAxisFloats(link, kCurrentSpeed, true, axis, speeds); });
}

ZENTRAC_API int QMXSetPosition(ControllerHandle h, std::uint8_t axis, double position)
{
    return WithLink(h, [&](Link& link) { return float_axis(link, kSetPosition, axis, position); });
}

ZENTRAC_API int QMXSetPositionPulses(ControllerHandle h, std::uint8_t axis, std::int32_t pulses)
{
    return WithLink(h, [&](Link& link) {
        // Pulses go out as a 32-bit integer, so each count is exact. As a float, 16777217 would
        // become 16777216.
        return SendFields(link, kSetPositionPulses, [&](W& w) { w.i32(pulses); w.u8(axis); });
    });
}

ZENTRAC_API int QMXWaitDown(ControllerHandle, std::uint8_t)
{
    // The handle is not looked up, so the code is the same for a live and an invalid handle, and
    // nothing is sent.
    return LINK_ERR_NOT_SUPPORTED;
}

ZENTRAC_API int QMXWaitPoint(ControllerHandle, std::int32_t, std::int32_t, std::int32_t)
{
    return LINK_ERR_NOT_SUPPORTED;
}

ZENTRAC_API int QMXHandWheelSet(ControllerHandle h, std::uint8_t first, std::uint16_t value, std::uint8_t second)
{
    return WithLink(h, [&](Link& link) {
        // The wire order differs from the parameter order: the two bytes go first and the 16-bit
        // value last, 4 bytes in all.
        return SendFields(link, kHandWheelSet, [&](W& w) { w.u8(first); w.u8(second); w.u16(value); });
    });
}

ZENTRAC_API int QMXHandWheelMove(ControllerHandle h, std::uint8_t first, std::uint8_t second)
{
    return WithLink(h, [&](Link& link) {
        // Two bytes in parameter order, under a code of its own; the 16-bit value belongs to
        // QMXHandWheelSet only.
        return SendFields(link, kHandWheelMove, [&](W& w) { w.u8(first); w.u8(second); });
    });
}

ZENTRAC_API int QMXAxisPause(ControllerHandle h, std::uint8_t axis)
{
    // The payload is the single axis byte, as for the stop commands, with no range test on the
    // axis here.
    return WithLink(h, [&](Link& link) { return zentrac::SendByteCommand(link, kAxisPause, axis); });
}

} // extern "C"
