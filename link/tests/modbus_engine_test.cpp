/*
 * Tests ModbusEngine's matching of requests and replies without a line, a thread or a real clock.
 * transact70 sends a frame through FakeHost, whose on_send script feeds the reply frames straight
 * back into the engine before send_frame returns. Time moves only when a test changes host.tick.
 * The sequence counter is a global shared by all the tests here, so the fixture resets it, and
 * tests that prepare a frame in advance reset it again.
 */
#include <gtest/gtest.h>

#include <functional>

#include "command_message.h"
#include "modbus_engine.h"
#include "sim_frame.h"
#include "test_hex.h"

namespace {

using zentrac::DropReason;
using zentrac::ModbusEngine;
using zentrac::ReplyMessage;
using ztest::bytes;
using ztest::hex;

// Answers each sent frame synchronously through a script.
class FakeHost final : public zentrac::EngineHost {
public:
    // The frame is recorded before the script runs and before send_result is returned, so a failed
    // send still counts in sent.
    int send_frame(std::span<const std::uint8_t> frame) override
    {
        sent.emplace_back(frame.begin(), frame.end());
        if (on_send)
            on_send(sent.back());
        return send_result;
    }
    std::uint32_t now_ms() override { return tick; }
    void on_controller_message(std::span<const std::uint8_t>) override { ++events; }

    std::vector<std::vector<std::uint8_t>> sent;
    std::function<void(const std::vector<std::uint8_t>&)> on_send;
    int send_result = 0;
    std::uint32_t tick = 5000;
    int events = 0;
};

using Frames = std::vector<std::vector<std::uint8_t>>;

struct Sent {
    std::uint16_t code;
    std::uint16_t sequence;
};

// Skips the two leading bytes and the two length bytes, then reads two 16-bit values low byte
// first: E8 03 becomes 1000.
Sent decode(const std::vector<std::uint8_t>& frame)
{
    return {static_cast<std::uint16_t>(frame[4] | (frame[5] << 8)),
            static_cast<std::uint16_t>(frame[6] | (frame[7] << 8))};
}

std::vector<std::uint8_t> state_query()
{
    zentrac::CommandMessage m(1000);
    m.finish();
    return {m.bytes().begin(), m.bytes().end()};
}

class EngineTest : public ::testing::Test {
protected:
    // Without this the first sequence would depend on which tests ran before, and the literal
    // frames below would not match.
    void SetUp() override { zentrac::g_MessageSequence = 0; }
    // Replies to every request with whatever frames make_reply returns.
    void reply_with(std::function<Frames(Sent)> make_reply)
    {
        host.on_send = [this, make_reply](const std::vector<std::uint8_t>& frame) {
            for (const auto& f : make_reply(decode(frame)))
                engine.feed(f);
        };
    }
    // A timeout of 0 is enough because the scripted replies have already been fed when the send
    // returns.
    int transact(int timeout_ms = 0) { return engine.transact70(state_query(), reply, timeout_ms); }

