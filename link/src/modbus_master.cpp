/*
 * Carries out coil and register reads and writes as standard Modbus requests. Each master function
 * checks its arguments, builds a request without checksum, and passes it to transact_standard,
 * which adds the checksum, sends it and returns the whole reply frame. Reads then check the byte
 * count and frame size before copying data out, while writes compare the echo with the request. A
 * count of zero succeeds without any exchange, even with a null pointer.
 */
#include "modbus_master.h"

#include <chrono>
#include <cstring>
#include <vector>

#include "modbus_crc.h"

namespace zentrac {
namespace {

constexpr std::uint8_t kReadCoils = 1;
constexpr std::uint8_t kReadRegisters = 3;
constexpr std::uint8_t kWriteCoil = 5;
constexpr std::uint8_t kWriteRegister = 6;
constexpr std::uint8_t kWriteCoils = 15;
constexpr std::uint8_t kWriteRegisters = 16;
constexpr std::size_t kMaxStandardFrame = 255; // function 16 may not reach 256 bytes

class Request {
public:
    explicit Request(std::uint8_t function) : bytes_{static_cast<std::uint8_t>(kSlaveAddress), function} {}
    // Body fields go high byte first, whereas the checksum added later goes low byte first.
    Request& be16(std::uint16_t v)
    {
        bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
        bytes_.push_back(static_cast<std::uint8_t>(v & 0xFFu));
        return *this;
    }
    Request& u8(std::uint8_t v)
    {
        bytes_.push_back(v);
        return *this;
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

std::uint16_t be16_at(const ReplyMessage& frame, std::size_t at)
{
    return static_cast<std::uint16_t>((frame.bytes[at] << 8) | frame.bytes[at + 1]);
}

// A write is answered by an echo of its first four body bytes (functions
// 5 and 6: address and value; 15 and 16: start and count).
int check_echo(const Request& request, const ReplyMessage& frame)
{
    // Eight bytes are address, function, the four echoed bytes and the checksum. Writing 7 to
    // register 16 must bring back 00 10 00 07. For functions 15 and 16 the echo confirms only
    // start and count, not the data written.
    if (frame.size != 8 || std::memcmp(frame.bytes.data() + 2, request.bytes().data() + 2, 4) != 0)
        return kEngineBadLength;
    return kEngineOk;
}

int write_and_check(ModbusEngine& engine, const Request& request, int timeout_ms)
{
    ReplyMessage frame;
    int rc = engine.transact_standard(request.bytes(), frame, timeout_ms);
    return rc == kEngineOk ? check_echo(request, frame) : rc;
}

} // namespace

int ModbusEngine::transact_standard(std::span<const std::uint8_t> request, ReplyMessage& reply_frame,
                                    int timeout_ms)
{
    // The function byte is read back from transmit_[1], so two bytes are the minimum; the upper
    // bound leaves room for the checksum.
    if (request.size() < 2 || request.size() + 2 > kMaxFrame)
        return kEngineBadArgument;
    std::memcpy(transmit_.data(), request.data(), request.size());
    AppendModbusCrc(transmit_, request.size());
    transmit_size_ = request.size() + 2;
    // Must come before the lock and before waiting_ is set. Frames already queued then reach
    // on_frame() while nobody waits and are dropped, and on_frame() can take mutex_ itself. Being
    // declared first, the scope also ends after the lock is released.
    ReplyWaitScope scope(host_, QueuedBytes::ReadFirst);
    std::unique_lock lock(mutex_);
    complete_ = false;
    waiting_ = true;
    // Code and sequence expectations stay as they were, because on_frame() compares them only for
    // kFunctionCommand.
    expect_function_ = transmit_[1];
    lock.unlock();
    int rc = send_and_wait(timeout_ms, lock);
    if (rc == kEngineOk) {
        if (!complete_) {
            rc = kEngineNoReply;
        } else if (reply_frame_[1] == expect_function_ + 128) {
            rc = kEngineExceptionBase + reply_frame_[2];
        } else {
            // The frame is copied with address and checksum, so callers find the byte count at
            // offset 2 and the data from offset 3.
            std::memcpy(reply_frame.bytes.data(), reply_frame_.data(), reply_size_);
            reply_frame.size = reply_size_;
        }
    }
    // Cleared while mutex_ is held, so a late reply finds no waiting sender and cannot be taken
    // for the next one's.
    waiting_ = false;
    complete_ = false;
    return rc;
}

int MasterReadCoils(ModbusEngine& engine, std::uint16_t start, std::uint16_t count, std::uint8_t* bits,
                    int timeout_ms)
{
    if (count == 0)
        return kEngineOk;
    if (bits == nullptr || count > kMaxReadCoils)
        return kEngineBadArgument;
    // Rounds up to whole bytes: 10 coils need 2.
    const std::size_t nbytes = (std::size_t{count} + 7) / 8;
    ReplyMessage frame;
    const int rc = engine.transact_standard(Request(kReadCoils).be16(start).be16(count).bytes(), frame, timeout_ms);
    if (rc != kEngineOk)
        return rc;
    // The five other bytes are address, function, byte count and checksum. Both tests must pass
    // before the copy, so the caller's buffer is written only from a reply of exactly the
    // requested size.
    if (frame.bytes[2] != nbytes || frame.size != nbytes + 5)
        return kEngineBadLength;
    std::memcpy(bits, frame.bytes.data() + 3, nbytes);
    // Clears the bits past the last coil: for 10 coils the mask is 0x03 and keeps two bits of the
    // second byte. Multiples of 8 must skip this, since their mask would be 0 and wipe a full
    // byte.
    if (count % 8 != 0)
        bits[nbytes - 1] &= static_cast<std::uint8_t>((1u << (count % 8)) - 1);
    return kEngineOk;
}

int MasterWriteCoils(ModbusEngine& engine, std::uint16_t start, std::uint16_t count, const std::uint8_t* bits,
                     int timeout_ms)
{
    if (count == 0)
        return kEngineOk;
    if (bits == nullptr || count > kMaxWriteCoils)
        return kEngineBadArgument;
    // A single coil goes out as function 5, which encodes on as 0xFF00 and off as 0x0000; only bit
    // 0 of the first byte counts.
    if (count == 1) {
        const std::uint16_t value = (bits[0] & 1u) != 0 ? 0xFF00 : 0x0000;
        return write_and_check(engine, Request(kWriteCoil).be16(start).be16(value), timeout_ms);
    }
    const std::size_t nbytes = (std::size_t{count} + 7) / 8;
    Request request(kWriteCoils);
    request.be16(start).be16(count).u8(static_cast<std::uint8_t>(nbytes));
    // Unused high bits of the last byte are sent as the caller left them.
    for (std::size_t i = 0; i < nbytes; ++i)
        request.u8(bits[i]);
    return write_and_check(engine, request, timeout_ms);
}

int MasterReadRegisters(ModbusEngine& engine, std::uint16_t start, std::uint16_t count, std::uint16_t* values,
                        int timeout_ms)
{
    if (count == 0)
        return kEngineOk;
    if (values == nullptr || count > kMaxReadRegisters)
        return kEngineBadArgument;
    ReplyMessage frame;
    const int rc =
        engine.transact_standard(Request(kReadRegisters).be16(start).be16(count).bytes(), frame, timeout_ms);
    if (rc != kEngineOk)
        return rc;
    const std::size_t nbytes = std::size_t{count} * 2;
    if (frame.bytes[2] != nbytes || frame.size != nbytes + 5)
        return kEngineBadLength;
    // Registers arrive high byte first, so 0x12 0x34 becomes 0x1234 whatever the host's byte
    // order.
    for (std::size_t i = 0; i < count; ++i)
        values[i] = be16_at(frame, 3 + 2 * i);
    return kEngineOk;
}

int MasterWriteRegisters(ModbusEngine& engine, std::uint16_t start, std::uint16_t count,
                         const std::uint16_t* values, int timeout_ms)
{
    if (count == 0)
        return kEngineOk;
    if (values == nullptr)
        return kEngineBadArgument;
    if (count == 1)
        return write_and_check(engine, Request(kWriteRegister).be16(start).be16(values[0]), timeout_ms);
    const std::size_t nbytes = std::size_t{count} * 2;
    // Seven bytes precede the data and two follow. 123 registers make 255 bytes and pass; 124 make
    // 257 and are refused. The limit also keeps the byte count within its single byte.
    if (7 + nbytes + 2 > kMaxStandardFrame)
        return kEngineBadArgument;
    Request request(kWriteRegisters);
    request.be16(start).be16(count).u8(static_cast<std::uint8_t>(nbytes));
    for (std::size_t i = 0; i < count; ++i)
        request.be16(values[i]);
    return write_and_check(engine, request, timeout_ms);
}

} // namespace zentrac
