// Motion_ exports of single axes: stops, positions, point and velocity
// moves, homing, the hand wheel and the encoder flags.
#include <algorithm>

#include "motion_calls.h"
#include "zentrac/zentrac.h"

using namespace zentrac::motion;
using zentrac::QueryWithLink;
using zentrac::WithLink;
using Link = zentrac::ControllerLink;

namespace {

// The fixed underlying type lets these constants pass as the std::uint16_t code argument without a
// cast. The unnamed namespace keeps them apart from the enum of the same name in the liner
// exports, where kDeclStop is 50 and not 4.
enum Code : std::uint16_t {
    kCheckDown = 3,
    kDeclStop = 4,
    kImdStop = 5,
    kStopReason = 8,
    kPulsePosition = 11,
    kEncoderPosition = 12,
    kSetPulsePosition = 13,
    kAimPosition = 15,
    kCurSpeed = 18,
    kPmoveEnter = 21,
    kPmoveSetRelative = 22,
    kPmoveSetAbsolute = 23,
    kPmoveGetRelative = 24,
    kPmoveGetAbsolute = 25,
    kPmoveStart = 26,
    kVmoveEnter = 29,
    kVmoveStart = 30,
    kVmoveSetSpeed = 31,
    kVmoveSetDir = 32,
    kVmoveGetSpeed = 33,
    kVmoveGetDir = 34,
    kHomeFindOrigin = 36,
    kHomeIfHoming = 37,
    kHandWheelGetConfig = 39,
    kHandWheelSet = 40,
    kHandWheelEnter = 41,
    kLatchPos = 92,
    kLatchFlag = 93,
    kClearLatchFlag = 94,
    kEzFlag = 95,
    kClearEzFlag = 96,
    kCounterFlag = 97,
    kResetCounterFlag = 98,
};

// Travels in the place of an axis number. Motion_DeclStop called with axis 255 therefore makes the
// same call as Motion_DeclStopAll, so 255 cannot be used for a real axis.
constexpr std::uint8_t kAllAxes = 255;
// One 16-bit value and one flag byte, as Motion_HandWheel_GetConfig reads them.
constexpr std::size_t kHandWheelConfigBytes = 3;

// The reply data of a message of the code alone.
int query_data(Link& link, std::uint16_t code, zentrac::ReplyMessage& reply)
{
    // The empty callback adds no fields to the request. The reply belongs to the caller because
    // its view is read after this function has returned.
    return zentrac::ExecuteFields(link, code, reply, [](qm::ByteWriter&) {});
}

// value: the one at the axis's place of a reply of one value per axis;
// 0 when the reply does not reach it.
std::int32_t value_at_axis(ControllerHandle h, std::uint16_t code, std::uint8_t axis)
{
    // The 0 given here is the fallback result. It is also an ordinary position, so a caller cannot
    // tell a failed read from an axis standing at 0.
    return QueryWithLink<std::int32_t>(h, 0, [&](Link& link, std::int32_t& v) -> int {
        zentrac::ReplyMessage reply;
        const int rc = query_data(link, code, reply);
        if (rc != LINK_OK)
            return rc;
        // The request names no axis; the axis only picks a place in the reply. Axis 2 reads the
        // four bytes at offset 8 behind the header, and i32_at answers false when the reply ends
        // before them.
        const bool held = zentrac::ReplyReader(reply.view()).i32_at(zentrac::kReplyHeader + 4u * axis, v);
        return held ? LINK_OK : LINK_ERR_NO_TRANSPORT;
    });
}

} // namespace

