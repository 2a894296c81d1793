// Motion_ exports of interpolation through the buffer and of position
// compare.
#include <algorithm>
#include <array>

#include "motion_calls.h"
#include "zentrac/zentrac.h"

using namespace zentrac::motion;
using zentrac::QueryWithLink;
using zentrac::SendFields;
using zentrac::WithLink;
using Link = zentrac::ControllerLink;
using W = qm::ByteWriter;

namespace {

// The numbers have gaps, such as 52 and 58, so each constant needs its explicit value; one added
// without a value would simply take its predecessor's plus one.
enum Code : std::uint16_t {
    kEnter = 43,
    kAddAxis = 44,
    kDelAxis = 45,
    kStart = 46,
    kPause = 47,
    kGetState = 48,
    kCheckDown = 49,
    kDeclStop = 50,
    kImdStop = 51,
    kAddEnd = 53,
    kRemainSpace = 54,
    kCurMark = 55,
    kCurSpeed = 56,
    kSpeedLimit = 57,
    kLineN = 59,
    kArc = 60,
    kCompareConfig = 85,
    kCompareClear = 86,
    kCompareAdd = 87,
    kCompareCurPoint = 88,
    kComparePointsRunned = 89,
    kComparePointsSpace = 90,
    kCompareGetConfig = 91,
};

constexpr int kBad = LINK_ERR_BAD_ARGUMENT;
// Tighter than the byte that carries the count: Motion_Liner_Enter refuses 33 axes although 33
// would fit.
constexpr int kMaxEnterAxes = 32;
constexpr int kMaxLineAxes = 255; // the count travels as one byte
// One byte for each of the three outputs of Motion_Compare_GetConfig.
constexpr std::size_t kCompareConfigBytes = 3;

// Every axis of the list at most once.
bool distinct_axes(const std::uint8_t* axes, int count)
{
    // One place for each value a std::uint8_t can have, so no axis number indexes outside it; the
    // braces start them all at false. For the axes 0, 2, 0 the third step finds seen[0] set and
    // the answer is false. The list is read without a null test, so callers must make that test
    // first.
    std::array<bool, 256> seen{};
    for (int i = 0; i < count; ++i) {
        if (seen[axes[i]])
            return false;
        seen[axes[i]] = true;
    }
    return true;
}

} // namespace

