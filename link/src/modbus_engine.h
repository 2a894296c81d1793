// The Modbus master engine of one link: frames requests, parses the byte
// stream that the transport delivers and hands the matching reply to the
// waiting sender.
//
// Sending runs on the caller's thread (one transaction at a time, guarded by
// the link's exchange lock). feed() runs on the sender's thread while it
// reads its own reply (the host's reply-wait hooks), else on the transport's
// receive thread. The waiting flag, the reply and its completion are shared
// between the two and live under one mutex.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>

#include "engine_codes.h"
#include "frame_parser.h"

namespace zentrac {

// The message sequence counter shared by every link of the process.
extern std::atomic<std::uint16_t> g_MessageSequence;

// What a reply wait does with bytes that came in before its request.
enum class QueuedBytes {
    // Parsed before the request is armed, so no frame among them can pass
    // for its reply: a standard function's reply carries nothing that tells
    // it from a stray one.
    ReadFirst,
    // Parsed with the reply: a function-70 reply is told by its command code
    // and its sequence number, which no reply to an earlier request carries.
    WithReply,
};

// What the engine needs from the link that owns it.
class EngineHost {
public:
    // Hands one complete frame to the transport; a LinkError code.
    virtual int send_frame(std::span<const std::uint8_t> frame) = 0;
    // Millisecond tick that wraps at 2^32, for the gap rule.
    virtual std::uint32_t now_ms() = 0;
    // An unsolicited function-71 message (from its length field on).
    virtual void on_controller_message(std::span<const std::uint8_t> message) = 0;
    // A sender reads its own reply: begin before the request is armed,
    // read until done() or the deadline once it is sent, end when the
    // transaction is over. A host that reads on a thread of its own keeps
    // these empty and feeds the engine from there.
    virtual void begin_reply_wait(QueuedBytes /*queued*/) {}
    virtual void read_reply_until(std::chrono::steady_clock::time_point /*deadline*/,
                                  const std::function<bool()>& /*done*/)
    {
    }
    virtual void end_reply_wait() {}

protected:
    ~EngineHost() = default;
};

// The host's reply wait for one transaction.
class ReplyWaitScope {
public:
    ReplyWaitScope(EngineHost& host, QueuedBytes queued) : host_(host) { host_.begin_reply_wait(queued); }
    ~ReplyWaitScope() { host_.end_reply_wait(); }
    ReplyWaitScope(const ReplyWaitScope&) = delete;
    ReplyWaitScope& operator=(const ReplyWaitScope&) = delete;

private:
    EngineHost& host_;
};

// A reply message (CommandReply) copied out of its frame.
struct ReplyMessage {
    std::array<std::uint8_t, kMaxFrame> bytes{};
    std::size_t size = 0;
    std::span<const std::uint8_t> view() const { return {bytes.data(), size}; }
};

class ModbusEngine {
public:
    explicit ModbusEngine(EngineHost& host) : host_(host) {}
    ModbusEngine(const ModbusEngine&) = delete;
    ModbusEngine& operator=(const ModbusEngine&) = delete;

    // Receive side: every chunk the transport reads.
    void feed(std::span<const std::uint8_t> bytes);
    // Forgets a partial frame; only while no feed() runs (transport opening).
    void reset_parser();

    // One function-70 request stamped with the next sequence number, and its
    // reply. An engine code (0, 501, 502, 503, 510, 520 + n) or the
    // transport's code when sending fails.
    int transact70(std::span<const std::uint8_t> message, ReplyMessage& reply, int timeout_ms);
    // One function-70 request sent as it is, without waiting.
    int send70(std::span<const std::uint8_t> message);
    // One request of a standard function (1, 3, 5, 6, 15, 16), given up to
    // its checksum, and its reply frame whole. An engine code: 520 + n for
    // exception n (modbus_master.cpp).
    int transact_standard(std::span<const std::uint8_t> request, ReplyMessage& reply_frame, int timeout_ms);

    // Wakes a waiting sender and makes every later wait end at once.
    void cancel();

    std::uint64_t dropped(DropReason reason) const
    {
        return dropped_[static_cast<std::size_t>(reason)].load();
    }
    std::uint64_t controller_messages() const { return controller_messages_.load(); }

private:
    int build_frame(std::span<const std::uint8_t> message, bool stamp);
    void on_frame(std::span<const std::uint8_t> frame);
    void count_drop(DropReason reason);
    int check_reply(ReplyMessage& reply);
    // Sends the armed frame and waits for its reply, reading it on this
    // thread where the host lets it; returns with mutex_ held by lock and
    // complete_ telling whether the reply came. 0 or the transport's code.
    int send_and_wait(int timeout_ms, std::unique_lock<std::mutex>& lock);

    EngineHost& host_;

    // Caller side, under the link's exchange lock.
    std::array<std::uint8_t, kMaxFrame> transmit_{};
    std::size_t transmit_size_ = 0;

    // Receive side, on the transport thread only.
    FrameParser parser_;
    std::uint32_t last_receive_ = 0;

    // Shared between both sides.
    std::mutex mutex_;
    std::condition_variable reply_ready_;
    bool waiting_ = false;
    bool complete_ = false;
    bool cancelled_ = false;
    std::uint8_t expect_function_ = 0;
    std::uint16_t expect_code_ = 0;
    std::uint16_t expect_sequence_ = 0;
    std::array<std::uint8_t, kMaxFrame> reply_frame_{};
    std::size_t reply_size_ = 0;

    std::array<std::atomic<std::uint64_t>, kDropReasonCount> dropped_{};
    std::atomic<std::uint64_t> controller_messages_{0};
};

} // namespace zentrac
