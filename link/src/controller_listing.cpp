/*
 * Asks the controller for one listing entry by sending the index as the payload of the given
 * command, then takes the value and the name out of the reply. The caller's buffers are written
 * only after every check has passed.
 */
#include "controller_listing.h"

#include <cstring>

#include "command_message.h"
#include "message_builders.h"

namespace zentrac {

int QueryListing(ControllerLink& link, std::uint16_t code, std::uint16_t index, char* name, std::int32_t* value)
{
    if (name == nullptr)
        return LINK_ERR_BAD_ARGUMENT;
    CommandMessage message(code);
    message.payload().u16(index);
    message.finish();
    ReplyMessage reply;
    int rc = ExecuteCommand(link, message.bytes(), reply);
    if (rc != LINK_OK)
        return rc;
    constexpr std::size_t kNameOffset = 14;
    std::int32_t entry_value = 0;
    // A reply of exactly 14 bytes passes and gives an empty name.
    if (!ReplyReader(reply.view()).i32_at(kReplyHeader, entry_value) || reply.size < kNameOffset)
        return LINK_ERR_NO_TRANSPORT;
    // The name may carry its own zero byte; the text ends at the first one.
    const char* text = reinterpret_cast<const char*>(reply.bytes.data() + kNameOffset);
    const std::size_t length = strnlen(text, reply.size - kNameOffset);
    // The terminator counts: 255 characters fit the 256 bytes, 256 do not.
    if (length + 1 > kListingNameCapacity)
        return LINK_ERR_BUFFER_TOO_SMALL;
    std::memcpy(name, text, length);
    name[length] = '\0';
    if (value != nullptr)
        *value = entry_value;
    return LINK_OK;
}

} // namespace zentrac