extern "C" {

ZENTRAC_API int Motion_Liner_Enter(ControllerHandle h, std::uint8_t a, int count, const std::uint8_t* axes)
{
    return WithLink(h, [&](Link& link) -> int {
        // Refuses a negative count before it is cast to a byte. A null list is accepted only with
        // count 0.
        if (count < 0 || count > kMaxEnterAxes || (count > 0 && axes == nullptr))
            return kBad;
        return SendFields(link, kEnter, [&](W& w) {
            w.u8(a);
            w.u8(static_cast<std::uint8_t>(count));
            // With count 0 this adds nothing and the message ends after a and the zero count. With
            // 3 axes the fields take 2 + 3 = 5 bytes.
            w.bytes(axes, static_cast<std::size_t>(count));
        });
    });
}

ZENTRAC_API int Motion_Liner_AddAxis(ControllerHandle h, std::uint8_t a, std::uint8_t b)
{
    return TwoBytesCode(h, kAddAxis, a, b);
}

ZENTRAC_API int Motion_Liner_DelAxis(ControllerHandle h, std::uint8_t a, std::uint8_t b)
{
    return TwoBytesCode(h, kDelAxis, a, b);
}

ZENTRAC_API int Motion_Liner_Start(ControllerHandle h, std::uint8_t a)
{
    return ByteCode(h, kStart, a);
}

ZENTRAC_API int Motion_Liner_Pause(ControllerHandle h, std::uint8_t a)
{
    return ByteCode(h, kPause, a);
}

ZENTRAC_API unsigned char Motion_Liner_GetState(ControllerHandle h, std::uint8_t a)
{
    return AxisByte(h, kGetState, a, 1);
}

ZENTRAC_API unsigned char Motion_Liner_CheckDown(ControllerHandle h, std::uint8_t a)
{
    return AxisFlag(h, kCheckDown, a);
}

ZENTRAC_API int Motion_Liner_DeclStop(ControllerHandle h, std::uint8_t a)
{
    return ByteCode(h, kDeclStop, a);
}

ZENTRAC_API int Motion_Liner_ImdStop(ControllerHandle h, std::uint8_t a)
{
    return ByteCode(h, kImdStop, a);
}

ZENTRAC_API int Motion_Liner_AddEnd(ControllerHandle h, std::uint8_t a)
{
    return ByteCode(h, kAddEnd, a);
}

// 0 stands for a failed query as well as for a full buffer, so a caller that waits for space goes
// on waiting after a failure and does not add more.
ZENTRAC_API std::uint16_t Motion_Liner_GetRemainBufferSpace(ControllerHandle h, std::uint8_t a)
{
    return QueryWithLink<std::uint16_t>(h, 0, [&](Link& link, std::uint16_t& v) {
        return zentrac::QueryAxisShort(link, kRemainSpace, a, v);
    });
}

ZENTRAC_API std::int32_t Motion_Liner_GetCurMark(ControllerHandle h, std::uint8_t a)
{
    return AxisValue(h, kCurMark, a);
}

ZENTRAC_API std::int32_t Motion_Liner_GetCurSpeed(ControllerHandle h, std::uint8_t a)
{
    return AxisValue(h, kCurSpeed, a);
}

ZENTRAC_API int Motion_Liner_AddSpeedLimition(ControllerHandle h, std::uint8_t a, std::int32_t value)
{
    return ValueByteCode(h, kSpeedLimit, a, value);
}

// positions[i] belongs to axes[i]; both arrays need count elements. The message order differs from
// the parameter order, so follow the writes below when changing either.
ZENTRAC_API int Motion_Liner_LineN(ControllerHandle h, std::uint8_t a, std::int32_t b, std::uint8_t c, int count,
                                   const std::uint8_t* axes, const std::int32_t* positions, std::uint8_t d)
{
    return WithLink(h, [&](Link& link) -> int {
        // Comes before the other checks: an empty line is a success without an exchange, even when
        // both arrays are null.
        if (count == 0)
            return LINK_OK;
        // The order matters, because distinct_axes reads count entries of axes. The range and null
        // tests before it stop the evaluation first.
        if (count < 0 || count > kMaxLineAxes || axes == nullptr || positions == nullptr ||
            !distinct_axes(axes, count))
            return kBad;
        // Four single bytes, then b, then all positions, and the axis numbers last. For 2 axes
        // that is 4 + 4 + 8 + 2 = 18 bytes; for 255 it is 4 + 4 + 1020 + 255 = 1283.
        return SendFields(link, kLineN, [&](W& w) {
            w.u8(a);
            w.u8(c);
            w.u8(static_cast<std::uint8_t>(count));
            w.u8(d);
            w.i32(b);
            for (int i = 0; i < count; ++i)
                w.i32(positions[i]);
            w.bytes(axes, static_cast<std::size_t>(count));
        });
    });
}

// hh is spelled with two letters because h is already the handle.
ZENTRAC_API int Motion_Liner_Arc(ControllerHandle h, std::uint8_t a, std::int32_t b, std::uint8_t c, std::uint8_t d,
                                 std::uint8_t e, std::int32_t f, std::int32_t g, std::int32_t hh, std::int32_t i,
                                 std::uint8_t j, std::uint8_t k)
{
    return WithLink(h, [&](Link& link) -> int {
        return SendFields(link, kArc, [&](W& w) {
            // The fields take 4 + 5 * 4 + 2 = 26 bytes. As in Motion_Liner_LineN, b follows the
            // leading four bytes, although it is the second parameter.
            w.u8(a);
            w.u8(c);
            w.u8(d);
            w.u8(e);
            // The list fixes the order in which the 32-bit values are sent; rearranging it changes
            // the message.
            for (std::int32_t v : {b, f, g, hh, i})
                w.i32(v);
            w.u8(j);
            w.u8(k);
        });
    });
}

ZENTRAC_API int Motion_Compare_Config(ControllerHandle h, std::uint8_t a, std::uint8_t b, std::uint8_t c)
{
    return WithLink(h, [&](Link& link) -> int {
        return SendFields(link, kCompareConfig, [&](W& w) {
            w.u8(a);
            w.u8(b);
            w.u8(c);
        });
    });
}

// The code travels alone: the compare exports take no axis, and this one has no other field
// either.
ZENTRAC_API int Motion_Compare_ClearAllPoint(ControllerHandle h)
{
    return WithLink(h, [&](Link& link) { return zentrac::SendCommand(link, kCompareClear); });
}

// The two 32-bit values go first and the two bytes after them, so d is sent ahead of b and c: 4 +
// 4 + 1 + 1 = 10 bytes.
ZENTRAC_API int Motion_Compare_AddPoint(ControllerHandle h, std::int32_t a, std::uint8_t b, std::uint8_t c,
                                        std::int32_t d)
{
    return WithLink(h, [&](Link& link) -> int {
        return SendFields(link, kCompareAdd, [&](W& w) {
            w.i32(a);
            w.i32(d);
            w.u8(b);
            w.u8(c);
        });
    });
}

// Returns the link's code and hands the value out through point, so a point at 0 can be told from
// a failure, which Motion_Compare_GetPointsRunned cannot show.
ZENTRAC_API int Motion_Compare_GetCurPoint(ControllerHandle h, std::int32_t* point)
{
    return WithLink(h, [&](Link& link) -> int {
        // Has to precede the query, which takes *point as its output.
        if (point == nullptr)
            return kBad;
        return zentrac::QueryInt(link, kCompareCurPoint, *point);
    });
}

ZENTRAC_API std::int32_t Motion_Compare_GetPointsRunned(ControllerHandle h)
{
    return QueryWithLink<std::int32_t>(h, 0, [&](Link& link, std::int32_t& v) -> int {
        return zentrac::QueryInt(link, kComparePointsRunned, v);
    });
}

ZENTRAC_API std::uint16_t Motion_Compare_GetPointsSpace(ControllerHandle h)
{
    return QueryWithLink<std::uint16_t>(h, 0, [&](Link& link, std::uint16_t& v) {
        return zentrac::QueryShort(link, kComparePointsSpace, v);
    });
}

// a and c are reduced to 0 or 1, while b is handed out as received: the bytes 5, 2, 0 give a = 1,
// b = 2, c = 0.
ZENTRAC_API int Motion_Compare_GetConfig(ControllerHandle h, unsigned char* a, unsigned char* b, unsigned char* c)
{
    return WithLink(h, [&](Link& link) -> int {
        if (a == nullptr || b == nullptr || c == nullptr)
            return kBad;
        zentrac::ReplyMessage reply;
        const int rc = zentrac::ExecuteFields(link, kCompareGetConfig, reply, [](W&) {});
        if (rc != LINK_OK)
            return rc;
        qm::ByteReader r(zentrac::ReplyReader(reply.view()).data());
        // Checked before the first assignment, so a short reply leaves all three outputs as they
        // were.
        if (!r.has(kCompareConfigBytes))
            return LINK_ERR_NO_TRANSPORT;
        *a = r.u8() != 0 ? 1 : 0;
        *b = r.u8();
        *c = r.u8() != 0 ? 1 : 0;
        return LINK_OK;
    });
}

} // extern "C"
