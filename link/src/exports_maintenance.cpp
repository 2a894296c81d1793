// Passwords, identifiers and maintenance of the controller.
#include <cstring>

#include "controller_access.h"
#include "export_guard.h"
#include "message_builders.h"
#include "zentrac/zentrac.h"

using zentrac::PasswordKind;
using zentrac::WithLink;
using Link = zentrac::ControllerLink;

namespace {

enum Code : std::uint16_t {
    kClientId = 1060,
    kSoftwareId = 1061,
    kSoftwareVersion = 1063,
    kGetSerial = 1401,
    kSetSerial = 1402,
    kFormat = 1403,
    kReset = 1404,
    kHardwareTest = 1405,
    kSetMac = 1406,
    kGetMac = 1407,
    kSoftwareTest = 1413,
};

constexpr int kBad = LINK_ERR_BAD_ARGUMENT;

// The three enter exports and the clearing one differ only in kind, so the handle lookup and the
// call sit here once.
int enter(ControllerHandle h, std::int32_t password, PasswordKind kind)
{
    return WithLink(h, [&](Link& link) { return zentrac::EnterPassword(link, password, kind); });
}

// The same shape as enter, but it calls ModifyPassword; the exports use it with the Settings, Edit
// and Super kinds.
int modify(ControllerHandle h, std::int32_t password, PasswordKind kind)
{
    return WithLink(h, [&](Link& link) { return zentrac::ModifyPassword(link, password, kind); });
}

template <typename T, typename Query>
int query(ControllerHandle h, T* out, Query q)
{
    // Null is turned away before q runs, so q can take a plain reference. It works directly on the
    // caller's variable, so what a failed query leaves there depends on q.
    return WithLink(h, [&](Link& link) { return out == nullptr ? kBad : q(link, *out); });
}

// For commands that carry no payload: the code alone tells the controller what to do.
int command(ControllerHandle h, std::uint16_t code)
{
    return WithLink(h, [&](Link& link) { return zentrac::SendCommand(link, code); });
}

} // namespace

extern "C" {

ZENTRAC_API int QMXEnterSetPassword(ControllerHandle h, std::int32_t password)
{
    return enter(h, password, PasswordKind::Settings);
}

ZENTRAC_API int QMXEnterEditPassword(ControllerHandle h, std::int32_t password)
{
    return enter(h, password, PasswordKind::Edit);
}

ZENTRAC_API int QMXEnterSuperPassword(ControllerHandle h, std::int32_t password)
{
    return enter(h, password, PasswordKind::Super);
}

ZENTRAC_API int QMXClearEnteredPassword(ControllerHandle h)
{
    // Clearing takes the same path as entering and is told apart by its kind. The caller has no
    // password to give, so 0 is passed.
    return enter(h, 0, PasswordKind::ClearEntered);
}

ZENTRAC_API int QMXModifySetPassword(ControllerHandle h, std::int32_t password)
{
    return modify(h, password, PasswordKind::Settings);
}

ZENTRAC_API int QMXModifyEditPassword(ControllerHandle h, std::int32_t password)
{
    return modify(h, password, PasswordKind::Edit);
}

ZENTRAC_API int QMXModifySuperPassword(ControllerHandle h, std::int32_t password)
{
    return modify(h, password, PasswordKind::Super);
}

ZENTRAC_API int QMXGetClientId(ControllerHandle h, std::uint16_t* id)
{
    // The output type has to match the query: 16-bit ids go through QueryShort, while the version
    // and the controller id are 32-bit and use QueryInt.
    return query(h, id, [](Link& link, std::uint16_t& v) { return zentrac::QueryShort(link, kClientId, v); });
}

ZENTRAC_API int QMXGetSoftwareId(ControllerHandle h, std::uint16_t* id)
{
    return query(h, id, [](Link& link, std::uint16_t& v) { return zentrac::QueryShort(link, kSoftwareId, v); });
}

ZENTRAC_API int QMXGetHardwareId(ControllerHandle h, std::uint16_t* id)
{
    // The same query that download_firmware uses, so this is the id a firmware file must carry to
    // be accepted.
    return query(h, id, [](Link& link, std::uint16_t& v) { return zentrac::QueryHardwareId(link, v); });
}

ZENTRAC_API int QMXGetSoftwareVersion(ControllerHandle h, std::int32_t* version)
{
    return query(h, version, [](Link& link, std::int32_t& v) { return zentrac::QueryInt(link, kSoftwareVersion, v); });
}

ZENTRAC_API int QMXGetControllerID(ControllerHandle h, std::int32_t* id)
{
    // Reading uses code 1401 and QMXSetControllerID writes with 1402; both treat the id as a
    // signed 32-bit number.
    return query(h, id, [](Link& link, std::int32_t& v) { return zentrac::QueryInt(link, kGetSerial, v); });
}

ZENTRAC_API int QMXSetControllerID(ControllerHandle h, std::int32_t id)
{
    return WithLink(h, [&](Link& link) { return zentrac::SendIntCommand(link, kSetSerial, id); });
}

ZENTRAC_API int QMXLowFormatNand(ControllerHandle h)
{
    // The command goes out at once; this call asks for no password or confirmation, so that is
    // left to the caller.
    return command(h, kFormat);
}

ZENTRAC_API int QMXResetController(ControllerHandle h)
{
    // Only the command is sent; the handle stays registered, and the caller still has to close it
    // with QMXClose.
    return command(h, kReset);
}

ZENTRAC_API int QMXStartHardwareTest(ControllerHandle h)
{
    return command(h, kHardwareTest);
}

ZENTRAC_API int QMXTestSoftware(ControllerHandle h)
{
    return command(h, kSoftwareTest);
}

ZENTRAC_API int QMXSetMac(ControllerHandle h, const char* text)
{
    return WithLink(h, [&](Link& link) {
        if (text == nullptr)
            return kBad;
        // Scanning one byte past the limit tells a text of just the allowed length from a longer
        // one, and the scan stops there even when no zero follows.
        const std::size_t n = ::strnlen(text, ZENTRAC_MAC_SET_LIMIT + 1);
        if (n > ZENTRAC_MAC_SET_LIMIT)
            return kBad;
        // The terminating zero is sent too, so three characters go out as four bytes. The test
        // above ensures that text[n] is that zero.
        return zentrac::SendBytesCommand(link, kSetMac, text, n + 1);
    });
}

ZENTRAC_API int QMXGetMac(ControllerHandle h, char* buffer)
{
    return WithLink(h, [&](Link& link) {
        if (buffer == nullptr)
            return kBad;
        // The function takes no size, so the caller's buffer must have room for
        // ZENTRAC_MAC_CAPACITY bytes. The null at the end means that the received length is not
        // reported.
        return zentrac::QueryBytes(link, kGetMac, buffer, ZENTRAC_MAC_CAPACITY, nullptr);
    });
}

} // extern "C"
