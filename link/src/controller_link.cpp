/*
 * Runs one controller connection from opening to shutdown. An exchange takes the exchange_ lock,
 * checks that the link is alive, reopens the transport if needed and hands the request to the
 * Modbus engine, which sends through send_frame; received bytes come back from the transport
 * through on_bytes. A keep-alive thread may send through the same lock. Shutdown runs once and
 * takes that lock too, so it must not be started while holding it.
 */
#include "controller_link.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "command_message.h"
#include "link_registry.h"
#include "link_seams.h"
#include "tcp_transport.h"

namespace zentrac {
namespace {

constexpr int kKeepAliveTicks = 120;
constexpr std::size_t kMaxHostText = 1023;

// "COM" and a number, blanks allowed before the number; 0 when unusable.
int parse_com_port(const char* text)
{
    // Four characters guarantee something after the prefix, whose letters are not compared. COM7
    // gives 7 and COM 12 gives 12; text after the number is ignored.
    if (std::strlen(text) < 4)
        return 0;
    const char* digits = text + 3;
    char* end = nullptr;
    errno = 0;
    long port = std::strtol(digits, &end, 10);
    if (end == digits || errno != 0 || port < 1 || port > 1024)
        return 0;
    return static_cast<int>(port);
}

int map_engine_code(int rc)
{
    switch (rc) {
    case kEngineBadArgument:
        return LINK_ERR_BAD_ARGUMENT;
    case kEngineNoReply:
        return LINK_ERR_NO_REPLY;
    case kEngineBadLength:
    case kEngineBadFrame:
    case kEngineOverlong:
    case kEngineWrongFunction:
        return LINK_ERR_NO_TRANSPORT;
    default:
        break;
    }
    // Exceptions up to 4 above the base count as a bad argument; higher ones, like 0 and link
    // errors, pass through unchanged.
    if (rc >= kEngineExceptionBase && rc <= kEngineExceptionBase + 4)
        return LINK_ERR_BAD_ARGUMENT;
    return rc;
}

} // namespace

ControllerLink::ControllerLink() : engine_(*this) {}

ControllerLink::~ControllerLink()
{
    close();
}

int ControllerLink::create(int link_type, const char* text)
{
    if (text == nullptr || (link_type != LINK_TYPE_SERIAL && link_type != LINK_TYPE_TCP)) {
        tag_ = 0;
        return LINK_ERR_BAD_ARGUMENT;
    }
    link_type_ = link_type;
    if (link_type == LINK_TYPE_SERIAL) {
        com_port_ = parse_com_port(text);
        if (com_port_ != 0)
            transport_ = MakeSerialTransport(com_port_);
        // Covers both an unusable port number and a MakeSerialTransport that returned nothing. No
        // thread runs yet, so clearing tag_ is enough to mark the link dead.
        if (!transport_) {
            tag_ = 0;
            return LINK_ERR_SERIAL_OPEN;
        }
    } else {
        host_.assign(text, strnlen(text, kMaxHostText));
        transport_ = std::make_unique<TcpTransport>(host_, seams::tcp_port(), seams::kConnectLimit);
    }
    int rc = transport_->open(*this);
    if (rc == LINK_OK && transport_->wants_keep_alive())
        rc = start_keep_alive();
    if (rc != LINK_OK)
        close();
    return rc;
}

int ControllerLink::start_keep_alive()
{
    try {
        keep_alive_ = std::thread([this] { keep_alive_loop(); });
    } catch (const std::system_error&) {
        return LINK_ERR_RESOURCES;
    }
    return LINK_OK;
}

void ControllerLink::keep_alive_loop()
{
    CommandMessage message(kCmdKeepAlive);
    message.finish();
    int ticks = 0;
    std::unique_lock lock(keep_alive_mutex_);
    for (;;) {
        // The stop flag is tested before waiting, so a stop raised during a send is seen as soon
        // as the loop returns here.
        if (keep_alive_wake_.wait_for(lock, seams::keep_alive_tick(), [this] { return keep_alive_stop_; }))
            return;
        if (++ticks < kKeepAliveTicks)
            continue;
        ticks = 0;
        // A send can wait for exchange_ or end in closing the link, and stop_keep_alive needs this
        // mutex, so it must not be held meanwhile.
        lock.unlock();
        send_no_reply(message.bytes());
        lock.lock();
    }
}

void ControllerLink::stop_keep_alive()
{
    {
        std::lock_guard lock(keep_alive_mutex_);
        keep_alive_stop_ = true;
    }
    keep_alive_wake_.notify_all();
    if (!keep_alive_.joinable())
        return;
    // A link can be closed from its own keep-alive thread, and a thread cannot join itself.
    if (keep_alive_.get_id() == std::this_thread::get_id())
        keep_alive_.detach();
    else
        keep_alive_.join();
}

int ControllerLink::exchange(std::span<const std::uint8_t> message, ReplyMessage& reply)
{
    int rc = LINK_OK;
    {
        std::lock_guard lock(exchange_);
        // Checked under the lock because shut_down clears tag_ first and closes the transport
        // under this same lock: a call that passes here does not have the transport closed until
        // it unlocks.
        if (!alive())
            return LINK_ERR_BAD_HANDLE;
        rc = transport_->reopen_if_needed();
        if (rc != LINK_OK)
            return rc;
        rc = engine_.transact70(message, reply, reply_timeout_);
    }
    // Handled after the lock is released, since closing takes exchange_ and that mutex is not
    // recursive.
    if (rc == LINK_ERR_SERIAL_LOST) {
        CloseLink(*this);
        return rc;
    }
    rc = map_engine_code(rc);
    // ReplyReader::status() gives 0 for a short reply, so without this check it would look like
    // success.
    if (rc == LINK_OK && !ReplyReader(reply.view()).has_header())
        return LINK_ERR_NO_TRANSPORT;
    return rc;
}

int ControllerLink::send_no_reply(std::span<const std::uint8_t> message)
{
    int rc = LINK_OK;
    {
        std::lock_guard lock(exchange_);
        if (!alive())
            return LINK_ERR_BAD_HANDLE;
        rc = transport_->reopen_if_needed();
        if (rc != LINK_OK)
            return rc;
        rc = engine_.send70(message);
    }
    if (rc == LINK_ERR_SERIAL_LOST)
        CloseLink(*this);
    return rc;
}

int ControllerLink::exchange_engine(const std::function<int(ModbusEngine&, int)>& body)
{
    int rc = LINK_OK;
    {
        std::lock_guard lock(exchange_);
        if (!alive())
            return LINK_ERR_BAD_HANDLE;
        rc = transport_->reopen_if_needed();
        if (rc != LINK_OK)
            return rc;
        // The body runs with exchange_ held, so it must not call exchange(), send_no_reply() or
        // close() on this link.
        rc = body(engine_, reply_timeout_);
    }
    if (rc == LINK_ERR_SERIAL_LOST)
        CloseLink(*this);
    return rc;
}

int ControllerLink::check_present()
{
    // TCP answers from the tag alone and does not wait for a running exchange; serial asks the
    // transport, which needs the lock.
    if (link_type_ == LINK_TYPE_TCP)
        return alive() ? LINK_OK : LINK_ERR_BAD_HANDLE;
    std::lock_guard lock(exchange_);
    if (!alive())
        return LINK_ERR_BAD_HANDLE;
    return transport_->check_present();
}

void ControllerLink::close()
{
    // A second caller waits here until the first shutdown has finished, then returns without
    // repeating it.
    std::call_once(closed_, [this] { shut_down(); });
}

// Dead first, so every later call sees it; then wake whoever waits (a
// sender in its reply wait, the receive thread in recv, the keep-alive
// thread in its tick), join, and free the transport once no exchange runs.
void ControllerLink::shut_down()
{
    tag_ = 0;
    engine_.cancel();
    if (transport_)
        transport_->interrupt();
    // Must come before exchange_ is taken: the keep-alive thread may be waiting for that lock, and
    // joining it while holding the lock would never return.
    stop_keep_alive();
    std::lock_guard lock(exchange_);
    if (transport_)
        transport_->close();
}

int ControllerLink::send_frame(std::span<const std::uint8_t> frame)
{
    return transport_->send(frame);
}

std::uint32_t ControllerLink::now_ms()
{
    return seams::tick_ms();
}

void ControllerLink::on_controller_message(std::span<const std::uint8_t> /*message*/)
{
    // Function-71 messages are received and ignored.
}

void ControllerLink::begin_reply_wait(QueuedBytes queued)
{
    transport_->begin_reply_wait(queued == QueuedBytes::ReadFirst);
}

void ControllerLink::read_reply_until(std::chrono::steady_clock::time_point deadline,
                                      const std::function<bool()>& done)
{
    transport_->read_reply_until(deadline, done);
}

void ControllerLink::end_reply_wait()
{
    transport_->end_reply_wait();
}

void ControllerLink::on_stream_start()
{
    // Keeps the parser from continuing an unfinished frame of the previous stream with bytes of
    // the new one.
    engine_.reset_parser();
}

void ControllerLink::on_bytes(std::span<const std::uint8_t> bytes)
{
    engine_.feed(bytes);
}

} // namespace zentrac
