// A simulated controller on 127.0.0.1 (a free port) for tests of the link.
// Every test ends by asserting that the controller saw no violation.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "link_seams.h"
#include "sim_controller.h"
#include "sim_tcp.h"
#include "zentrac/zentrac.h"

namespace ztest {

class SimLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zentrac::seams::reset();
        zentrac::seams::set_message_sequence(0);
        server_ = std::make_unique<sim::SimTcpServer>(controller_);
        ASSERT_TRUE(server_->listening());
        zentrac::seams::set_tcp_port(server_->port());
    }

    void TearDown() override
    {
        if (handle_ != nullptr)
            QMXClose(handle_);
        server_->stop();
        zentrac::seams::reset();
        EXPECT_EQ(controller_.violations(), std::vector<std::string>{});
    }

    // Opens a link to the simulator with a short reply timeout.
    void open(int timeout_ms = 1000)
    {
        ASSERT_EQ(QMXOpenEth("127.0.0.1", &handle_), 0);
        ASSERT_EQ(QMXSetTimeOut(handle_, timeout_ms), 0);
    }

    int state(unsigned char& out) { return QMXGetState(handle_, &out); }

    sim::SimController controller_;
    std::unique_ptr<sim::SimTcpServer> server_;
    ControllerHandle handle_ = nullptr;
};

} // namespace ztest
