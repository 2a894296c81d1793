// The poll of the controller's state: state texts, the close of a link that
// stopped answering, one restart and reconnect, over a terminal and TCP.
#include "machine/status_poll.h"

#include "connection_fixture.h"
#include "sim_tcp.h"

namespace {

using machine::PollReport;
using machine::StatusPoll;
using mtest::ConnectionTest;

const sim::Fault kSilent{sim::Fault::Kind::Silent};

class PollTest : public ConnectionTest {
protected:
    void SetUp() override
    {
        ConnectionTest::SetUp();
        // Built without a machine, so nothing but set_state changes the state byte.
        sim_ = &AddSim(3, "laser", false);
        connection.ScanComPorts();
        ASSERT_EQ(connection.ConnectControllerPort(3).code, 0);
        // Connecting has already raised change events; from zero, a test counts only what the poll
        // causes.
        changes = 0;
    }
    mtest::SimDevice* sim_ = nullptr;
    // Keeps working on the fixture's connection, which as a base class member is built before the
    // poll and destroyed after it.
    StatusPoll poll{connection};
};

TEST_F(PollTest, StateBytesGiveTheirTexts)
{
    const std::pair<std::uint8_t, const char*> table[] = {{1, "Idle"},     {2, "Homing"},  {3, "Running"},
                                                          {5, "Pausing"},  {21, "Cliping"}, {22, "Edging"},
                                                          {99, "Connected"}};
    for (const auto& [state, key] : table) {
        // Each state is set before its own tick, so every report shows the text of the current
        // byte and not that of the round before.
        sim_->controller.set_state(state);
        const PollReport report = poll.Tick();
        EXPECT_TRUE(report.changed);
        EXPECT_EQ(report.connectionName, "COM3:laser");
        EXPECT_EQ(report.stateKey, key);
    }
    int32_t timeout = 0;
    ASSERT_EQ(QMXGetTimeOut(connection.Handle(), &timeout), 0);
    // After the polls the handle is back at, or still has, the normal link timeout, so later
    // commands are not cut short.
    EXPECT_EQ(timeout, kLinkTimeoutMs);
}

TEST_F(PollTest, SecondFailureClosesNextTickRestartsAndReconnects)
{
    // The two faults hit two polls in a row. One lost answer is tolerated; the second one closes
    // the link.
    sim_->controller.script(1000, kSilent, 1);
    sim_->controller.script(1000, kSilent, 1);
    EXPECT_FALSE(poll.Tick().changed);
    EXPECT_TRUE(connection.IsControllerConnected());
    // The tick that closes the link reports no change itself; the change event, counted below,
    // announces it.
    EXPECT_FALSE(poll.Tick().changed);
    EXPECT_FALSE(connection.IsControllerConnected());
    EXPECT_TRUE(poll.PollClosedLink);
    EXPECT_EQ(changes, 1);
    restart.outcome = DeviceRestart::Outcome::Failed; // reconnects all the same
    // The third tick restarts the device and reconnects but reports nothing yet. The state text
    // follows with the fourth tick.
    const PollReport report = poll.Tick();
    EXPECT_FALSE(report.changed);
    EXPECT_EQ(restart.restarts, std::vector<int>{3});
    EXPECT_TRUE(connection.IsControllerConnected());
    EXPECT_TRUE(poll.Tick().changed);
}

TEST_F(PollTest, ReconnectThatFailsReportsUnconnectedAndStops)
{
    sim_->controller.script(1000, kSilent, 1);
    sim_->controller.script(1000, kSilent, 1);
    poll.Tick();
    poll.Tick();
    // The port disappears after the link was closed, so the restart is still tried but the
    // reconnect has nothing to open.
    sim_->pty.unplug();
    PollReport report = poll.Tick();
    EXPECT_TRUE(report.changed);
    EXPECT_EQ(report.stateKey, "UnConnected");
    EXPECT_EQ(restart.restarts, std::vector<int>{3});
    report = poll.Tick();
    EXPECT_EQ(report.stateKey, "UnConnected");
    // Still one restart after another tick: a failed reconnect is not repeated with every poll.
    EXPECT_EQ(restart.restarts, std::vector<int>{3});
}

TEST_F(PollTest, FailureSuccessFailureKeepsTheLink)
{
    sim_->controller.script(1000, kSilent, 1);
    // The 2 lets one poll succeed in between, giving failure, success, failure. The success clears
    // the count, so it ends at 1 and not at the 2 that would close the link.
    sim_->controller.script(1000, kSilent, 2);
    EXPECT_FALSE(poll.Tick().changed);
    EXPECT_TRUE(poll.Tick().changed);
    EXPECT_FALSE(poll.Tick().changed);
    EXPECT_TRUE(connection.IsControllerConnected());
    EXPECT_EQ(poll.PollFailCount, 1);
}

TEST_F(PollTest, UsersDisconnectIsNotUndone)
{
    sim_->controller.script(1000, kSilent, 1);
    sim_->controller.script(1000, kSilent, 1);
    poll.Tick();
    poll.Tick();
    // The poll has closed the link and would reconnect on its next tick. The user's disconnect has
    // to cancel that, so neither a restart nor a reconnect follows.
    connection.UserDisconnect();
    EXPECT_EQ(poll.Tick().stateKey, "UnConnected");
    EXPECT_FALSE(connection.IsControllerConnected());
    EXPECT_TRUE(restart.restarts.empty());
}

TEST_F(PollTest, NoRestartWhileTheMachineWasMoving)
{
    sim_->controller.set_state(3);
    // This poll must succeed, so that the last state seen before the silence is 3, "Running".
    poll.Tick();
    sim_->controller.script(1000, kSilent, 1);
    sim_->controller.script(1000, kSilent, 1);
    poll.Tick();
    poll.Tick();
    // The third tick reconnects without a restart, because resetting the device could disturb a
    // job in progress.
    poll.Tick();
    EXPECT_TRUE(restart.restarts.empty());
    EXPECT_TRUE(connection.IsControllerConnected());
}

TEST_F(ConnectionTest, PollOverTcpClosesAndReconnects)
{
    sim::SimController controller;
    sim::SimStore store(controller);
    store.set_setting("MachineName", "tcp");
    store.set_hardware_id(323);
    sim::SimTcpServer server(controller);
    ASSERT_TRUE(server.listening());
    zentrac::seams::set_tcp_port(server.port());
    // The opener ignores the COM number and connects to the local TCP server instead, so the same
    // closing and reconnecting logic runs over another kind of link.
    connection.SetLinkOpener([](int, int timeoutMs, ControllerHandle* handle) {
        return QMXFastOpen(LINK_TYPE_TCP, "127.0.0.1", timeoutMs, handle);
    });
    // The mute terminal only makes COM9 appear in the table; the traffic goes through the opener
    // above.
    AddMute(9);
    connection.ScanComPorts();
    ASSERT_EQ(connection.ConnectControllerPort(9).code, 0);
    StatusPoll poll(connection);
    EXPECT_EQ(poll.Tick().connectionName, "COM9:tcp");
    controller.script(1000, kSilent, 1);
    controller.script(1000, kSilent, 1);
    EXPECT_FALSE(poll.Tick().changed);
    EXPECT_TRUE(connection.IsControllerConnected());
    EXPECT_FALSE(poll.Tick().changed);
    EXPECT_FALSE(connection.IsControllerConnected());
    EXPECT_FALSE(poll.Tick().changed);
    EXPECT_TRUE(connection.IsControllerConnected());
    // The restart is asked for by COM number even though the link itself is TCP.
    EXPECT_EQ(restart.restarts, std::vector<int>{9});
    // Server and controller are local and gone before TearDown runs, so the link is closed here.
    // TearDown checks only the devices map, hence the two checks below.
    connection.DisconnectController();
    EXPECT_EQ(controller.violations(), std::vector<std::string>{});
    EXPECT_EQ(store.violations(), std::vector<std::string>{});
}

} // namespace
