// Messages of the machine exports built field by field: one exchange with
// the payload a fill function writes, and the checks of the values that go
// on the wire as 32-bit floats.
#pragma once

#include <cstdint>

#include "command_message.h"
#include "message_builders.h"
#include "zentrac/zentrac.h"

namespace zentrac {

// A double the controller can take as a float: finite and within the float
// range (converting anything else is undefined). false leaves out alone.
bool ToWireFloat(double value, float& out);
// A float argument that is finite.
bool IsWireFloat(float value);

// Builds the message with fill(payload writer), runs it and maps the
// status; reply holds the reply on success.
template <typename Fill>
int ExecuteFields(ControllerLink& link, std::uint16_t code, ReplyMessage& reply, Fill&& fill)
{
    CommandMessage message(code);
    fill(message.payload());
    if (!message.finish())
        return LINK_ERR_BAD_ARGUMENT;
    return ExecuteCommand(link, message.bytes(), reply);
}

template <typename Fill>
int SendFields(ControllerLink& link, std::uint16_t code, Fill&& fill)
{
    ReplyMessage reply;
    return ExecuteFields(link, code, reply, fill);
}

} // namespace zentrac
