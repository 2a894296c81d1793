/*
 * Feeds received bytes to an assembler and runs, logs, checks and answers the requests that come
 * out. Function-70 requests go through the command table and the fault script; the others are
 * answered from the register tables and meet no faults. Test threads share the model, tables and
 * log with the transport's thread under mutex_, while the assembler and sequence fields belong to
 * the transport's thread alone. Requests, violations, connects and disconnects advance
 * generation_, which wait_until watches.
 */
#include "sim_controller.h"

#include <cstdio>

namespace sim {

void SimController::on_connect()
{
    // Half a frame or an old sequence number from an earlier connection must not cause a violation
    // here; the log and violations are kept.
    assembler_.clear();
    have_sequence_ = false;
    previous_unanswered_ = false;
    restarting_ = false;
    std::lock_guard lock(mutex_);
    ++connections_;
    ++model_.connection;
    ++generation_;
    changed_.notify_all();
}

void SimController::on_disconnect()
{
    // Runs before the lock is taken, because violation() locks the same non-recursive mutex.
    if (assembler_.pending() != 0)
        violation("connection ended inside a frame (" + std::to_string(assembler_.pending()) + " bytes)");
    std::lock_guard lock(mutex_);
    ++disconnects_;
    ++generation_;
    changed_.notify_all();
}

void SimController::on_bytes(std::span<const std::uint8_t> bytes, ReplyChannel& channel)
{
    assembler_.append(bytes);
    // A violation also takes bytes out of the assembler, so the loop moves on to good requests
    // behind it. Once the channel is closed, requests still buffered stay unanswered.
    while (!channel.closed()) {
        Request request;
        std::string why;
        auto result = assembler_.next(request, why);
        if (result == RequestAssembler::Result::NeedMore)
            break;
        if (result == RequestAssembler::Result::Violation) {
            violation(why);
            continue;
        }
        if (request.function == kCommandFunction)
            handle(request, channel, assembler_.pending() != 0);
        else
            handle_standard(request, channel);
    }
}

Bytes SimController::logged_bytes(Request& request) const
{
    // Moving empties request.raw, so callers do this only after the request was run; nothing later
    // may read raw.
    return options_.log_request_bytes ? std::move(request.raw) : Bytes{};
}

void SimController::handle_standard(Request& request, ReplyChannel& channel)
{
    std::vector<std::string> problems;
    Bytes reply;
    {
        std::lock_guard lock(mutex_);
        reply = registers_.answer(request, problems);
        log_.push_back({logged_bytes(request), request.function, 0, 0, 0});
        ++generation_;
        changed_.notify_all();
    }
    for (auto& p : problems)
        violation(std::move(p));
    channel.write(reply);
}

void SimController::handle(Request& request, ReplyChannel& channel, bool more_pending)
{
    if (restarting_) {
        // Restarting once its last answer was out: the connection goes.
        channel.hang_up();
        return;
    }
    Answer reply;
    Fault fault;
    {
        // The handler runs with mutex_ held, so it must not call methods of this class that lock.
        std::lock_guard lock(mutex_);
        fault = script_.take(request.code);
        const CommandSpec* spec = table_.find(request.code);
        if (spec == nullptr)
            reply.status = kStatusUnknownCode;
        else if (spec->request_length != 0 && request.length != spec->request_length)
            reply.status = kStatusBadRequest;
        else
            reply = spec->handler(model_, request);
        log_.push_back({logged_bytes(request), kCommandFunction, request.code, request.sequence, request.length});
        ++generation_;
        changed_.notify_all();
    }
    // Must come before answer(), which overwrites previous_unanswered_ with this request's own
    // fault, and outside the lock, which the check takes itself.
    check_request(request, more_pending);
    if (request.code == 0 && !options_.answer_keep_alive)
        return;
    answer(request, reply, fault, channel);
}

void SimController::check_request(const Request& request, bool more_pending)
{
    char text[200];
    // The table may be changed by the test's thread: read the length under the lock.
    std::size_t expected = 0;
    {
        std::lock_guard lock(mutex_);
        if (const CommandSpec* spec = table_.find(request.code))
            expected = spec->request_length;
    }
    if (expected != 0 && request.length != expected) {
        std::snprintf(text, sizeof text, "code %u: message of %u bytes, %zu expected", request.code,
                      request.length, expected);
        violation(text);
    }
    // Keep-alives stay outside the numbering and leave last_sequence_ alone, so 5, keep-alive, 6
    // is in order.
    if (request.code == 0) {
        if (request.sequence != 0)
            violation("keep-alive with sequence number " + std::to_string(request.sequence));
        return;
    }
    // The first request of a connection may carry any number. The cast makes 0 follow 65535.
    if (options_.check_sequence && have_sequence_ &&
        request.sequence != static_cast<std::uint16_t>(last_sequence_ + 1)) {
        std::snprintf(text, sizeof text, "code %u: sequence %u after %u", request.code, request.sequence,
                      last_sequence_);
        violation(text);
    }
    // Follows the number received even after a gap, so 5, 7, 8 gives one violation, for the 7, and
    // not a second for the 8.
    have_sequence_ = true;
    last_sequence_ = request.sequence;
    // Bytes already waiting behind this request mean the link did not wait for its answer. That is
    // excused when the previous answer's fault let the link time out, as it may then have moved on
    // early.
    if (more_pending && !previous_unanswered_) {
        std::snprintf(text, sizeof text, "code %u: the next request arrived before this one was answered",
                      request.code);
        violation(text);
    }
}

void SimController::answer(const Request& request, const Answer& reply, const Fault& fault,
                           ReplyChannel& channel)
{
    using K = Fault::Kind;
    previous_unanswered_ = fault.lets_link_time_out();
    Bytes frame = encode_reply(request.code, request.sequence, reply.status, reply.data);
    switch (fault.kind) {
    case K::None:
        break;
    case K::Silent:
        return;
    case K::HangUp:
        channel.hang_up();
        return;
    case K::Late:
        channel.pause(std::chrono::milliseconds(fault.delay_ms));
        break;
    case K::WrongSequence:
        frame = encode_reply(request.code, static_cast<std::uint16_t>(request.sequence + 1), reply.status, reply.data);
        break;
    case K::StaleThenRight:
        channel.write(encode_reply(request.code, static_cast<std::uint16_t>(request.sequence - 1), reply.status,
                                   reply.data));
        break;
    case K::WrongCode:
        frame = encode_reply(static_cast<std::uint16_t>(request.code + 1), request.sequence, reply.status, reply.data);
        break;
    case K::BadChecksum:
        frame.back() ^= 0x5A;
        break;
    case K::LengthField:
        // Bytes 2 and 3 follow address and function and hold the length, low byte first: 300
        // becomes 2C 01. Without resealing, the checksum would be wrong as well.
        frame[2] = static_cast<std::uint8_t>(fault.value & 0xFF);
        frame[3] = static_cast<std::uint8_t>((fault.value >> 8) & 0xFF);
        reseal(frame);
        break;
    case K::ShortReply: {
        // Cuts the 10-byte body to 8, which leaves only the low half of the status, and lowers the
        // length field to match; its high byte is already 0.
        Bytes body = reply_body(request.code, request.sequence, reply.status, {});
        body.resize(8);
        body[0] = 8;
        frame = encode_frame(kCommandFunction, body);
        break;
    }
    case K::TruncatedData: {
        Bytes data = reply.data;
        data.resize(static_cast<std::size_t>(fault.value) < data.size() ? static_cast<std::size_t>(fault.value)
                                                                        : data.size());
        frame = encode_reply(request.code, request.sequence, reply.status, data);
        break;
    }
    case K::Status:
        frame = encode_reply(request.code, request.sequence, static_cast<std::int32_t>(fault.value), reply.data);
        break;
    case K::Chunked: {
        // At least 1, or the loop would never advance. A 14-byte frame with value 5 goes out as 5,
        // 5 and 4 bytes, with pauses only between pieces.
        const std::size_t piece = fault.value > 0 ? static_cast<std::size_t>(fault.value) : 1;
        for (std::size_t at = 0; at < frame.size(); at += piece) {
            if (at != 0 && fault.delay_ms > 0)
                channel.pause(std::chrono::milliseconds(fault.delay_ms));
            const std::size_t n = frame.size() - at < piece ? frame.size() - at : piece;
            channel.write(std::span(frame).subspan(at, n));
        }
        return;
    }
    case K::GarbageBefore:
        frame.insert(frame.begin(), {0x00, 0xFF, 0x13, 0x46, 0x55});
        break;
    case K::EventBefore:
    case K::EventOnly: {
        Bytes data = reply.data;
        // Shifts the event's data so that it differs from the reply's: data taken from the wrong
        // frame shows up as wrong values.
        for (auto& b : data)
            b = static_cast<std::uint8_t>(b + 0x40);
        channel.write(encode_frame(kEventFunction, reply_body(request.code, request.sequence, 0, data)));
        if (fault.kind == K::EventOnly)
            return;
        break;
    }
    case K::Exception: {
        const Bytes body{static_cast<std::uint8_t>(fault.value)};
        frame = encode_frame(kCommandFunction + 128, body);
        break;
    }
    case K::Duplicate:
        channel.write(frame);
        break;
    case K::OtherAddress:
        frame[0] = static_cast<std::uint8_t>(fault.value);
        reseal(frame);
        break;
    case K::Flood:
        for (std::int64_t i = 0; i < fault.value; ++i) {
            const auto code = static_cast<std::uint16_t>(request.code + i % 5);
            // Of three frames in a row, two are events, whose code runs from the request's own to
            // 4 above it, and the third is the real reply under another address, 9 to 15. For i =
            // 2 the address is 8 + 1 + 2 = 11.
            Bytes other = i % 3 == 2 ? frame : encode_frame(kEventFunction, reply_body(code, request.sequence, 0, {}));
            if (i % 3 == 2) {
                other[0] = static_cast<std::uint8_t>(kAddress + 1 + i % 7);
                reseal(other);
            }
            channel.write(other);
        }
        break;
    }
    channel.write(frame);
    restarting_ = reply.hang_up_after;
}

void SimController::violation(std::string text)
{
    std::lock_guard lock(mutex_);
    violations_.push_back(std::move(text));
    ++generation_;
    changed_.notify_all();
}

void SimController::set_state(std::uint8_t state)
{
    std::lock_guard lock(mutex_);
    model_.state = state;
}

void SimController::set_axis_count(std::uint8_t count)
{
    std::lock_guard lock(mutex_);
    model_.axis_count = count;
}

// With several faults for one code, a later one starts counting only after the earlier one was
// used: nth 2 and then nth 1 hit the second and third requests.
void SimController::script(std::uint16_t code, Fault fault, int nth)
{
    std::lock_guard lock(mutex_);
    script_.add(code, fault, nth);
}

void SimController::set_command(std::uint16_t code, CommandSpec spec)
{
    std::lock_guard lock(mutex_);
    table_.set(code, std::move(spec));
}

std::vector<LoggedRequest> SimController::requests() const
{
    std::lock_guard lock(mutex_);
    return log_;
}

std::size_t SimController::count(std::uint16_t code) const
{
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    // The function is compared too because standard requests are logged with code 0, which is also
    // the keep-alive's code.
    for (const auto& r : log_)
        n += r.function == kCommandFunction && r.code == code ? 1 : 0;
    return n;
}

std::size_t SimController::count_function(std::uint8_t function) const
{
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& r : log_)
        n += r.function == function ? 1 : 0;
    return n;
}

