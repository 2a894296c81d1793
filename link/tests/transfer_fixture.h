// A simulated controller with its stores, reached over a transport, for the
// tests of transfers, programs, settings text and firmware. Every test ends
// by asserting that neither the controller nor its stores saw a violation.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "link_seams.h"
#include "pty_fixture.h"
#include "sim_controller.h"
#include "sim_frame.h"
#include "sim_pty.h"
#include "sim_store.h"
#include "sim_tcp.h"
#include "zentrac/zentrac.h"

namespace ztest {

enum class Transport { Tcp, Pty };

inline std::string transport_name(const ::testing::TestParamInfo<Transport>& info)
{
    return info.param == Transport::Tcp ? "Tcp" : "Pty";
}

inline const auto kBothTransports = ::testing::Values(Transport::Tcp, Transport::Pty);

class TransferTest : public ::testing::TestWithParam<Transport> {
protected:
    void SetUp() override
    {
        zentrac::seams::reset();
        zentrac::seams::set_message_sequence(0);
        if (GetParam() == Transport::Tcp) {
            server_ = std::make_unique<sim::SimTcpServer>(controller_);
            ASSERT_TRUE(server_->listening());
            zentrac::seams::set_tcp_port(server_->port());
        } else {
            com_ = std::make_unique<ComFolder>();
            ASSERT_FALSE(com_->path().empty());
            device_ = std::make_unique<sim::SimPtyPort>(controller_, com_->path(), kPort);
            ASSERT_TRUE(device_->plug());
        }
        open();
    }

    void TearDown() override
    {
        if (handle_ != nullptr)
            QMXClose(handle_);
        if (server_)
            server_->stop();
        device_.reset();
        zentrac::seams::reset();
        EXPECT_EQ(controller_.violations(), std::vector<std::string>{});
        EXPECT_EQ(store_.violations(), std::vector<std::string>{});
    }

    // Opens (or reopens) the link to the simulator.
    void open()
    {
        if (handle_ != nullptr)
            QMXClose(handle_);
        handle_ = nullptr;
        const int rc = GetParam() == Transport::Tcp ? QMXOpenEth("127.0.0.1", &handle_) : QMXOpenCom(kPort, &handle_);
        ASSERT_EQ(rc, 0);
        ASSERT_EQ(QMXSetTimeOut(handle_, 1000), 0);
    }

    // The controller came back after a restart: on TCP it listens still, a
    // serial device is plugged in again.
    void controller_back()
    {
        if (device_) {
            ASSERT_TRUE(device_->plug());
        }
    }

    // Requests of one code, in order.
    std::vector<sim::LoggedRequest> requests_of(std::uint16_t code) const
    {
        std::vector<sim::LoggedRequest> out;
        for (auto& r : controller_.requests())
            if (r.code == code)
                out.push_back(r);
        return out;
    }

    static constexpr int kPort = 7;

    std::unique_ptr<ComFolder> com_;
    sim::SimController controller_;
    sim::SimStore store_{controller_};
    std::unique_ptr<sim::SimTcpServer> server_;
    std::unique_ptr<sim::SimPtyPort> device_;
    ControllerHandle handle_ = nullptr;
};

// A frame as text with its sequence number replaced and its checksum redone,
// so golden frames compare whatever number the link stamped.
inline std::string with_sequence(const std::string& golden, std::uint16_t sequence)
{
    sim::Bytes frame = sim::from_hex(golden);
    frame[6] = static_cast<std::uint8_t>(sequence);
    frame[7] = static_cast<std::uint8_t>(sequence >> 8);
    sim::reseal(frame);
    return sim::hex(frame);
}

inline sim::Bytes pattern(std::size_t n, unsigned seed = 7)
{
    sim::Bytes b(n);
    unsigned x = seed;
    for (auto& v : b) {
        x = x * 1103515245u + 12345u;
        v = static_cast<std::uint8_t>(x >> 16);
    }
    return b;
}

} // namespace ztest
