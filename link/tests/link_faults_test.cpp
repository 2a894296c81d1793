/*
 * Asks a simulated controller for its state while its replies are spoiled, and checks what the
 * caller gets and that the link still works afterwards. A fault is scripted for a command code
 * before the request that is to meet it. Replies that do not match the request are skipped until
 * the timeout, while matching ones that are too short fail with another code. The last two tests
 * shorten the keep-alive tick before opening, so that keep-alives mix with ordinary requests.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include "link_seams.h"
#include "sim_fixture.h"
#include "test_hex.h"

namespace {

using sim::Fault;
using K = sim::Fault::Kind;

using FaultyController = ztest::SimLinkTest;

struct FaultCase {
    const char* name;
    Fault fault;
    int expected;
};

TEST_F(FaultyController, EachFaultEndsItsRequestAndTheNextOneWorks)
{
    open(50); // each silent case waits the whole timeout out
    controller_.set_state(3);
    const FaultCase cases[] = {
        {"no reply", {K::Silent}, LINK_ERR_NO_REPLY},
        {"other sequence", {K::WrongSequence}, LINK_ERR_NO_REPLY},
        {"other code", {K::WrongCode}, LINK_ERR_NO_REPLY},
        {"bad checksum", {K::BadChecksum}, LINK_ERR_NO_REPLY},
        {"length field 5000", {K::LengthField, 5000}, LINK_ERR_NO_REPLY},
        {"length field 1", {K::LengthField, 1}, LINK_ERR_NO_REPLY},
        {"length field 0", {K::LengthField, 0}, LINK_ERR_NO_REPLY},
        {"length field 5", {K::LengthField, 5}, LINK_ERR_NO_REPLY},
        {"exception frame", {K::Exception, 1}, LINK_ERR_NO_REPLY},
        {"function 71 only", {K::EventOnly}, LINK_ERR_NO_REPLY},
        {"reply without status", {K::ShortReply}, LINK_ERR_NO_TRANSPORT},
        {"reply without its data byte", {K::TruncatedData, 0}, LINK_ERR_NO_TRANSPORT},
        {"garbage before the reply", {K::GarbageBefore}, LINK_OK},
        {"stale reply first", {K::StaleThenRight}, LINK_OK},
        {"function 71 first", {K::EventBefore}, LINK_OK},
        {"reply twice", {K::Duplicate}, LINK_OK},
    };
    for (const auto& c : cases) {
        controller_.script(1000, c.fault);
        // 0x77 is not the state set above, so finding it afterwards shows that a failed call left
        // the output alone.
        unsigned char got = 0x77;
        EXPECT_EQ(state(got), c.expected) << c.name;
        EXPECT_EQ(got, c.expected == LINK_OK ? 3 : 0x77) << c.name;
        // Cleared so that a 3 can come just from this second reply, not from the first call.
        got = 0;
        EXPECT_EQ(state(got), 0) << "after " << c.name;
        EXPECT_EQ(got, 3) << "after " << c.name;
    }
}

TEST_F(FaultyController, ControllerMessagesWhileIdleAreIgnored)
{
    open();
    controller_.set_state(21);
    unsigned char got = 0;
    // This exchange must come first, so that sequence 2 in the message below is the next one due.
    // Its data byte 9 would show up in place of 21 if it were taken as the reply.
    ASSERT_EQ(state(got), 0);
    // A message that even carries the next request's code and sequence.
    const auto event = sim::encode_frame(sim::kEventFunction, sim::reply_body(1000, 2, 0, sim::Bytes{9}));
    ASSERT_TRUE(server_->send_unsolicited(event));
    ASSERT_TRUE(server_->send_unsolicited(event));
    ASSERT_EQ(state(got), 0);
    EXPECT_EQ(got, 21);
}

TEST_F(FaultyController, ALateReplyIsNeverTakenForTheNextRequest)
{
    // The reply comes 450 ms after the request: after the first request's
    // 300 ms and inside the second request's wait, which then skips it.
    open(300);
    controller_.set_state(5);
    // The second request starts at about 300 ms and waits until about 600, so the stale reply
    // arrives some 150 ms into its wait.
    controller_.script(1000, {K::Late, 0, 450});
    unsigned char got = 0x77;
    EXPECT_EQ(state(got), LINK_ERR_NO_REPLY);
    EXPECT_EQ(got, 0x77);
    EXPECT_EQ(state(got), 0);
    EXPECT_EQ(got, 5);
}

TEST_F(FaultyController, TheReplyWaitKeepsItsDeadline)
{
    // A reply just before the deadline is still taken, and a silent
    // controller is waited for the whole reply timeout, whatever the
    // timeout was before.
    open(1000);
    controller_.set_state(4);
    controller_.script(1000, {K::Late, 0, 960});
    unsigned char got = 0;
    EXPECT_EQ(state(got), 0);
    EXPECT_EQ(got, 4);
    for (const int timeout_ms : {1000, 120, 45}) {
        ASSERT_EQ(QMXSetTimeOut(handle_, timeout_ms), 0);
        controller_.script(1000, {K::Silent});
        // Taken before the request goes out, so the span holds the whole wait. Just a lower bound
        // is checked, since a busy machine may take longer.
        const auto before = std::chrono::steady_clock::now();
        EXPECT_EQ(state(got), LINK_ERR_NO_REPLY) << timeout_ms;
        EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(timeout_ms)) << timeout_ms;
        EXPECT_EQ(state(got), 0) << "after " << timeout_ms;
    }
}

TEST_F(FaultyController, KeepAliveRunsBetweenExchangesOfTwoThreads)
{
    zentrac::seams::set_keep_alive_tick(std::chrono::microseconds(100));
    open(1000);
    std::atomic<int> failures{0};
    auto worker = [&] {
        for (int i = 0; i < 1000; ++i) {
            unsigned char s = 0;
            if (QMXGetState(handle_, &s) != 0 || s != 1)
                ++failures;
        }
    };
    std::thread a(worker);
    std::thread b(worker);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    // Keep-alives may come after the workers are done, so they are waited for.
    ASSERT_TRUE(controller_.wait_until([](const sim::SimController& c) { return c.count(0) >= 2; }));
    // 2 threads with 1000 calls each: a resent or lost request would change the count.
    EXPECT_EQ(controller_.count(1000), 2000u);
    for (const auto& r : controller_.requests()) {
        if (r.code == 0) {
            // A keep-alive carries sequence 0 each time, so its whole frame is fixed, checksum
            // included.
            EXPECT_EQ(ztest::hex(r.raw), "08 46 06 00 00 00 00 00 66 0F");
        }
    }
}

TEST_F(FaultyController, TheLinkIgnoresAnUnansweredKeepAlive)
{
    zentrac::seams::set_keep_alive_tick(std::chrono::microseconds(100));
    open();
    ASSERT_TRUE(controller_.wait_until([](const sim::SimController& c) { return c.count(0) >= 1; }));
    // Code 0 is the keep-alive. One is to get no answer and one an exception; waiting for a third
    // shows that the link goes on sending.
    controller_.script(0, {K::Silent}, 1);
    controller_.script(0, {K::Exception, 4}, 1);
    ASSERT_TRUE(controller_.wait_until([](const sim::SimController& c) { return c.count(0) >= 3; }));
    unsigned char got = 0;
    EXPECT_EQ(state(got), 0);
    EXPECT_EQ(got, 1);
}

} // namespace
