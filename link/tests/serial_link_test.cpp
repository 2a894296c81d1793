/*
 * Drives the serial link through a pseudo-terminal, from opening and probing to long frames,
 * failed opens, unplugging, hang-up, timeouts and leftover bytes. The fixture plugs the device in
 * before each test and open() stores the link in handle_, which the teardown closes unless it is
 * null. Tests that close or lose the link themselves therefore clear handle_. Faults are scripted
 * on the controller or made on the device, and are judged by the return codes of the following
 * calls.
 */
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "command_message.h"
#include "modbus_engine.h"
#include "pty_fixture.h"

namespace {

using SerialLink = ztest::PtyLinkTest;
using namespace std::chrono_literals;

TEST_F(SerialLink, OpensAndProbesInRawThirtyEightFourHundredEightEvenOne)
{
    open();
    EXPECT_EQ(device_->line_problems(), std::vector<std::string>{});
    EXPECT_EQ(QMXGetAxises(handle_), 3);
    EXPECT_EQ(QMXClose(handle_), 0);
    handle_ = nullptr;
    ASSERT_EQ(QMXPeakCom(kPort, 300, &handle_), 0);
    // The two opens and QMXGetAxises make only two axis-count requests together. With one probe
    // per open, the number returned by QMXGetAxises is the one learned while opening.
    EXPECT_EQ(controller_.count(zentrac::kCmdAxisCount), 2u);
}

TEST_F(SerialLink, LongFrameWithControlBytesCrossesBothWays)
{
    constexpr std::uint16_t kEcho = 3000;
    // The echo drops the first 4 payload bytes because a reply has 4 more bytes than a request
    // ahead of its data. 2000 bytes of data then make a 2014-byte reply, the same size as the
    // request.
    controller_.set_command(kEcho, {0, [](sim::ControllerModel&, const sim::Request& r) {
                                        return sim::Answer{0, sim::Bytes(r.payload.begin() + 4, r.payload.end())};
                                    }});
    open();
    zentrac::CommandMessage message(kEcho);
    std::vector<std::uint8_t> payload(2004);
    for (std::size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<std::uint8_t>(i * 7);
    // Bytes that a terminal not in raw mode would act on or change, such as interrupt, flow
    // control, erase and carriage return. They are placed near both ends of the payload, so that a
    // loss early or late in the frame is noticed.
    const std::uint8_t control[] = {0x03, 0x0A, 0x0D, 0x11, 0x13, 0x0D, 0x0A, 0x7F, 0x1C, 0x04};
    for (std::size_t i = 0; i < std::size(control); ++i) {
        payload[10 + i] = control[i];
        payload[1990 + i] = control[i];
    }
    message.payload().bytes(payload.data(), payload.size());
    ASSERT_TRUE(message.finish());

    zentrac::ReplyMessage reply;
    zentrac::LinkRef link = zentrac::FindLink(handle_);
    ASSERT_EQ(link->exchange(message.bytes(), reply), 0);

    const auto requests = controller_.requests();
    // 2004 bytes of payload plus 10: marker, length, command and sequence number make the 8 bytes
    // in front, and the checksum the 2 behind.
    ASSERT_EQ(requests.back().raw.size(), 2014u);
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), requests.back().raw.begin() + 8));
    EXPECT_EQ(reply.size + 4, 2014u);
    const auto data = zentrac::ReplyReader(reply.view()).data();
    EXPECT_TRUE(std::equal(data.begin(), data.end(), payload.begin() + 4, payload.end()));
}

TEST_F(SerialLink, PortsThatCannotBeOpenedGiveSeven)
{
    // A terminal nobody answers on, behind COM9 and behind the two numbers
    // that must never be looked up.
    int master = -1;
    int slave = -1;
    char name[128] = {};
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    for (int n : {9, 0, 1025})
        std::filesystem::create_symlink(name, folder_.com(n));

    ControllerHandle other = nullptr;
    // COM9 does open, but nobody answers the probe, so the error is a missing reply. The failed
    // open must leave neither a handle nor a registered link behind.
    EXPECT_EQ(QMXPeakCom(9, 300, &other), LINK_ERR_NO_REPLY);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(zentrac::LiveLinkCount(), 0u);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(QMXOpenCom(0, &other), LINK_ERR_SERIAL_OPEN);
    EXPECT_EQ(QMXPeakCom(1025, 300, &other), LINK_ERR_SERIAL_OPEN);
    // The limit is below the 300 ms that a probe on the silent terminal would wait, so a number
    // that was looked up after all shows as lost time.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 250ms) << "a port was opened after all";
    EXPECT_EQ(QMXOpenCom(12, &other), LINK_ERR_SERIAL_OPEN) << "no COM12 entry";

    open();
    EXPECT_EQ(QMXOpenCom(kPort, &other), LINK_ERR_SERIAL_OPEN) << "held by the first link";
    EXPECT_EQ(other, nullptr);
    ::close(master);
    ::close(slave);
}

