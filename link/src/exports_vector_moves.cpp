// Vector moves of several axes.
#include <algorithm>
#include <array>

#include "axis_replies.h"
#include "export_guard.h"
#include "machine_fields.h"
#include "message_builders.h"
#include "vector_lines.h"
#include "zentrac/zentrac.h"

using zentrac::SendFields;
using zentrac::WithLink;
using Link = zentrac::ControllerLink;
using W = qm::ByteWriter;

namespace {

// There is no code here for line moves, because those go through PackVectorLines. kDecelStop lies
// outside the 1100 range and is sent with kVectorAxis as its argument.
enum Code : std::uint16_t {
    kVectorStart = 1102,
    kVectorState = 1103,
    kVectorSpace = 1104,
    kVectorArc = 1106,
    kVectorEnd = 1110,
    kSpeedLimit = 1113,
    kRunLength = 1114,
    kPause = 1115,
    kDecelStop = 1088,
};

// Declared as int so that lambdas returning it next to int results deduce a single return type
// without casts.
constexpr int kBad = LINK_ERR_BAD_ARGUMENT;
// Points of one 1109 message of QMXVectMoveMultiLine2.
constexpr std::size_t kPiecePoints = 166;

// Checks the whole request before the first message goes out, so a bad value in the last point
// can't leave the first part of a path already sent.
int multi_line(Link& link, std::uint8_t axis1, std::uint8_t axis2, std::uint16_t count, const double* points,
               const double* speeds, std::uint8_t mode)
{
    // Comes before the pointer checks, so an empty path succeeds even with null arrays.
    if (count == 0)
        return LINK_OK;
    const std::array<std::uint8_t, 2> axes{axis1, axis2};
    std::uint16_t mask = 0;
    // The mask isn't used later; the call is made for its verdict on the axis pair.
    if (!zentrac::VectorAxisMask(axes, mask) || points == nullptr || speeds == nullptr)
        return kBad;
    // Points are stored as interleaved pairs, two doubles for each speed. The largest count,
    // 65535, gives 131070 values, which fits easily in unsigned arithmetic.
    if (!zentrac::VectorValuesFit({points, 2u * count}) || !zentrac::VectorValuesFit({speeds, count}))
        return kBad;
    // Splits the path into pieces of at most 166 points. With 400 points, done takes the values 0,
    // 166 and 332, and n is 166, 166 and 68; the last piece starts at points + 664 and speeds +
    // 332.
    for (std::size_t done = 0; done < count; done += kPiecePoints) {
        const std::size_t n = std::min(kPiecePoints, count - done);
        int rc = zentrac::PackVectorLines(link, axes, n, points + 2 * done, speeds + done, mode);
        // Stops at the first failure. Pieces sent before it are not taken back, so an error
        // doesn't mean that nothing was sent.
        if (rc != LINK_OK)
            return rc;
    }
    return LINK_OK;
}

// Converts all five doubles to wire floats first and sends only when each one fits, so a refused
// value causes no message.
int arc(Link& link, std::uint8_t axis1, std::uint8_t axis2, const std::array<double, 4>& values, std::uint8_t kind,
        double value, std::uint8_t mode)
{
    if (axis1 == axis2)
        return kBad;
    std::array<float, 4> wire{};
    float single = 0;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!zentrac::ToWireFloat(values[i], wire[i]))
            return kBad;
    if (!zentrac::ToWireFloat(value, single))
        return kBad;
    // The field order is the wire format: four single bytes, then value, then a, b, c and d, 24
    // bytes in all. Note that value goes ahead of the four coordinates, although the export takes
    // it after them.
    return SendFields(link, kVectorArc, [&](W& w) {
        w.u8(mode);
        w.u8(axis1);
        w.u8(axis2);
        w.u8(kind);
        w.f32(single);
        for (float f : wire)
            w.f32(f);
    });
}

} // namespace

