// The jog and step moves against the simulator's log.
#include "connection_fixture.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

using mtest::ConnectionTest;

constexpr std::uint16_t kEnter = 29, kStart = 30, kSetSpeed = 31, kSetDir = 32;

class JogTest : public ConnectionTest {
protected:
    void SetUp() override
    {
        ConnectionTest::SetUp();
        sim_ = &AddSim(3);
        // Replaces the simulator's handling of the four motion codes, so each payload is kept and
        // one chosen code can be made to fail. This happens before any link is open.
        for (std::uint16_t code : {kEnter, kStart, kSetSpeed, kSetDir})
            sim_->controller.set_command(code, sim::CommandSpec{0, [this, code](sim::ControllerModel&, const sim::Request& r) {
                                                                   std::lock_guard lock(mutex_);
                                                                   // Only the latest payload of each code is kept.
                                                                   payloads_[code] = r.payload;
                                                                   // Code 5 goes back for the command named in
                                                                   // failing_. Its default 0 matches none of the four
                                                                   // codes, so all of them succeed.
                                                                   return sim::Answer{code == failing_ ? 5 : 0, {}};
                                                               }});
        sim_->store.set_setting("JogSpeed1", "300");
        sim_->store.set_setting("JogLowSpeed1", "30");
        // With this unit a speed of 300 gives 300 / 0.0031875 = 94117.6 pulses per second, and the
        // low speed 30 gives 9411.7.
        sim_->store.set_setting("UnitPulses1", "0.0031875");
    }

    void Connect() { ASSERT_EQ(connection.ConnectControllerPort(3).code, 0); }

    std::vector<std::uint16_t> MotionCodes() const
    {
        std::vector<std::uint16_t> codes;
        // The four codes are contiguous, 29 to 32, so a range check picks them out and leaves
        // name, id and setting requests aside. The order of arrival is kept.
        for (const auto& r : sim_->controller.requests())
            if (r.code >= kEnter && r.code <= kSetDir)
                codes.push_back(r.code);
        return codes;
    }

    bool PayloadHolds(std::uint16_t code, std::int32_t value) const
    {
        std::lock_guard lock(mutex_);
        auto it = payloads_.find(code);
        if (it == payloads_.end())
            return false;
        // Looks for the value as four little-endian bytes at any offset, so the test does not
        // depend on the payload's layout. 94117 is 0x00016FA5 and is searched as A5 6F 01 00.
        std::uint8_t le[4];
        for (int i = 0; i < 4; ++i)
            le[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
        const auto& p = it->second;
        return std::search(p.begin(), p.end(), le, le + 4) != p.end();
    }

    // Not owned: the fixture's devices map holds the simulator.
    mtest::SimDevice* sim_ = nullptr;
    mutable std::mutex mutex_; // the simulator's thread writes the payloads
    std::map<std::uint16_t, sim::Bytes> payloads_;
    // Atomic because the test sets it while the simulator's thread reads it.
    std::atomic<std::uint16_t> failing_{0};
};

TEST_F(JogTest, FastJogSendsThePulseRateBetweenEnterAndStart)
{
    Connect();
    EXPECT_EQ(connection.StartJog(0, true, 1), 0);
    // Speed and direction must both be set before the start, or the axis would move with old
    // values.
    EXPECT_EQ(MotionCodes(), (std::vector<std::uint16_t>{kEnter, kSetSpeed, kSetDir, kStart}));
    EXPECT_TRUE(PayloadHolds(kSetSpeed, 94117));
    EXPECT_EQ(sim_->CountText("JogSpeed1=?"), 1u);
}

TEST_F(JogTest, SlowerReadsTheLowSpeed)
{
    Connect();
    EXPECT_EQ(connection.StartJog(0, false, 0), 0);
    EXPECT_EQ(sim_->CountText("JogLowSpeed1=?"), 1u);
    // 9411.7 is cut to 9411, not rounded up.
    EXPECT_TRUE(PayloadHolds(kSetSpeed, 9411));
}

TEST_F(JogTest, UnusableUnitOrSpeedSendsNoMotionFrame)
{
    Connect();
    // Zero, negative, not-a-number and infinite units cannot give a usable rate. The conversion
    // has to be refused before Enter is sent, so that the controller is not left halfway into a
    // jog.
    for (const char* unit : {"0", "-0.01", "nan", "inf"}) {
        SCOPED_TRACE(unit);
        sim_->store.set_setting("UnitPulses1", unit);
        EXPECT_NE(connection.StartJog(0, true, 1), 0);
    }
    // A good unit again, so the refusals below come from the speed alone: zero, negative, and
    // 1e30, whose rate does not fit 32 bits.
    sim_->store.set_setting("UnitPulses1", "0.0031875");
    EXPECT_NE(connection.StartJogAtSpeed(0, 0, 1), 0);
    EXPECT_NE(connection.StartJogAtSpeed(0, -5, 1), 0);
    EXPECT_NE(connection.StartJogAtSpeed(0, 1e30, 1), 0);
    EXPECT_TRUE(MotionCodes().empty());
}

TEST_F(JogTest, FailingDirectionSendsNoStart)
{
    Connect();
    failing_ = kSetDir;
    EXPECT_NE(connection.StartJog(0, true, 1), 0);
    // The sequence stops at the refused command; a start after it could move the axis the wrong
    // way.
    EXPECT_EQ(MotionCodes(), (std::vector<std::uint16_t>{kEnter, kSetSpeed, kSetDir}));
}

TEST_F(JogTest, StepMoveIsOneMove)
{
    Connect();
    EXPECT_EQ(connection.StepMoveAxis(0, -2.5), 0);
    // A negative distance still goes out as a single request, with no separate direction command.
    EXPECT_EQ(sim_->controller.count(1080), 1u);
}

TEST_F(JogTest, WithoutALinkNothingIsSent)
{
    // The simulator is plugged in but Connect was not called, so the empty request log shows that
    // no call opens the port by itself.
    EXPECT_EQ(connection.StepMoveAxis(0, 1), ERR_NOT_CONNECTED);
    EXPECT_EQ(connection.StartJog(0, true, 1), ERR_NOT_CONNECTED);
    EXPECT_EQ(connection.StartJogAtSpeed(0, 10, 1), ERR_NOT_CONNECTED);
    EXPECT_TRUE(sim_->controller.requests().empty());
}

TEST(JogPulseRate, TruncatesAndBounds)
{
    EXPECT_EQ(JogPulseRate(300, 0.0031875), 94117);
    // 1 / 2 is 0.5 and truncates to 0, the same value that an unusable rate gives.
    EXPECT_EQ(JogPulseRate(1, 2), 0);
    EXPECT_EQ(JogPulseRate(3e9, 1), 0);
    // The largest 32-bit value itself is still accepted, while 3e9 above gives 0.
    EXPECT_EQ(JogPulseRate(2147483647.0, 1), 2147483647);
}

} // namespace
