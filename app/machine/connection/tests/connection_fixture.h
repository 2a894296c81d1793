// Simulated controllers on pseudo-terminals published as COM<n> of a fresh
// COM folder, mute terminals for ports without a controller, and a fake
// device restart. Every test ends by asserting no simulator violation.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#ifdef QM_LINK_CORE
#include "link_seams.h"
#endif
#include "machine/controller_connection.h"
#include "platform/com_ports.h"
#include "sim_com_folder.h"
#include "sim_controller.h"
#include "sim_machine.h"
#include "sim_pty.h"
#include "sim_store.h"

namespace mtest {

using ComFolder = sim::ComFolder;

// A terminal nobody answers, linked as COM<n>.
class MutePort {
public:
    MutePort(const ComFolder& folder, int port) : link_(folder.com(port))
    {
        int slave = -1;
        char name[256] = {};
        // If no terminal can be opened, the constructor returns before making the link, so COM<n>
        // stays absent from the folder.
        if (::openpty(&master_, &slave, name, nullptr, nullptr) != 0)
            return;
        ::close(slave);
        // The link names the slave side, while the master stays open in this object, because the
        // slave's device name lasts only as long as the master does. create_symlink throws if
        // COM<n> already exists, so a simulator on the same port has to go first.
        std::filesystem::create_symlink(name, link_);
    }
    ~MutePort()
    {
        // The error_code overload keeps the destructor from throwing, also when no link was ever
        // made.
        std::error_code ignored;
        std::filesystem::remove(link_, ignored);
        if (master_ >= 0)
            ::close(master_);
    }
    // A copy would close the same descriptor and remove the same link a second time.
    MutePort(const MutePort&) = delete;
    MutePort& operator=(const MutePort&) = delete;

private:
    std::string link_;
    int master_ = -1;
};

// One simulated controller with its settings store and machine.
struct SimDevice {
    // Without the machine, the state byte is what the test sets.
    SimDevice(const ComFolder& folder, int port, const std::string& name, bool withMachine)
        : store(controller), pty(controller, folder.path(), port)
    {
        if (withMachine)
            machine.emplace(controller);
        store.set_setting("MachineName", name);
        store.set_hardware_id(240);
        // Plugging comes last, so name, hardware id and machine are in place before anyone can
        // open the port.
        pty.plug();
    }
    // Requests whose raw bytes hold the text.
    std::size_t CountText(const std::string& text) const
    {
        std::size_t n = 0;
        // Counts requests, not occurrences: a request that holds the text twice adds one.
        for (const auto& r : controller.requests())
            if (std::string(r.raw.begin(), r.raw.end()).find(text) != std::string::npos)
                ++n;
        return n;
    }
    std::vector<std::string> Violations() const
    {
        auto all = controller.violations();
        for (auto& v : store.violations())
            all.push_back(v);
        if (machine)
            for (auto& v : machine->violations())
                all.push_back(v);
        return all;
    }

    // The controller is declared first because the store, the machine and the port are all built
    // on it; destruction runs in reverse, so it also goes last.
    sim::SimController controller;
    sim::SimStore store;
    std::optional<sim::SimMachine> machine;
    sim::SimPtyPort pty;
};

// A device restart that records its calls; identities by port.
struct FakeRestart {
    // A port without an entry gets the identity "usb-<port>", so tests fill this only to make a
    // device look exchanged.
    std::map<int, std::string> identities;
    std::vector<int> restarts;
    DeviceRestart::Outcome outcome = DeviceRestart::Outcome::Done;

    // The returned functions point back to this object, which must therefore outlive every copy of
    // them. The fixture declares it before the connection for that reason.
    DeviceRestart Make()
    {
        DeviceRestart r;
        r.identify = [this](int port) { return RIdentity(port); };
        r.restart = [this](int port, const std::string& identity, std::string& node) {
            // A different identity returns before the call is recorded, so an empty restarts list
            // shows that no device was touched.
            if (RIdentity(port) != identity)
                return DeviceRestart::Outcome::Skipped;
            restarts.push_back(port);
            // The node is filled in whatever the outcome: port 3 gives "/dev/bus/usb/001/003",
            // also for a denied restart.
            node = "/dev/bus/usb/001/00" + std::to_string(port);
            return outcome;
        };
        return r;
    }
    std::string RIdentity(int port) const
    {
        auto it = identities.find(port);
        return it == identities.end() ? std::string("usb-") + std::to_string(port) : it->second;
    }
};

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifdef QM_LINK_CORE
        zentrac::seams::reset();
#endif
        ASSERT_FALSE(folder.path().empty());
        connection.SetDeviceRestart(restart.Make());
        connection.SetEvents({[this] { ++changes; }, [this](std::int32_t id) { accepted.push_back(id); }});
    }
    void TearDown() override
    {
        // The link is closed before the violations are read and before the simulators at its other
        // end are destroyed.
        connection.DisconnectController();
        for (auto& d : devices)
            EXPECT_EQ(d.second->Violations(), std::vector<std::string>{}) << "COM" << d.first;
        devices.clear();
        mutes.clear();
    }

    SimDevice& AddSim(int port, const std::string& name = "laser", bool withMachine = true)
    {
        // A second call for the same port would build the new device while the old one still
        // exists, so a test that replaces a device erases it first.
        auto& d = devices[port];
        d = std::make_unique<SimDevice>(folder, port, name, withMachine);
        return *d;
    }
    void AddMute(int port) { mutes.push_back(std::make_unique<MutePort>(folder, port)); }

    // Declared first so that it is destroyed last: the links of simulators and mute ports lie
    // inside this folder.
    ComFolder folder;
    FakeRestart restart;
    MachineConnection connection;
    int changes = 0;
    std::vector<std::int32_t> accepted;
    std::map<int, std::unique_ptr<SimDevice>> devices;
    std::vector<std::unique_ptr<MutePort>> mutes;
};

} // namespace mtest
