// The port table, the device search, the automatic and the chosen
// connection and the model check, against simulators on terminals.
#include <algorithm>
#include <cstring>

#include "connection_fixture.h"

namespace {

using mtest::ConnectionTest;

std::vector<int> Ports(const ComPortTable& table)
{
    std::vector<int> ports;
    for (const auto& row : table)
        ports.push_back(row.port);
    return ports;
}

std::vector<int> Expected(std::vector<int> head)
{
    // Pads the list to the full table with empty rows: {3, 7} becomes 3, 7 and then kNoComPort up
    // to kComPortRows. Comparing whole tables this way also catches stray rows behind the expected
    // ones.
    head.resize(kComPortRows, kNoComPort);
    return head;
}

TEST_F(ConnectionTest, NoPortListsNothingAndConnectsNothing)
{
    connection.ScanComPorts();
    EXPECT_EQ(Ports(connection.Table()), Expected({}));
    EXPECT_EQ(connection.AutoConnectController().code, ERR_NOT_CONNECTED);
    EXPECT_EQ(connection.FindDevices().code, ERR_NOT_CONNECTED);
    EXPECT_FALSE(connection.IsControllerConnected());
    EXPECT_TRUE(restart.restarts.empty());
}

TEST_F(ConnectionTest, PresentPortsArePackedAndDanglingOnesLeftOut)
{
    AddMute(3);
    AddMute(7);
    // A link whose target does not exist. Its number lies between the two good ports, so a gap
    // left for COM5 would push COM7 out of row 1.
    std::filesystem::create_symlink(folder.path() + "/nothing", folder.com(5));
    connection.ScanComPorts();
    EXPECT_EQ(Ports(connection.Table()), Expected({3, 7}));
    EXPECT_STREQ(connection.Table()[1].name, "COM7");
    // A scan alone does not mark a row as answered.
    EXPECT_EQ(connection.Table()[1].answered, 0);
}

TEST_F(ConnectionTest, AutoConnectAdoptsTheAnsweringPort)
{
    // The mute port has the lower number, so the search has to get past it, and the controller
    // ends up in row 1 of the table, not row 0.
    AddMute(2);
    auto& sim = AddSim(3, "laser");
    const ConnectResult result = connection.AutoConnectController();
    EXPECT_EQ(result.code, 0);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_EQ(connection.CurrentComPort(), 3);
    EXPECT_EQ(accepted, std::vector<std::int32_t>{240});
    EXPECT_EQ(sim.controller.connections(), 1);
    // One connection, one name read and one request 1062: adopting the port must not repeat the
    // exchange that the probe has already made.
    EXPECT_EQ(sim.CountText("MachineName=?"), 1u);
    EXPECT_EQ(sim.controller.count(1062), 1u);
    EXPECT_STREQ(connection.Table()[1].MachineName, "laser");
    // The starting text would survive if FormatConnectionName left its argument alone.
    std::string text = "unchanged";
    connection.FormatConnectionName(text);
    EXPECT_EQ(text, "COM3:laser");
    EXPECT_GE(changes, 1);

    // A rescan lists the connected port without opening it again.
    connection.ScanComPorts();
    EXPECT_EQ(Ports(connection.Table()), Expected({2, 3}));
    EXPECT_EQ(connection.Table()[1].answered, 1);
    EXPECT_STREQ(connection.Table()[1].MachineName, "laser");
    EXPECT_EQ(sim.controller.connections(), 1);
}

TEST_F(ConnectionTest, RememberedPortGoneMuteRestartsItThenTakesTheNextController)
{
    // Connecting and disconnecting makes COM3 the remembered port; DisconnectController drops the
    // link but not that memory.
    AddSim(3);
    ASSERT_EQ(connection.ConnectControllerPort(3).code, 0);
    connection.DisconnectController();
    // The simulator must release the name COM3 before the mute terminal can be linked under it.
    devices.erase(3);
    AddMute(3);
    AddMute(5);
    AddSim(7, "second");
    EXPECT_EQ(connection.AutoConnectController().code, 0);
    // Only the remembered port is restarted. COM5 is just as mute but was never connected, so it
    // is passed over on the way to COM7.
    EXPECT_EQ(restart.restarts, std::vector<int>{3});
    EXPECT_EQ(connection.CurrentComPort(), 7);
    std::string text;
    connection.FormatConnectionName(text);
    EXPECT_EQ(text, "COM7:second");
}

TEST_F(ConnectionTest, AnotherDeviceOnTheRememberedPortIsNotRestarted)
{
    AddSim(3);
    ASSERT_EQ(connection.ConnectControllerPort(3).code, 0);
    connection.DisconnectController();
    devices.erase(3);
    AddMute(3);
    AddSim(7);
    // COM3 had the identity "usb-3" when it was connected. Now that it differs, the restart must
    // not reach whatever device sits there, and the search goes on to COM7.
    restart.identities[3] = "another device";
    EXPECT_EQ(connection.AutoConnectController().code, 0);
    EXPECT_TRUE(restart.restarts.empty());
    EXPECT_EQ(connection.CurrentComPort(), 7);
}

TEST_F(ConnectionTest, DeniedRestartSaysSoOncePerRun)
{
    restart.outcome = DeviceRestart::Outcome::Denied;
    AddSim(3);
    ASSERT_EQ(connection.ConnectControllerPort(3).code, 0);
    connection.DisconnectController();
    // The controller on COM3 still answers, so a refused restart leaves the connection itself
    // successful and adds only a message.
    ConnectResult first = connection.AutoConnectController();
    EXPECT_EQ(first.code, 0);
    EXPECT_EQ(first.messages, std::vector<std::string>{"UsbResetDenied"});
    EXPECT_EQ(first.deniedNode, "/dev/bus/usb/001/003");
    connection.DisconnectController();
    EXPECT_TRUE(connection.AutoConnectController().messages.empty());
    // Both runs tried the restart; only the message is held back the second time.
    EXPECT_EQ(restart.restarts.size(), 2u);
}

TEST_F(ConnectionTest, ModelCheckAcceptsOnlyTheKnownIds)
{
    struct Case {
        std::uint16_t id;
        bool accepted;
    };
    // 323 and 3231 are both listed, and 250 lies close to the accepted 240 to 242, so a range
    // check would not pass. 0 covers an id that was never set.
    for (const Case c : {Case{222, true}, Case{240, true}, Case{241, true}, Case{242, true}, Case{323, true},
                         Case{3231, true}, Case{250, false}, Case{0, false}}) {
        SCOPED_TRACE(c.id);
        auto& sim = AddSim(3);
        // Replaces the 240 that the SimDevice constructor stored, before the connection reads it.
        sim.store.set_hardware_id(c.id);
        // The list gathers ids over all rounds of the loop, so each round starts it afresh.
        accepted.clear();
        const ConnectResult result = connection.ConnectControllerPort(3);
        EXPECT_EQ(result.code, c.accepted ? 0 : ERR_MODEL_REJECTED);
        EXPECT_EQ(connection.IsControllerConnected(), c.accepted);
        EXPECT_EQ(accepted, c.accepted ? std::vector<std::int32_t>{c.id} : std::vector<std::int32_t>{});
        EXPECT_EQ(result.messages, c.accepted ? std::vector<std::string>{} : std::vector<std::string>{"CardTypeErr"});
        EXPECT_EQ(result.errorBox, !c.accepted);
        connection.DisconnectController();
        // Checked here because the device is erased at the end of the round and TearDown no longer
        // sees it.
        EXPECT_EQ(sim.Violations(), std::vector<std::string>{});
        devices.erase(3);
    }
}

TEST_F(ConnectionTest, FailingIdQueryRejectsAndAutoConnectSaysSo)
{
    auto& sim = AddSim(3);
    // The request itself fails with status 5, so no id arrives at all. The result must be the same
    // as for an unknown id, not a link error.
    sim.controller.script(1062, sim::Fault{sim::Fault::Kind::Status, 5});
    const ConnectResult result = connection.AutoConnectController();
    EXPECT_EQ(result.code, ERR_MODEL_REJECTED);
    EXPECT_EQ(result.messages, std::vector<std::string>{"CardTypeErr"});
    EXPECT_FALSE(connection.IsControllerConnected());
    EXPECT_TRUE(accepted.empty());
}

TEST_F(ConnectionTest, FindDevicesNamesEveryAnsweringPortAndKeepsTheFirst)
{
    AddSim(2, "first");
    AddMute(4);
    AddSim(6, "second");
    const ConnectResult result = connection.FindDevices();
    EXPECT_EQ(result.code, 0);
    // COM2 answers first and stays connected, although the search goes on to COM6 to read its
    // name.
    EXPECT_EQ(connection.CurrentComPort(), 2);
    const ComPortTable table = connection.Table();
    EXPECT_EQ(Ports(table), Expected({2, 4, 6}));
    EXPECT_STREQ(table[0].MachineName, "first");
    // A port without an answer keeps its row, with an empty name and answered at 0.
    EXPECT_STREQ(table[1].MachineName, "");
    EXPECT_EQ(table[1].answered, 0);
    EXPECT_STREQ(table[2].MachineName, "second");
    EXPECT_EQ(table[2].answered, 1);
    EXPECT_EQ(devices[6]->CountText("MachineName=?"), 1u);
    // The failed probe of COM4 leaves a text that can be asked for afterwards.
    EXPECT_FALSE(connection.PortDetails(4).empty());
}

TEST_F(ConnectionTest, FailedNameReadClearsTheRowsName)
{
    auto& sim = AddSim(3, "old");
    // The scan comes first so that COM3 has a row that can take the name.
    connection.ScanComPorts();
    ASSERT_EQ(connection.ConnectControllerPort(3).code, 0);
    EXPECT_STREQ(connection.Table()[0].MachineName, "old");
    // From here the name read fails while the connection still succeeds. The text must then be
    // "COM3:" with nothing behind the colon, since "old" may no longer be true.
    sim.controller.script(1022, sim::Fault{sim::Fault::Kind::Status, 5});
    ASSERT_EQ(connection.ConnectControllerPort(3).code, 0);
    std::string text;
    connection.FormatConnectionName(text);
    EXPECT_EQ(text, "COM3:");
}

TEST_F(ConnectionTest, LongNamesKeepTheirFirstElevenBytes)
{
    AddSim(3, "abcdefghijklmnopqrst");
    connection.ScanComPorts();
    ASSERT_EQ(connection.ConnectControllerPort(3).code, 0);
    // The stored name has 20 letters and "k" is the eleventh, so the rest is cut off without
    // failing the connection.
    EXPECT_STREQ(connection.Table()[0].MachineName, "abcdefghijk");
}

TEST_F(ConnectionTest, PortHeldElsewhereIsListedAndItsProbeFails)
{
    AddSim(3);
    ControllerHandle other = nullptr;
    // A second handle holds the port. The scan still lists it, as listing needs no open, but
    // connecting does need one and reports LINK_ERR_SERIAL_OPEN.
    ASSERT_EQ(QMXOpenCom(3, &other), 0);
    connection.ScanComPorts();
    EXPECT_EQ(Ports(connection.Table()), Expected({3}));
    EXPECT_EQ(connection.ConnectControllerPort(3).code, LINK_ERR_SERIAL_OPEN);
    EXPECT_NE(connection.PortDetails(3).find("cannot open"), std::string::npos);
    QMXClose(other);
}

} // namespace
