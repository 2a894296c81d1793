// The simulated controller with its stores and its machine, reached over a
// transport. Every test ends by asserting that the machine saw no violation
// (the controller and the stores are checked by TransferTest).
#pragma once

#include "sim_machine.h"
#include "transfer_fixture.h"

namespace ztest {

class MachineTest : public TransferTest {
protected:
    void TearDown() override
    {
        EXPECT_EQ(machine_.violations(), std::vector<std::string>{});
        TransferTest::TearDown();
    }

    // A new connection to the controller: a new TCP connection, or the
    // device pulled and plugged in again.
    void reconnect()
    {
        QMXClose(handle_);
        handle_ = nullptr;
        if (device_) {
            device_->unplug();
            ASSERT_TRUE(device_->plug());
        }
        open();
    }

    sim::SimMachine machine_{controller_};
};

} // namespace ztest