extern "C" {

ZENTRAC_API unsigned char Motion_CheckDown(ControllerHandle h, std::uint8_t axis)
{
    return AxisFlag(h, kCheckDown, axis);
}

// One request with 255 as the axis, not a loop over the axes.
ZENTRAC_API unsigned char Motion_CheckAllDown(ControllerHandle h)
{
    return AxisFlag(h, kCheckDown, kAllAxes);
}

// Differs from Motion_ImdStop only in the code sent, 4 against 5. The axis is passed on as given,
// without a comparison with the link's axis count.
ZENTRAC_API int Motion_DeclStop(ControllerHandle h, std::uint8_t axis)
{
    return ByteCode(h, kDeclStop, axis);
}

ZENTRAC_API int Motion_ImdStop(ControllerHandle h, std::uint8_t axis)
{
    return ByteCode(h, kImdStop, axis);
}

ZENTRAC_API int Motion_DeclStopAll(ControllerHandle h)
{
    return ByteCode(h, kDeclStop, kAllAxes);
}

ZENTRAC_API int Motion_ImdStopAll(ControllerHandle h)
{
    return ByteCode(h, kImdStop, kAllAxes);
}

ZENTRAC_API std::int32_t Motion_GetStopReason(ControllerHandle h, std::uint8_t axis)
{
    return AxisValue(h, kStopReason, axis);
}

// Queries the values of all axes and keeps one. To read several axes, Motion_GetAllPulsePositon
// needs a single exchange where this needs one for each axis.
ZENTRAC_API std::int32_t Motion_GetPulsePositon(ControllerHandle h, std::uint8_t axis)
{
    return value_at_axis(h, kPulsePosition, axis);
}

// positions must have room for link.axis_count() values. The null test sits inside WithLink
// because the lambda needs a resolved Link, so a bad handle is dealt with before a bad pointer.
ZENTRAC_API int Motion_GetAllPulsePositon(ControllerHandle h, std::int32_t* positions)
{
    return WithLink(h, [&](Link& link) -> int {
        // Tested before the query, so a null array causes no traffic.
        if (positions == nullptr)
            return LINK_ERR_BAD_ARGUMENT;
        zentrac::ReplyMessage reply;
        const int rc = query_data(link, kPulsePosition, reply);
        if (rc != LINK_OK)
            return rc;
        // The caller's array holds the link's axes; the reply never sizes the copy.
        qm::ByteReader r(zentrac::ReplyReader(reply.view()).data());
        // The smaller of what arrived and what the link has. A reply of 14 data bytes on a link of
        // 4 axes gives 14 / 4 = 3 values: the two odd bytes are dropped and positions[3] keeps
        // what the caller had in it.
        const std::size_t count = std::min<std::size_t>(r.size() / 4, link.axis_count());
        // The reader moves on four bytes with each i32(), and count was taken from its size, so
        // the loop cannot run past the data.
        for (std::size_t i = 0; i < count; ++i)
            positions[i] = r.i32();
        return LINK_OK;
    });
}

ZENTRAC_API std::int32_t Motion_GetEncoderPositon(ControllerHandle h, std::uint8_t axis)
{
    return value_at_axis(h, kEncoderPosition, axis);
}

// Takes the value in the argument order axis, value, and hands both to ValueByteCode in that
// order; the setters below do the same.
ZENTRAC_API int Motion_SetPulsePositon(ControllerHandle h, std::uint8_t axis, std::int32_t value)
{
    return ValueByteCode(h, kSetPulsePosition, axis, value);
}

// The controller has only ever been sent code 13 for this request.
ZENTRAC_API int Motion_SetEncoderPositon(ControllerHandle h, std::uint8_t axis, std::int32_t value)
{
    return ValueByteCode(h, kSetPulsePosition, axis, value);
}

ZENTRAC_API std::int32_t Motion_GetAimPositon(ControllerHandle h, std::uint8_t axis)
{
    return value_at_axis(h, kAimPosition, axis);
}

ZENTRAC_API std::int32_t Motion_GetCurSpeed(ControllerHandle h, std::uint8_t axis)
{
    // The query runs before the axis is compared with 255, so that axis still costs an exchange
    // and its answer is then replaced by 0.
    const std::int32_t speed = AxisValue(h, kCurSpeed, axis);
    return axis == kAllAxes ? 0 : speed;
}

// Enter, the setters and Start are separate requests, and nothing in this code remembers which
// have been sent. Keeping them in sequence is up to the caller.
ZENTRAC_API int Motion_Pmove_Enter(ControllerHandle h, std::uint8_t axis)
{
    return ByteCode(h, kPmoveEnter, axis);
}

ZENTRAC_API int Motion_Pmove_SetRelative(ControllerHandle h, std::uint8_t axis, std::int32_t value)
{
    return ValueByteCode(h, kPmoveSetRelative, axis, value);
}

ZENTRAC_API int Motion_Pmove_SetAbsolute(ControllerHandle h, std::uint8_t axis, std::int32_t value)
{
    return ValueByteCode(h, kPmoveSetAbsolute, axis, value);
}

ZENTRAC_API std::int32_t Motion_Pmove_GetRelative(ControllerHandle h, std::uint8_t axis)
{
    return AxisValue(h, kPmoveGetRelative, axis);
}

ZENTRAC_API std::int32_t Motion_Pmove_GetAbsolute(ControllerHandle h, std::uint8_t axis)
{
    return AxisValue(h, kPmoveGetAbsolute, axis);
}

ZENTRAC_API int Motion_Pmove_Start(ControllerHandle h, std::uint8_t axis)
{
    return ByteCode(h, kPmoveStart, axis);
}

ZENTRAC_API int Motion_Vmove_Enter(ControllerHandle h, std::uint8_t axis)
{
    return ByteCode(h, kVmoveEnter, axis);
}

ZENTRAC_API int Motion_Vmove_Start(ControllerHandle h, std::uint8_t axis)
{
    return ByteCode(h, kVmoveStart, axis);
}

ZENTRAC_API int Motion_Vmove_SetSpeed(ControllerHandle h, std::uint8_t axis, std::int32_t speed)
{
    return ValueByteCode(h, kVmoveSetSpeed, axis, speed);
}

// direction goes into the message as given; it is not reduced to 0 or 1 here.
ZENTRAC_API int Motion_Vmove_SetDir(ControllerHandle h, std::uint8_t axis, std::uint8_t direction)
{
    return TwoBytesCode(h, kVmoveSetDir, axis, direction);
}

ZENTRAC_API std::int32_t Motion_Vmove_GetSpeed(ControllerHandle h, std::uint8_t axis)
{
    return AxisValue(h, kVmoveGetSpeed, axis);
}

ZENTRAC_API unsigned char Motion_Vmove_GetDir(ControllerHandle h, std::uint8_t axis)
{
    return AxisByte(h, kVmoveGetDir, axis);
}

ZENTRAC_API int Motion_Home_FindOrigin(ControllerHandle h, std::uint8_t axis)
{
    return ByteCode(h, kHomeFindOrigin, axis);
}

ZENTRAC_API unsigned char Motion_Home_IfHoming(ControllerHandle h, std::uint8_t axis)
{
    return AxisFlag(h, kHomeIfHoming, axis);
}

// value and flag are both required, and both are written or neither: each failure returns before
// the first assignment.
ZENTRAC_API int Motion_HandWheel_GetConfig(ControllerHandle h, std::uint8_t axis, std::uint16_t* value,
                                           unsigned char* flag)
{
    return WithLink(h, [&](Link& link) -> int {
        if (value == nullptr || flag == nullptr)
            return LINK_ERR_BAD_ARGUMENT;
        zentrac::ReplyMessage reply;
        const int rc = zentrac::ExecuteFields(link, kHandWheelGetConfig, reply, [&](qm::ByteWriter& w) { w.u8(axis); });
        if (rc != LINK_OK)
            return rc;
        qm::ByteReader r(zentrac::ReplyReader(reply.view()).data());
        // Tested once for all three bytes before reading. Testing field by field could leave
        // *value changed and *flag not.
        if (!r.has(kHandWheelConfigBytes))
            return LINK_ERR_NO_TRANSPORT;
        *value = r.u16();
        *flag = r.u8() != 0 ? 1 : 0;
        return LINK_OK;
    });
}

// The parameters come as a, value, b, but the message carries a, b, value. Callers see the first
// order and the controller the second, so neither can be changed to match the other.
ZENTRAC_API int Motion_HandWheel_Set(ControllerHandle h, std::uint8_t a, std::uint16_t value, std::uint8_t b)
{
    return WithLink(h, [&](Link& link) -> int {
        return zentrac::SendFields(link, kHandWheelSet, [&](qm::ByteWriter& w) {
            // The order of the writes is the message layout: 1 + 1 + 2 = 4 bytes.
            w.u8(a);
            w.u8(b);
            w.u16(value);
        });
    });
}

ZENTRAC_API int Motion_HandWheel_Enter(ControllerHandle h, std::uint8_t axis)
{
    return ByteCode(h, kHandWheelEnter, axis);
}

// Sends the query alone. Clearing the flag takes a request of its own through
// Motion_Encoder_ClearLatchFlag, so a caller can read flag and position before it clears.
ZENTRAC_API std::int32_t Motion_Encoder_GetLatchPos(ControllerHandle h, std::uint8_t axis)
{
    return AxisValue(h, kLatchPos, axis);
}

ZENTRAC_API unsigned char Motion_Encoder_GetLatchFlag(ControllerHandle h, std::uint8_t axis)
{
    return AxisByte(h, kLatchFlag, axis);
}

ZENTRAC_API int Motion_Encoder_ClearLatchFlag(ControllerHandle h, std::uint8_t axis)
{
    return ByteCode(h, kClearLatchFlag, axis);
}

// As with the latch flag, reading sends no clear; Motion_Encoder_ClearEzFlag is the separate
// request for that.
ZENTRAC_API unsigned char Motion_Encoder_GetEzFlag(ControllerHandle h, std::uint8_t axis)
{
    return AxisByte(h, kEzFlag, axis);
}

ZENTRAC_API int Motion_Encoder_ClearEzFlag(ControllerHandle h, std::uint8_t axis)
{
    return ByteCode(h, kClearEzFlag, axis);
}

ZENTRAC_API unsigned char Motion_Encoder_GetCounterFlag(ControllerHandle h, std::uint8_t axis)
{
    return AxisByte(h, kCounterFlag, axis);
}

ZENTRAC_API int Motion_Encoder_ResetCounterFlag(ControllerHandle h, std::uint8_t axis)
{
    return ByteCode(h, kResetCounterFlag, axis);
}

} // extern "C"
