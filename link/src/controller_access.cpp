/*
 * Sends the password requests and asks for the hardware id. Both password calls share one message
 * layout and differ only in their command code.
 */
#include "controller_access.h"

#include "machine_fields.h"

namespace zentrac {
namespace {

int password_message(ControllerLink& link, std::uint16_t code, std::int32_t password, PasswordKind kind)
{
    return SendFields(link, code, [&](qm::ByteWriter& w) {
        // Write order sets the field offsets, so the password must come before the kind.
        w.i32(password);
        w.u16(static_cast<std::uint16_t>(kind));
    });
}

} // namespace

int EnterPassword(ControllerLink& link, std::int32_t password, PasswordKind kind)
{
    return password_message(link, kCmdEnterPassword, password, kind);
}

int ModifyPassword(ControllerLink& link, std::int32_t password, PasswordKind kind)
{
    return password_message(link, kCmdModifyPassword, password, kind);
}

int QueryHardwareId(ControllerLink& link, std::uint16_t& id)
{
    return QueryShort(link, kCmdHardwareId, id);
}

} // namespace zentrac
