// The sender reads its own reply. Before a standard-function request, what
// came in while no request was out is read before the request is armed, as
// the receive thread would have read it, so a stray frame never passes for
// its reply; a function-70 reply is told by its sequence number instead.
#include <chrono>
#include <cstdint>
#include <thread>

#include "sim_fixture.h"
#include "sim_frame.h"

namespace {

using ReplyTurn = ztest::SimLinkTest;

TEST_F(ReplyTurn, AStrayFrameBetweenRequestsIsNeverTakenForTheNextReply)
{
    open();
    controller_.set_register(10, 0x1111);
    // A read-registers reply of one register, as if for a request long gone.
    const sim::Bytes stray = sim::encode_frame(3, sim::Bytes{2, 0x22, 0x22});
    for (int round = 0; round < 20; ++round) {
        unsigned char s = 0;
        ASSERT_EQ(state(s), 0);
        ASSERT_TRUE(server_->send_unsolicited(stray));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::uint16_t value = 0;
        ASSERT_EQ(QMXModbus_Get4x(handle_, 10, 1, &value), 0) << "round " << round;
        EXPECT_EQ(value, 0x1111) << "round " << round;
    }
}

TEST_F(ReplyTurn, AStrayCommandReplyBetweenRequestsIsNeverTakenForTheNextReply)
{
    open();
    controller_.set_state(3);
    for (int round = 0; round < 20; ++round) {
        // A state reply for the request at open, long answered.
        ASSERT_TRUE(server_->send_unsolicited(sim::encode_reply(1000, 0, 0, sim::Bytes{0x22})));
        if (round % 2 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        unsigned char s = 0;
        ASSERT_EQ(state(s), 0) << "round " << round;
        EXPECT_EQ(s, 3) << "round " << round;
    }
}

} // namespace
