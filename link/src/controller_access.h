// The controller's passwords and its hardware id, shared by the exports and
// the firmware downloads.
#pragma once

#include <cstdint>

#include "controller_link.h"

namespace zentrac {

inline constexpr std::uint16_t kCmdEnterPassword = 1162;
inline constexpr std::uint16_t kCmdModifyPassword = 1163;
inline constexpr std::uint16_t kCmdHardwareId = 1062;

// PasswordKind: the kind field of the password messages.
enum class PasswordKind : std::uint16_t {
    Settings = 1,
    Edit = 2,
    Super = 4,
    ClearEntered = 255, // forgets every password entered on this connection
};

// 1162 and 1163: the password at 6, the kind at 10. The password goes into
// the message and nowhere else.
int EnterPassword(ControllerLink& link, std::int32_t password, PasswordKind kind);
int ModifyPassword(ControllerLink& link, std::int32_t password, PasswordKind kind);

int QueryHardwareId(ControllerLink& link, std::uint16_t& id);

} // namespace zentrac
