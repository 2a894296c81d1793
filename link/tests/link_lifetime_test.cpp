/*
 * Checks when a link handle is good for use: closed, unknown and null handles are refused, a close
 * ends requests still running on other threads, and a failed open hands out nothing. The tests
 * call the exports through the fixture's handle_, while the simulated controller is scripted per
 * command code and counts requests and disconnects, so both ends of the connection are checked. A
 * test that closes the link itself sets handle_ to null once no thread reads it any more.
 */
#include <atomic>
#include <string>
#include <thread>

#include "link_registry.h"
#include "sim_fixture.h"

namespace {

using sim::Fault;
using K = sim::Fault::Kind;

using LinkLifetime = ztest::SimLinkTest;

// Every export of the library with a handle that is not (or no longer) valid.
void expect_all_refuse(ControllerHandle h)
{
    // 0x77 is a marker: the outputs must still hold it after the refused calls, which shows that a
    // bad handle is found before anything is written.
    unsigned char s = 0x77;
    std::int32_t t = 0x77;
    EXPECT_EQ(QMXGetState(h, &s), LINK_ERR_BAD_HANDLE);
    EXPECT_EQ(s, 0x77);
    EXPECT_EQ(QMXSetTimeOut(h, 10), LINK_ERR_BAD_HANDLE);
    EXPECT_EQ(QMXGetTimeOut(h, &t), LINK_ERR_BAD_HANDLE);
    EXPECT_EQ(t, 0x77);
    EXPECT_EQ(QMXCheckConnect(h), LINK_ERR_BAD_HANDLE);
    // These two return a value and not a code, so a bad handle can only show as zero.
    EXPECT_EQ(QMXGetAxises(h), 0);
    EXPECT_EQ(QMXGetProgress(h), 0.0f);
    EXPECT_EQ(QMXClose(h), LINK_ERR_BAD_HANDLE);
}

TEST_F(LinkLifetime, ClosedAndUnknownHandlesAreRefused)
{
    expect_all_refuse(nullptr);
    open();
    ControllerHandle h = handle_;
    ASSERT_EQ(QMXClose(h), 0);
    handle_ = nullptr;
    expect_all_refuse(h);
    // A link opened later never answers to the old handle.
    open();
    EXPECT_NE(handle_, h);
    expect_all_refuse(h);
    expect_all_refuse(reinterpret_cast<ControllerHandle>(0x1234));
    EXPECT_EQ(QMXGetErrcodeDescription(0), nullptr);
    EXPECT_EQ(QMXGetErrcodeDescription(3), nullptr);
}

TEST_F(LinkLifetime, CloseWakesARequestThatWaitsAndTheControllerSeesTheHangUp)
{
    // A timeout of 60000 makes sure that the close, not an expiring wait, is what ends the
    // request.
    open(60000);
    controller_.script(1000, {K::Silent});
    std::atomic<int> result{-1};
    std::thread waiter([&] {
        unsigned char s = 0;
        result = QMXGetState(handle_, &s);
    });
    // The close must come after the request has reached the controller; otherwise it could win the
    // race and no request would be waiting.
    ASSERT_TRUE(controller_.wait_until([](const sim::SimController& c) { return c.count(1000) == 1; }));
    EXPECT_EQ(QMXClose(handle_), 0);
    waiter.join();
    EXPECT_TRUE(result == LINK_ERR_NO_REPLY || result == LINK_ERR_BAD_HANDLE) << result;
    handle_ = nullptr;
    EXPECT_TRUE(controller_.wait_until([](const sim::SimController& c) { return c.disconnects() == 1; }));
    EXPECT_EQ(zentrac::LiveLinkCount(), 0u);
}

TEST_F(LinkLifetime, CloseRacingRequestsOnOtherThreads)
{
    open();
    std::atomic<bool> bad{false};
    auto worker = [&] {
        for (;;) {
            unsigned char s = 0;
            int rc = QMXGetState(handle_, &s);
            // A worker ends only on this code, so the joins below also show that a closed handle
            // is refused on each thread.
            if (rc == LINK_ERR_BAD_HANDLE)
                return;
            if (rc != 0 && rc != LINK_ERR_NO_REPLY && rc != LINK_ERR_TCP_SEND)
                bad = true;
        }
    };
    std::thread a(worker);
    std::thread b(worker);
    ASSERT_TRUE(controller_.wait_until([](const sim::SimController& c) { return c.count(1000) >= 20; }));
    EXPECT_EQ(QMXClose(handle_), 0);
    a.join();
    b.join();
    EXPECT_FALSE(bad);
    // The workers read handle_ without a lock, so it may change only after both joins.
    handle_ = nullptr;
}

TEST_F(LinkLifetime, AfterTheControllerHangsUpRequestsFailAndCloseWorks)
{
    open(100);
    controller_.script(1000, {K::HangUp});
    unsigned char s = 0x77;
    EXPECT_EQ(state(s), LINK_ERR_NO_REPLY);
    ASSERT_TRUE(controller_.wait_until([](const sim::SimController& c) { return c.disconnects() == 1; }));
    // The link stays formally open; the first send after the hang-up still
    // leaves, the reset it provokes makes the next one fail.
    EXPECT_EQ(state(s), LINK_ERR_NO_REPLY);
    EXPECT_EQ(state(s), LINK_ERR_TCP_SEND);
    EXPECT_EQ(s, 0x77);
    EXPECT_EQ(QMXClose(handle_), 0);
    handle_ = nullptr;
}

TEST_F(LinkLifetime, FailedOpensLeaveNoLinkAndNoHandle)
{
    // A marker no open returns; it must survive all the failures below and is compared at the end.
    ControllerHandle h = reinterpret_cast<ControllerHandle>(0x5151);
    const std::string very_long(2000, '1');
    EXPECT_EQ(QMXOpen(3, "127.0.0.1", &h), LINK_ERR_BAD_ARGUMENT);
    EXPECT_EQ(QMXOpen(LINK_TYPE_TCP, nullptr, &h), LINK_ERR_BAD_ARGUMENT);
    EXPECT_EQ(QMXOpenEth("127.0.0.1", nullptr), LINK_ERR_BAD_ARGUMENT);
    for (const char* text : {"300.1.1.1", "", "127.1", very_long.c_str()})
        EXPECT_EQ(QMXOpenEth(text, &h), LINK_ERR_TCP_CONNECT) << text;
    for (int port : {0, 1025, -1, 5})
        EXPECT_EQ(QMXOpenCom(port, &h), LINK_ERR_SERIAL_OPEN) << port;
    EXPECT_EQ(QMXPeakCom(5, 200, &h), LINK_ERR_SERIAL_OPEN);
    EXPECT_EQ(QMXOpen(LINK_TYPE_SERIAL, "CO", &h), LINK_ERR_SERIAL_OPEN);

    // A controller that does not answer the axis-count query.
    controller_.script(1412, {K::Silent});
    // The connection succeeds here and the query then fails, so the open has to hang up again by
    // itself.
    EXPECT_EQ(QMXFastOpen(LINK_TYPE_TCP, "127.0.0.1", 100, &h), LINK_ERR_NO_REPLY);
    EXPECT_TRUE(controller_.wait_until([](const sim::SimController& c) { return c.disconnects() == 1; }));
    EXPECT_EQ(controller_.count(1412), 1u);

    // Nothing listening.
    server_->stop();
    EXPECT_EQ(QMXOpenEth("127.0.0.1", &h), LINK_ERR_TCP_CONNECT);
    EXPECT_EQ(h, reinterpret_cast<ControllerHandle>(0x5151));
    EXPECT_EQ(zentrac::LiveLinkCount(), 0u);
}

} // namespace
