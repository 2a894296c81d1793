// Connection exports: opening, closing, time-out, axis count, progress.
#include <cstdio>
#include <string>

#include "command_message.h"
#include "export_guard.h"
#include "message_builders.h"
#include "platform/tcp_socket.h"
#include "zentrac/zentrac.h"

using zentrac::Guarded;
using zentrac::LinkRef;
using zentrac::ValueWithLink;
using zentrac::WithLink;
using Link = zentrac::ControllerLink;

namespace {

// Registration comes last, after the link has been created and has answered the axis count query,
// so a caller gets a handle only to a link that worked once. On failure *out is left as it was.
int open_link(std::int32_t link_type, const char* text, std::int32_t timeout_ms, ControllerHandle* out)
{
    if (out == nullptr)
        return LINK_ERR_BAD_ARGUMENT;
    auto link = std::make_shared<Link>();
    int rc = link->create(link_type, text);
    if (rc != LINK_OK)
        return rc;
    // Set before the axis count query, so that the caller's time-out already applies to it.
    link->set_reply_timeout(timeout_ms);
    std::uint8_t axes = 0;
    rc = zentrac::QueryByte(*link, zentrac::kCmdAxisCount, axes);
    if (rc != LINK_OK) {
        // The link is not registered yet, so no handle exists through which QMXClose could close
        // it later.
        link->close();
        return rc;
    }
    link->set_axis_count(axes);
    *out = zentrac::RegisterLink(link);
    return LINK_OK;
}

// "COM" and the number in a field of four: port 3 gives "COM   3".
std::string com_text(std::int32_t port)
{
    char text[32] = {};
    // The field widens when the number needs more room: 12 gives "COM  12" and 12345 gives
    // "COM12345". The longest int, -2147483648, makes 14 characters, well within the 32 bytes.
    std::snprintf(text, sizeof text, "%s%4d", "COM", static_cast<int>(port));
    return text;
}

} // namespace

extern "C" {

ZENTRAC_API int QMXOpen(std::int32_t link_type, const char* text, ControllerHandle* handle)
{
    // There is no handle to look up yet, hence Guarded and not WithLink; a failed allocation in
    // open_link comes back as 6.
    return Guarded([&] { return open_link(link_type, text, DEFAULT_REPLY_TIMEOUT_MS, handle); });
}

ZENTRAC_API int QMXFastOpen(std::int32_t link_type, const char* text, std::int32_t timeout_ms,
                            ControllerHandle* handle)
{
    return Guarded([&] { return open_link(link_type, text, timeout_ms, handle); });
}

ZENTRAC_API int QMXOpenCom(std::int32_t port, ControllerHandle* handle)
{
    // The temporary string from com_text lives until open_link has returned, so the pointer stays
    // valid for the whole call.
    return Guarded([&] { return open_link(LINK_TYPE_SERIAL, com_text(port).c_str(), DEFAULT_REPLY_TIMEOUT_MS, handle); });
}

// Opens the port just as QMXOpenCom does, but with the caller's time-out. On success the link
// stays registered, and the caller has to end it with QMXClose.
ZENTRAC_API int QMXPeakCom(std::int32_t port, std::int32_t timeout_ms, ControllerHandle* handle)
{
    return Guarded([&] { return open_link(LINK_TYPE_SERIAL, com_text(port).c_str(), timeout_ms, handle); });
}

ZENTRAC_API int QMXOpenEth(const char* ip, ControllerHandle* handle)
{
    return Guarded([&] { return open_link(LINK_TYPE_TCP, ip, DEFAULT_REPLY_TIMEOUT_MS, handle); });
}

ZENTRAC_API int QMXOpenEth2(std::uint32_t address, ControllerHandle* handle)
{
    return Guarded([&] {
        // Turning the number into text lets this form share the path of QMXOpenEth.
        const std::string text = qm::format_ipv4(address);
        return open_link(LINK_TYPE_TCP, text.c_str(), DEFAULT_REPLY_TIMEOUT_MS, handle);
    });
}

ZENTRAC_API int QMXCheckConnect(ControllerHandle handle)
{
    return WithLink(handle, [](Link& link) { return link.check_present(); });
}

ZENTRAC_API int QMXClose(ControllerHandle handle)
{
    return Guarded([&] {
        // Taking the link out of the registry first means that no new call can find it by this
        // handle while it closes. The reference held here keeps the object alive until close
        // returns, and calls already running hold their own.
        LinkRef link = zentrac::UnregisterLink(handle);
        if (!link)
            return static_cast<int>(LINK_ERR_BAD_HANDLE);
        link->close();
        return static_cast<int>(LINK_OK);
    });
}

ZENTRAC_API int QMXSetTimeOut(ControllerHandle handle, std::int32_t timeout_ms)
{
    return WithLink(handle, [&](Link& link) {
        link.set_reply_timeout(timeout_ms);
        return static_cast<int>(LINK_OK);
    });
}

ZENTRAC_API int QMXGetTimeOut(ControllerHandle handle, std::int32_t* timeout_ms)
{
    return WithLink(handle, [&](Link& link) {
        // Tested after the handle lookup, so an invalid handle with a null pointer gives 9, not 2.
        if (timeout_ms == nullptr)
            return static_cast<int>(LINK_ERR_BAD_ARGUMENT);
        *timeout_ms = link.reply_timeout();
        return static_cast<int>(LINK_OK);
    });
}

ZENTRAC_API int QMXGetAxises(ControllerHandle handle)
{
    // Gives the count that open_link stored. The result is a value and not a code, so an invalid
    // handle shows up as 0.
    return ValueWithLink(handle, 0, [](Link& link) { return static_cast<int>(link.axis_count()); });
}

ZENTRAC_API float QMXGetProgress(ControllerHandle handle)
{
    return ValueWithLink(handle, 0.0f, [](Link& link) { return link.progress(); });
}

ZENTRAC_API int QMXAbortTransfer(ControllerHandle handle)
{
    return WithLink(handle, [](Link& link) {
        link.abort_transfer();
        return LINK_OK;
    });
}

ZENTRAC_API const char* QMXGetErrcodeDescription(std::int32_t /*code*/)
{
    return nullptr;
}

} // extern "C"
