// A simulated controller behind COM7 of a fresh COM folder, over a
// pseudo-terminal, for tests of the serial link. Every test ends by
// asserting that the controller saw no violation.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "link_registry.h"
#include "link_seams.h"
#include "platform/com_ports.h"
#include "serial_transport.h"
#include "sim_com_folder.h"
#include "sim_controller.h"
#include "sim_pty.h"
#include "zentrac/zentrac.h"

namespace ztest {

using ComFolder = sim::ComFolder;

class PtyLinkTest : public ::testing::Test {
protected:
    static constexpr int kPort = 7;

    void SetUp() override
    {
        zentrac::seams::reset();
        zentrac::seams::set_message_sequence(0);
        ASSERT_FALSE(folder_.path().empty());
        device_ = std::make_unique<sim::SimPtyPort>(controller_, folder_.path(), kPort);
        ASSERT_TRUE(device_->plug());
    }

    void TearDown() override
    {
        if (handle_ != nullptr)
            QMXClose(handle_);
        device_.reset();
        EXPECT_EQ(controller_.violations(), std::vector<std::string>{});
    }

    // Opens COM7 with a short reply timeout.
    void open(int timeout_ms = 1000)
    {
        ASSERT_EQ(QMXOpenCom(kPort, &handle_), 0);
        ASSERT_EQ(QMXSetTimeOut(handle_, timeout_ms), 0);
    }

    // The serial port of the open link (the link stays registered meanwhile).
    zentrac::CLinkComm* comm()
    {
        zentrac::LinkRef link = zentrac::FindLink(handle_);
        auto* serial = link ? dynamic_cast<zentrac::SerialTransport*>(link->transport()) : nullptr;
        return serial != nullptr ? serial->comm() : nullptr;
    }

    int state(unsigned char& out) { return QMXGetState(handle_, &out); }

    ComFolder folder_;
    sim::SimController controller_;
    std::unique_ptr<sim::SimPtyPort> device_;
    ControllerHandle handle_ = nullptr;
};

} // namespace ztest