void SimController::set_coil(std::size_t at, bool on)
{
    std::lock_guard lock(mutex_);
    registers_.set_coil(at, on);
}

bool SimController::coil(std::size_t at) const
{
    std::lock_guard lock(mutex_);
    return registers_.coil(at);
}

void SimController::set_register(std::size_t at, std::uint16_t value)
{
    std::lock_guard lock(mutex_);
    registers_.set_value(at, value);
}

std::uint16_t SimController::register_value(std::size_t at) const
{
    std::lock_guard lock(mutex_);
    return registers_.value(at);
}

std::vector<std::string> SimController::violations() const
{
    std::lock_guard lock(mutex_);
    return violations_;
}

int SimController::connections() const
{
    std::lock_guard lock(mutex_);
    return connections_;
}

int SimController::disconnects() const
{
    std::lock_guard lock(mutex_);
    return disconnects_;
}

bool SimController::wait_until(const std::function<bool(const SimController&)>& pred,
                               std::chrono::milliseconds limit) const
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock lock(mutex_);
    for (;;) {
        // Noted before unlocking, so a change that arrives while pred runs makes the wait below
        // return at once instead of being missed.
        const std::uint64_t seen = generation_;
        // pred calls methods such as count() that lock mutex_, so it must run unlocked.
        lock.unlock();
        const bool ok = pred(*this);
        lock.lock();
        if (ok)
            return true;
        // False means the limit passed with no change; pred then gets one last look, which also
        // covers changes that don't advance generation_, such as set_state().
        if (!changed_.wait_until(lock, deadline, [&] { return generation_ != seen; })) {
            lock.unlock();
            return pred(*this);
        }
    }
}

} // namespace sim