    FakeHost host;
    // Must stay declared after host, which it is constructed with.
    ModbusEngine engine{host};
    ReplyMessage reply;
};

TEST_F(EngineTest, StampsConsecutiveSequenceNumbersAndTakesTheMatchingReply)
{
    reply_with([](Sent s) { return Frames{sim::encode_reply(s.code, s.sequence, 0, bytes("01"))}; });
    ASSERT_EQ(transact(), 0);
    EXPECT_EQ(hex(host.sent[0]), "08 46 06 00 E8 03 00 00 A3 AF");
    EXPECT_EQ(hex(reply.view()), "0B 00 E8 03 00 00 00 00 00 00 01");
    ASSERT_EQ(transact(), 0);
    EXPECT_EQ(hex(host.sent[1]), "08 46 06 00 E8 03 01 00 A2 3F");
    // The highest sequence is still used; the counter then wraps to 0.
    zentrac::g_MessageSequence = 0xFFFF;
    ASSERT_EQ(transact(), 0);
    EXPECT_EQ(decode(host.sent[2]).sequence, 0xFFFF);
    EXPECT_EQ(zentrac::g_MessageSequence.load(), 0);
}

TEST_F(EngineTest, RepliesThatDoNotMatchNeverEndTheWait)
{
    struct Case {
        const char* name;
        std::function<std::vector<std::uint8_t>(Sent)> reply;
    };
    const Case cases[] = {
        {"other sequence", [](Sent s) { return sim::encode_reply(s.code, s.sequence + 1, 0, bytes("01")); }},
        {"other code", [](Sent s) { return sim::encode_reply(s.code + 1, s.sequence, 0, bytes("01")); }},
        {"function 71", [](Sent s) {
             return sim::encode_frame(71, sim::reply_body(s.code, s.sequence, 0, bytes("01")));
         }},
        {"exception", [](Sent) { return sim::encode_frame(70 + 128, bytes("01")); }},
        {"function 3", [](Sent) { return bytes("08 03 02 12 34 69 32"); }},
    };
    for (const auto& c : cases) {
        reply_with([&](Sent s) { return Frames{c.reply(s)}; });
        EXPECT_EQ(transact(), zentrac::kEngineNoReply) << c.name;
    }
    // Five frames went in: four are counted as unmatched and one goes to on_controller_message
    // instead.
    EXPECT_EQ(engine.dropped(DropReason::Unmatched), 4u);
    EXPECT_EQ(engine.controller_messages(), 1u);
    EXPECT_EQ(host.events, 1);
}

TEST_F(EngineTest, ALateReplyForTheLastRequestIsSkipped)
{
    reply_with([](Sent s) {
        return Frames{sim::encode_reply(s.code, s.sequence - 1, 0, bytes("07")),
                           sim::encode_reply(s.code, s.sequence, 0, bytes("01"))};
    });
    ASSERT_EQ(transact(), 0);
    EXPECT_EQ(reply.view().back(), 0x01);
}

TEST_F(EngineTest, SendFailuresAndBadMessagesEndTheRequest)
{
    host.send_result = 10;
    EXPECT_EQ(transact(), 10);
    host.send_result = 0;
    // The length field says FD 0F, which is 4093, so it agrees with the real size and only the
    // size itself can be refused.
    std::vector<std::uint8_t> too_long(4093, 0);
    too_long[0] = 0xFD;
    too_long[1] = 0x0F;
    EXPECT_EQ(engine.transact70(too_long, reply, 0), zentrac::kEngineBadArgument);
    EXPECT_EQ(engine.transact70(bytes("05 00 E8 03 00"), reply, 0), zentrac::kEngineBadArgument);
    // The one recorded frame is from the failed send; both refused messages never reached the
    // host.
    EXPECT_EQ(host.sent.size(), 1u);
}

TEST_F(EngineTest, CancelEndsEveryLaterWaitAtOnce)
{
    engine.cancel();
    // The minute-long timeout would make the test visibly hang if the cancel did not last into
    // later requests.
    EXPECT_EQ(transact(60000), zentrac::kEngineNoReply);
}

TEST_F(EngineTest, APauseOf1000msRestartsTheFrame)
{
    auto frame = sim::encode_reply(1000, 0, 0, bytes("01"));
    // The cut falls after the code, so the tail starts with the sequence.
    auto head = std::vector<std::uint8_t>(frame.begin(), frame.begin() + 6);
    auto tail = std::vector<std::uint8_t>(frame.begin() + 6, frame.end());

    // 999 ms later the frame goes on.
    reply_with([&](Sent) {
        engine.feed(head);
        host.tick += 999;
        return Frames{tail};
    });
    EXPECT_EQ(transact(), 0);

    // 1000 ms later the tail is garbage; the whole frame again is taken.
    zentrac::g_MessageSequence = 0;
    reply_with([&](Sent) {
        engine.feed(head);
        host.tick += 1000;
        engine.feed(tail);
        host.tick += 1000;
        return Frames{frame};
    });
    EXPECT_EQ(transact(), 0);
    // Only the pause inside the frame counts as a gap; the second one, after the stray tail, adds
    // nothing.
    EXPECT_EQ(engine.dropped(DropReason::Gap), 1u);

    // Across the wrap of the tick, 10 ms apart: the frame goes on.
    zentrac::g_MessageSequence = 0;
    reply_with([&](Sent) {
        // Ten ticks later the counter reads 5, so the elapsed time comes out right only as an
        // unsigned difference.
        host.tick = 0xFFFFFFFBu;
        engine.feed(head);
        host.tick += 10;
        return Frames{tail};
    });
    EXPECT_EQ(transact(), 0);
    EXPECT_EQ(engine.dropped(DropReason::Gap), 1u);
}

} // namespace
