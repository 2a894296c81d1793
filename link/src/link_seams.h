// Settings that tests change to run the link against the simulator quickly.
// Internal to the core; nothing here is exported from the shared library.
#pragma once

#include <chrono>
#include <cstdint>

namespace zentrac::seams {

inline constexpr std::uint16_t kControllerTcpPort = 502;
inline constexpr std::chrono::microseconds kKeepAliveTick = std::chrono::milliseconds(1000);
inline constexpr std::chrono::milliseconds kConnectLimit = std::chrono::seconds(5);

// TCP port of the controller for links opened from now on.
void set_tcp_port(std::uint16_t port);
std::uint16_t tcp_port();

// Length of one keep-alive tick (120 ticks between keep-alive messages).
void set_keep_alive_tick(std::chrono::microseconds tick);
std::chrono::microseconds keep_alive_tick();

// Added to the millisecond tick, so a test can place it just before a wrap.
void set_tick_offset(std::uint32_t offset);
std::uint32_t tick_ms();

// Upload block numbers start after this one (0: at block 1), so a test can
// reach the end of the block counter in a few blocks.
void set_upload_block_offset(std::uint16_t offset);
std::uint16_t upload_block_offset();

// The shared message sequence counter.
void set_message_sequence(std::uint16_t value);
std::uint16_t message_sequence();

// Restores every default.
void reset();

} // namespace zentrac::seams
