// A simulated controller with its stores, reached over a transport, for the
// tests of transfers, programs, settings text and firmware. Every test ends
// by asserting that neither the controller nor its stores saw a violation.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "link_seams.h"
#include "sim_controller.h"
#include "sim_frame.h"
#include "sim_store.h"
#include "sim_tcp.h"
#include "zentrac/zentrac.h"

namespace ztest {

enum class Transport { Tcp };

inline std::string transport_name(const ::testing::TestParamInfo<Transport>& info)
{
    switch (info.param) {
    case Transport::Tcp:
        return "Tcp";
    }
    return "Unknown";
}

class TransferTest : public ::testing::TestWithParam<Transport> {
protected:
    void SetUp() override
    {
        zentrac::seams::reset();
        zentrac::seams::set_message_sequence(0);
        server_ = std::make_unique<sim::SimTcpServer>(controller_);
        ASSERT_TRUE(server_->listening());
        zentrac::seams::set_tcp_port(server_->port());
        open();
    }

    void TearDown() override
    {
        if (handle_ != nullptr)
            QMXClose(handle_);
        server_->stop();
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
        ASSERT_EQ(QMXOpenEth("127.0.0.1", &handle_), 0);
        ASSERT_EQ(QMXSetTimeOut(handle_, 1000), 0);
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

    sim::SimController controller_;
    sim::SimStore store_{controller_};
    std::unique_ptr<sim::SimTcpServer> server_;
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
