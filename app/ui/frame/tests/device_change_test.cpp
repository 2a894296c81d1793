/*
 * Plugs and unplugs a simulated controller and counts how often the frame checks its link and
 * closes it. The controller sits behind a port in a temporary COM folder, and the frame's device
 * change hooks are wrapped or replaced so that their calls can be counted. The link itself is
 * shared through the global g_ControllerHandle. Each test creates the port before the application,
 * so the folder is already named when the frame starts.
 */
#include "app_fixture.h"

#include "machine/controller_connection.h"
#include "platform/com_ports.h"
#include "sim_controller.h"
#include "sim_pty.h"

#include <cstdlib>

namespace {

using uitest::AppFolders;
using uitest::AppRun;
using uitest::WaitFor;

// The simulated controller behind COM7 of a temporary COM folder, which
// QUILLMARK_COM_DIR names while the object lives.
class SimulatedPort {
public:
    SimulatedPort()
    {
        ::setenv(qm::kComDirVariable, folder.Path().c_str(), 1);
        port = std::make_unique<sim::SimPtyPort>(controller, folder.Path().string(), 7);
    }
    ~SimulatedPort()
    {
        // The link is closed while the port behind it still exists; only then do the port and the
        // variable go.
        DisconnectController();
        port.reset();
        ::unsetenv(qm::kComDirVariable);
    }

    // Members are destroyed in reverse order, so the folder outlives the port made inside it.
    qm::test::TempFolder folder;
    sim::SimController controller;
    std::unique_ptr<sim::SimPtyPort> port;
};

TEST(DeviceChange, UnpluggingTheLinksPortClosesTheLinkOnce)
{
    SimulatedPort device;
    ASSERT_TRUE(device.port->plug());
    ControllerHandle link = nullptr;
    ASSERT_EQ(QMXOpenCom(7, &link), 0);
    ASSERT_EQ(QMXSetTimeOut(link, 1000), 0);
    g_ControllerHandle.store(link);

    AppFolders folders;
    AppRun run(folders);
    ASSERT_TRUE(run.started);
    int checks = 0;
    int disconnects = 0;
    // The default hooks are kept and called from the counting ones, so the real check and the real
    // disconnect still run.
    DeviceChangeHooks hooks = DefaultDeviceChangeHooks();
    run.Frame().SetDeviceChangeHooks({[&](ControllerHandle handle) {
                                          ++checks;
                                          return hooks.checkConnect(handle);
                                      },
                                      [&] {
                                          ++disconnects;
                                          return hooks.disconnect();
                                      }});

    // An unrelated file in the folder changes no port.
    qm::test::WriteAll(device.folder.File("notes.txt"), "x");
    // The predicate is never true, so this is a plain wait: three settle times, in which a wrongly
    // started check would show up.
    WaitFor([] { return false; }, 3 * CMainFrame::kDeviceSettleMs);
    EXPECT_EQ(checks, 0);
    EXPECT_NE(g_ControllerHandle.load(), nullptr);

    device.port->unplug();
    ASSERT_TRUE(WaitFor([&] { return disconnects > 0; }, 5000));
    // Two more settle times give a repeated check or disconnect the chance to be counted before
    // the totals are compared.
    WaitFor([] { return false; }, 2 * CMainFrame::kDeviceSettleMs);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(disconnects, 1);
    EXPECT_EQ(g_ControllerHandle.load(), nullptr);
    EXPECT_TRUE(device.controller.violations().empty());
}

TEST(DeviceChange, APortAppearingWithoutALinkClosesNothing)
{
    SimulatedPort device;
    AppFolders folders;
    AppRun run(folders);
    ASSERT_TRUE(run.started);
    int disconnects = 0;
    run.Frame().SetDeviceChangeHooks({[](ControllerHandle handle) { return handle == nullptr ? 0 : 1; },
                                      [&] { return ++disconnects; }});
    ASSERT_TRUE(device.port->plug());
    WaitFor([] { return false; }, 3 * CMainFrame::kDeviceSettleMs);
    EXPECT_EQ(disconnects, 0);
    EXPECT_EQ(g_ControllerHandle.load(), nullptr);
}

} // namespace
