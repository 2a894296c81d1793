/*
 * Holds process-wide settings that can be changed at run time, each in its own atomic so that
 * threads can read one while another sets it. reset() puts these back to their defaults but leaves
 * the message sequence alone, as that is kept in g_MessageSequence.
 */
#include "link_seams.h"

#include <atomic>

#include "modbus_engine.h"

namespace zentrac::seams {
namespace {

std::atomic<std::uint16_t> g_tcp_port{kControllerTcpPort};
std::atomic<std::int64_t> g_keep_alive_tick_us{kKeepAliveTick.count()};
std::atomic<std::uint32_t> g_tick_offset{0};
std::atomic<std::uint16_t> g_upload_block_offset{0};

} // namespace

void set_tcp_port(std::uint16_t port) { g_tcp_port = port; }
std::uint16_t tcp_port() { return g_tcp_port; }

void set_keep_alive_tick(std::chrono::microseconds tick) { g_keep_alive_tick_us = tick.count(); }
std::chrono::microseconds keep_alive_tick() { return std::chrono::microseconds(g_keep_alive_tick_us.load()); }

void set_tick_offset(std::uint32_t offset) { g_tick_offset = offset; }

std::uint32_t tick_ms()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    // Unsigned arithmetic wraps at 32 bits, about every 49.7 days. An offset of 0xFFFFFFF0 brings
    // the wrap close: 0x20 ms then reads as 0x10.
    return static_cast<std::uint32_t>(ms) + g_tick_offset.load();
}

void set_upload_block_offset(std::uint16_t offset) { g_upload_block_offset = offset; }
std::uint16_t upload_block_offset() { return g_upload_block_offset; }

void set_message_sequence(std::uint16_t value) { g_MessageSequence = value; }
std::uint16_t message_sequence() { return g_MessageSequence; }

void reset()
{
    set_tcp_port(kControllerTcpPort);
    set_keep_alive_tick(kKeepAliveTick);
    set_tick_offset(0);
    set_upload_block_offset(0);
}

} // namespace zentrac::seams
