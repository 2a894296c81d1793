#include "tcp_transport.h"

#include <array>
#include <system_error>

#include "engine_codes.h"
#include "zentrac/zentrac.h"

namespace zentrac {

TcpTransport::TcpTransport(std::string host, std::uint16_t port,
                           std::chrono::milliseconds connect_limit)
    : host_(std::move(host)), port_(port), connect_limit_(connect_limit)
{
}

TcpTransport::~TcpTransport()
{
    close();
}

int TcpTransport::open(ByteSink& sink)
{
    close();
    switch (qm::tcp_connect(host_.c_str(), port_, connect_limit_, socket_)) {
    case qm::ConnectResult::Ok:
        break;
    case qm::ConnectResult::NoSocket:
        return LINK_ERR_RESOURCES;
    case qm::ConnectResult::BadAddress:
    case qm::ConnectResult::Failed:
        return LINK_ERR_TCP_CONNECT;
    }
    qm::set_no_delay(socket_.get());
    sink.on_stream_start();
    try {
        receiving_ = true;
        receiver_ = std::thread([this, &sink] { receive_loop(sink); });
    } catch (const std::system_error&) {
        receiving_ = false;
        socket_.reset();
        return LINK_ERR_RESOURCES;
    }
    return LINK_OK;
}

void TcpTransport::receive_loop(ByteSink& sink)
{
    std::array<std::uint8_t, kMaxFrame> buffer{};
    for (;;) {
        long n = qm::recv_some(socket_.get(), buffer.data(), buffer.size());
        if (n <= 0)
            break;
        sink.on_bytes({buffer.data(), static_cast<std::size_t>(n)});
    }
    receiving_ = false;
}

int TcpTransport::send(std::span<const std::uint8_t> frame)
{
    if (!socket_.valid())
        return LINK_ERR_NO_TRANSPORT;
    return qm::send_all(socket_.get(), frame.data(), frame.size()) ? LINK_OK : LINK_ERR_TCP_SEND;
}

void TcpTransport::interrupt()
{
    qm::shutdown_both(socket_.get());
}

void TcpTransport::close()
{
    interrupt();
    if (receiver_.joinable())
        receiver_.join();
    socket_.reset();
}

} // namespace zentrac