TEST_F(SerialLink, UnplugFailsThePresenceCheckAndReplugServesTheNextCall)
{
    open(300);
    unsigned char s = 0;
    ASSERT_EQ(state(s), 0);
    device_->unplug();
    EXPECT_EQ(QMXCheckConnect(handle_), LINK_ERR_SERIAL_OPEN);
    // Counted before the call to prove that a request on the missing port fails without reaching
    // the controller.
    const std::size_t sent = controller_.requests().size();
    EXPECT_EQ(state(s), LINK_ERR_SERIAL_OPEN);
    EXPECT_EQ(controller_.requests().size(), sent);
    EXPECT_EQ(QMXCheckConnect(handle_), 0) << "a closed port is left closed";

    ASSERT_TRUE(device_->plug());
    controller_.set_state(5);
    // No new open is needed: the same handle serves the first request after the replug.
    EXPECT_EQ(state(s), 0);
    EXPECT_EQ(s, 5);
    EXPECT_EQ(QMXCheckConnect(handle_), 0);
    EXPECT_EQ(state(s), 0);
}

TEST_F(SerialLink, HangUpEndsTheWatchThreadAndTheNextWriteLosesTheLink)
{
    open(300);
    zentrac::CLinkComm* port = comm();
    ASSERT_NE(port, nullptr);
    // A reference to the link is held from before the hang-up, because port is a bare pointer into
    // that link and is still used afterwards.
    zentrac::LinkRef held = zentrac::FindLink(handle_);
    device_->hang_up();
    ASSERT_TRUE(port->WaitWatchEnded(5s)) << "the watch thread goes on after the hang-up";
    EXPECT_TRUE(port->DeviceLost());
    unsigned char s = 0;
    // The order matters: the first call reports the loss and ends the link, so the second call and
    // the close find the handle no longer valid.
    EXPECT_EQ(state(s), LINK_ERR_SERIAL_LOST);
    EXPECT_EQ(state(s), LINK_ERR_BAD_HANDLE);
    EXPECT_EQ(QMXClose(handle_), LINK_ERR_BAD_HANDLE);
    handle_ = nullptr;
}

TEST_F(SerialLink, TheReplyWaitEndsAtItsDeadlineOrAtClose)
{
    open(300);
    controller_.set_state(6);
    // The answer comes 250 ms late, still inside the 300 ms timeout, and must be accepted.
    controller_.script(1000, {sim::Fault::Kind::Late, 0, 250});
    unsigned char s = 0;
    EXPECT_EQ(state(s), 0);
    EXPECT_EQ(s, 6);
    // With a minute to wait, a return within the 5 seconds allowed below can only come from the
    // close.
    ASSERT_EQ(QMXSetTimeOut(handle_, 60000), 0);
    controller_.script(1000, {sim::Fault::Kind::Silent});
    std::atomic<int> result{-1};
    std::thread waiter([&] {
        unsigned char got = 0;
        result = QMXGetState(handle_, &got);
    });
    // Holds the close back until the controller has counted two state requests, so that it meets
    // one that is waiting for its reply.
    ASSERT_TRUE(controller_.wait_until([](const sim::SimController& c) { return c.count(1000) == 2; }));
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(QMXClose(handle_), 0);
    waiter.join();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s) << "the close did not wake the waiting request";
    // Either code will do, depending on where in the call the close catches the waiting thread.
    EXPECT_TRUE(result == LINK_ERR_NO_REPLY || result == LINK_ERR_BAD_HANDLE) << result;
    handle_ = nullptr;
}

TEST_F(SerialLink, StaleHalfFrameIsForgottenWhenThePortReopens)
{
    open(300);
    controller_.set_state(3);
    // The start of a 15-byte reply, left behind the answer to the first request.
    device_->append_to_next_answer(sim::from_hex("08 46 0B 00 E8 03"));
    unsigned char s = 0;
    ASSERT_EQ(state(s), 0);
    ASSERT_EQ(QMXCheckConnect(handle_), 0);
    EXPECT_EQ(state(s), 0);
    EXPECT_EQ(s, 3);
}

} // namespace
