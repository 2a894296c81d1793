/*
 * Runs request and reply transactions over a byte stream. A sender builds its frame in transmit_,
 * records under mutex_ what reply it expects, sends, and waits until the frame arrives, the
 * deadline passes or cancel() is called. Received chunks enter through feed(), which passes
 * completed frames to on_frame(); that either forwards a controller message, stores the awaited
 * reply and wakes the sender, or counts the frame as dropped. Expectations must be set before
 * sending, because the reply can arrive on another thread as soon as the frame is out.
 */
#include "modbus_engine.h"

#include <chrono>
#include <cstring>

#include "modbus_crc.h"

namespace zentrac {

std::atomic<std::uint16_t> g_MessageSequence{0};

namespace {

constexpr std::uint32_t kGapMs = 1000;

std::uint16_t le16(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

} // namespace

void ModbusEngine::count_drop(DropReason reason)
{
    dropped_[static_cast<std::size_t>(reason)].fetch_add(1, std::memory_order_relaxed);
}

void ModbusEngine::reset_parser()
{
    parser_.reset();
}

void ModbusEngine::feed(std::span<const std::uint8_t> bytes)
{
    const std::uint32_t now = host_.now_ms();
    // Unsigned subtraction keeps the gap right across a tick wrap: from 0xFFFFFF00 to 0x000002F8
    // is 1016 ms. Silence between frames costs nothing, as only a partial frame is discarded.
    if (static_cast<std::uint32_t>(now - last_receive_) >= kGapMs && parser_.in_frame()) {
        parser_.reset();
        count_drop(DropReason::Gap);
    }
    last_receive_ = now;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t collected = parser_.collect(bytes.subspan(i));
        if (collected != 0) {
            i += collected;
            continue;
        }
        // Reached when collect() took nothing; consuming one byte here makes every pass advance,
        // so the loop ends.
        FrameParser::Step step = parser_.push(bytes[i++]);
        if (step.event == FrameParser::Event::Frame)
            on_frame(parser_.frame());
        else if (step.event == FrameParser::Event::Dropped)
            count_drop(step.reason);
    }
}

void ModbusEngine::on_frame(std::span<const std::uint8_t> frame)
{
    const std::uint8_t function = frame[1];
    if (function == kFunctionControllerMessage) {
        controller_messages_.fetch_add(1, std::memory_order_relaxed);
        // Leaves out address and function in front and the two checksum bytes behind, so a 20-byte
        // frame passes on 16. The callback runs without mutex_ held and does not disturb a pending
        // wait.
        host_.on_controller_message(frame.subspan(2, frame.size() - 4));
        return;
    }
    std::lock_guard lock(mutex_);
    // Once a reply is stored, a second matching frame counts as unmatched and cannot overwrite it.
    // The same happens to a reply that comes after its sender gave up. An exception reply adds 128
    // to the function, so 131 answers function 3.
    bool match = waiting_ && !complete_ &&
                 (function == expect_function_ || function == expect_function_ + 128);
    if (match && expect_function_ == kFunctionCommand) {
        // Exception frames are too short to carry code and sequence.
        match = frame.size() >= 10 && function == kFunctionCommand &&
                le16(frame, 4) == expect_code_ && le16(frame, 6) == expect_sequence_;
    }
    if (!match) {
        count_drop(DropReason::Unmatched);
        return;
    }
    std::memcpy(reply_frame_.data(), frame.data(), frame.size());
    reply_size_ = frame.size();
    complete_ = true;
    reply_ready_.notify_all();
}

int ModbusEngine::build_frame(std::span<const std::uint8_t> message, bool stamp)
{
    if (message.size() < 6)
        return kEngineBadArgument;
    const std::size_t length = le16(message, 0);
    // The message's own length field decides how much is sent, and bytes beyond it are ignored.
    // Length 8 gives a 12-byte frame, with address and function in front and the checksum at 10
    // and 11.
    if (length < 6 || length > message.size() || length + 4 > kMaxFrame)
        return kEngineBadArgument;
    transmit_[0] = static_cast<std::uint8_t>(kSlaveAddress);
    transmit_[1] = static_cast<std::uint8_t>(kFunctionCommand);
    std::memcpy(transmit_.data() + 2, message.data(), length);
    if (stamp) {
        // Stamped before the checksum, which covers it. Rejected messages have returned by now and
        // use up no number.
        const std::uint16_t seq = g_MessageSequence.fetch_add(1);
        transmit_[6] = static_cast<std::uint8_t>(seq & 0xFFu);
        transmit_[7] = static_cast<std::uint8_t>(seq >> 8);
    }
    AppendModbusCrc(transmit_, length + 2);
    transmit_size_ = length + 4;
    return kEngineOk;
}

int ModbusEngine::send70(std::span<const std::uint8_t> message)
{
    int rc = build_frame(message, false);
    if (rc != kEngineOk)
        return rc;
    return host_.send_frame({transmit_.data(), transmit_size_});
}

int ModbusEngine::send_and_wait(int timeout_ms, std::unique_lock<std::mutex>& lock)
{
    const int rc = host_.send_frame({transmit_.data(), transmit_size_});
    if (rc == kEngineOk) {
        // The time limit starts after the send has returned, and a negative timeout counts as
        // zero.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
        host_.read_reply_until(deadline, [this] {
            // The predicate locks mutex_ itself, so the caller must have released it before
            // send_and_wait.
            std::lock_guard done(mutex_);
            return complete_ || cancelled_;
        });
        lock.lock();
        // Returns at once if the reply was read above. With a host that reads on its own thread,
        // this is where the sender sleeps.
        reply_ready_.wait_until(lock, deadline, [this] { return complete_ || cancelled_; });
    } else {
        lock.lock();
    }
    return rc;
}

int ModbusEngine::transact70(std::span<const std::uint8_t> message, ReplyMessage& reply,
                             int timeout_ms)
{
    int rc = build_frame(message, true);
    if (rc != kEngineOk)
        return rc;
    ReplyWaitScope scope(host_, QueuedBytes::WithReply);
    std::unique_lock lock(mutex_);
    complete_ = false;
    waiting_ = true;
    expect_function_ = transmit_[1];
    expect_code_ = le16(transmit_, 4);
    expect_sequence_ = le16(transmit_, 6);
    lock.unlock();
    rc = send_and_wait(timeout_ms, lock);
    // A timeout and a cancel both give kEngineNoReply, but a reply that arrived before the cancel
    // is still used.
    if (rc == kEngineOk)
        rc = complete_ ? check_reply(reply) : kEngineNoReply;
    waiting_ = false;
    complete_ = false;
    return rc;
}

// Runs under mutex_ with a complete reply frame.
int ModbusEngine::check_reply(ReplyMessage& reply)
{
    const std::span<const std::uint8_t> frame(reply_frame_.data(), reply_size_);
    if (frame[1] == expect_function_ + 128)
        return kEngineExceptionBase + frame[2];
    if (frame[1] != expect_function_)
        return kEngineWrongFunction;
    if (le16(frame, 4) != expect_code_)
        return kEngineBadLength;
    const std::size_t length = le16(frame, 2);
    std::memcpy(reply.bytes.data(), frame.data() + 2, length);
    reply.size = length;
    return kEngineOk;
}

void ModbusEngine::cancel()
{
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    reply_ready_.notify_all();
}

} // namespace zentrac