extern "C" {

ZENTRAC_API int QMXVectMoveStart(ControllerHandle h)
{
    return WithLink(h, [&](Link& link) { return zentrac::SendCommand(link, kVectorStart); });
}

ZENTRAC_API int QMXVectMoveEnd(ControllerHandle h)
{
    return WithLink(h, [&](Link& link) { return zentrac::SendCommand(link, kVectorEnd); });
}

// The conditional dereferences state only when it isn't null, so a null pointer sends no query.
ZENTRAC_API int QMXGetVectMoveState(ControllerHandle h, std::uint8_t* state)
{
    return WithLink(h, [&](Link& link) {
        return state == nullptr ? kBad : zentrac::QueryByte(link, kVectorState, *state);
    });
}

ZENTRAC_API int QMXGetVectMoveRemainSpace(ControllerHandle h, std::int32_t* space)
{
    return WithLink(h, [&](Link& link) {
        return space == nullptr ? kBad : zentrac::QueryInt(link, kVectorSpace, *space);
    });
}

// Treats a single move as a path of one point with one axis. The addresses of the by-value
// parameters serve as one-element arrays and are valid for the length of the call.
ZENTRAC_API int QMXVectMoveLine1(ControllerHandle h, std::uint8_t axis, double position, double speed,
                                 std::uint8_t mode)
{
    return WithLink(h, [&](Link& link) {
        const std::uint8_t axes[] = {axis};
        return zentrac::PackVectorLines(link, axes, 1, &position, &speed, mode);
    });
}

// The entries of axes and point must stay in the same order, since a coordinate is matched to its
// axis by position alone.
ZENTRAC_API int QMXVectMoveLine2(ControllerHandle h, std::uint8_t axis1, double position1, std::uint8_t axis2,
                                 double position2, double speed, std::uint8_t mode)
{
    return WithLink(h, [&](Link& link) {
        const std::uint8_t axes[] = {axis1, axis2};
        const double point[] = {position1, position2};
        return zentrac::PackVectorLines(link, axes, 1, point, &speed, mode);
    });
}

ZENTRAC_API int QMXVectMoveMultiLine2(ControllerHandle h, std::uint8_t axis1, std::uint8_t axis2,
                                      std::uint16_t count, const double* points, const double* speeds,
                                      std::uint8_t mode)
{
    return WithLink(h, [&](Link& link) { return multi_line(link, axis1, axis2, count, points, speeds, mode); });
}

ZENTRAC_API int QMXVectMoveArc(ControllerHandle h, std::uint8_t axis1, std::uint8_t axis2, double a, double b,
                               double c, double d, std::uint8_t kind, double value, std::uint8_t mode)
{
    return WithLink(h, [&](Link& link) { return arc(link, axis1, axis2, {a, b, c, d}, kind, value, mode); });
}

// A speed that can't be expressed as a wire float gives kBad and leaves the present limit alone.
ZENTRAC_API int QMXVectMoveSetSpeedLimition(ControllerHandle h, double speed)
{
    return WithLink(h, [&](Link& link) {
        float f = 0;
        return zentrac::ToWireFloat(speed, f) ? zentrac::SendFloatCommand(link, kSpeedLimit, f) : kBad;
    });
}

// The handle isn't looked up, so even an invalid one gets LINK_ERR_NOT_SUPPORTED.
ZENTRAC_API int QMXWaitVectLength(ControllerHandle, double)
{
    return LINK_ERR_NOT_SUPPORTED;
}

ZENTRAC_API int QMXGetCurRunVectLength(ControllerHandle h, double* length)
{
    return WithLink(h, [&](Link& link) {
        if (length == nullptr)
            return kBad;
        float f = 0;
        int rc = zentrac::QueryFloat(link, kRunLength, f);
        // The result is written only on success, so the caller's value survives a failed query.
        // Widening the float to double loses nothing.
        if (rc == LINK_OK)
            *length = f;
        return rc;
    });
}

// Pause and stop differ only in their code; both pass kVectorAxis as the byte argument.
ZENTRAC_API int QMXVectMovePause(ControllerHandle h)
{
    return WithLink(h, [&](Link& link) { return zentrac::SendByteCommand(link, kPause, zentrac::kVectorAxis); });
}

ZENTRAC_API int QMXVectMoveStop(ControllerHandle h)
{
    return WithLink(h, [&](Link& link) {
        return zentrac::SendByteCommand(link, kDecelStop, zentrac::kVectorAxis);
    });
}

} // extern "C"
