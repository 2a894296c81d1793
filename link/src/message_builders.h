// The message builders shared by the exports: each builds one message, runs
// one exchange, maps the controller's status and, on success only, takes its
// data from the reply. A reply too short for the field it needs gives 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "controller_link.h"

namespace zentrac {

// ExecuteCommand: exchange, then MapReplyStatus.
int ExecuteCommand(ControllerLink& link, std::span<const std::uint8_t> message, ReplyMessage& reply);

int SendCommand(ControllerLink& link, std::uint16_t code);
int SendByteCommand(ControllerLink& link, std::uint16_t code, std::uint8_t value);
int SendIntCommand(ControllerLink& link, std::uint16_t code, std::int32_t value);
int SendFloatCommand(ControllerLink& link, std::uint16_t code, float value);
int SendBytesCommand(ControllerLink& link, std::uint16_t code, const void* bytes, std::size_t n);

int QueryByte(ControllerLink& link, std::uint16_t code, std::uint8_t& out);
int QueryShort(ControllerLink& link, std::uint16_t code, std::uint16_t& out);
int QueryInt(ControllerLink& link, std::uint16_t code, std::int32_t& out);
int QueryFloat(ControllerLink& link, std::uint16_t code, float& out);
int QueryAxisByte(ControllerLink& link, std::uint16_t code, std::uint8_t axis, std::uint8_t& out);
int QueryAxisShort(ControllerLink& link, std::uint16_t code, std::uint8_t axis, std::uint16_t& out);
int QueryAxisInt(ControllerLink& link, std::uint16_t code, std::uint8_t axis, std::int32_t& out);

// All reply data into buffer; 100 (nothing copied) when capacity is smaller.
int QueryBytes(ControllerLink& link, std::uint16_t code, void* buffer, std::size_t capacity,
               std::size_t* length);

// Sends n bytes (n of 4089 or more gives 2); copies the reply data into the
// buffer when capacity is non-zero; reports the data length when asked.
int SendTextCommand(ControllerLink& link, std::uint16_t code, const void* bytes, std::size_t n,
                    void* buffer, std::size_t capacity, std::size_t* length);

} // namespace zentrac
