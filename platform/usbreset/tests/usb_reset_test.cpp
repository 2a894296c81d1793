// The device restart over fake sysfs trees; the reset calls are recorded,
// never made (the tests may run as root).
#include "platform/usb_reset.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/com_ports.h"

namespace fs = std::filesystem;

namespace {

// A temporary folder with com, dev and sys parts. The constructor points the COM port lookup at it
// through an environment variable, and tests pass roots for the rest. The variable belongs to the
// whole process, so only one tree may be alive at a time.
class FakeTree {
public:
    FakeTree()
    {
        char pattern[] = "/tmp/usbreset-XXXXXX";
        // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
        // array.
        root_ = ::mkdtemp(pattern);
        fs::create_directories(root_ / "com");
        fs::create_directories(root_ / "dev");
        fs::create_directories(root_ / "sys/class/tty");
        ::setenv(qm::kComDirVariable, (root_ / "com").c_str(), 1);
        roots.sys = (root_ / "sys").string();
        roots.dev = (root_ / "dev").string();
    }
    ~FakeTree()
    {
        ::unsetenv(qm::kComDirVariable);
        // With an error_code, remove_all reports failures there, so a failed clean-up does not
        // throw out of the destructor.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // COM<port> -> dev/<tty>, whose sysfs device is devices/<where>.
    void AddTty(int port, const std::string& tty, const std::string& where)
    {
        std::ofstream(root_ / "dev" / tty).put('\0');
        fs::create_symlink(root_ / "dev" / tty, root_ / "com" / ("COM" + std::to_string(port)));
        fs::create_directories(root_ / "sys/devices" / where);
        fs::create_directories(root_ / "sys/class/tty" / tty);
        fs::create_directory_symlink(root_ / "sys/devices" / where, root_ / "sys/class/tty" / tty / "device");
    }
    // A USB device folder with its numbers and identity.
    void AddUsb(const std::string& where, int bus, int dev, const std::string& serial = "S1")
    {
        // The path must be a leading part of the one given to AddTty for the tty to belong to this
        // device: "pci0/usb1/1-2" is the parent of "pci0/usb1/1-2/1-2:1.0".
        const fs::path at = root_ / "sys/devices" / where;
        fs::create_directories(at);
        std::ofstream(at / "busnum") << bus << "\n";
        std::ofstream(at / "devnum") << dev << "\n";
        std::ofstream(at / "idVendor") << "1a86\n";
        std::ofstream(at / "idProduct") << "7523\n";
        std::ofstream(at / "serial") << serial << "\n";
    }
    // The tail is bus and device number, each padded to three digits: bus 2 and device 17 give
    // "002/017".
    std::string Node(const char* tail) const { return (root_ / "dev/bus/usb" / tail).string(); }
    // canonical throws when the folder does not exist, so call this after AddUsb or AddTty has
    // made it.
    std::string Sys(const std::string& where) const { return fs::canonical(root_ / "sys/devices" / where).string(); }

    qm::DeviceRoots roots;

private:
    fs::path root_;
};

// Stands in for the system calls and notes what was asked of them. The functions from Ops()
// capture this object, so it must outlive them; changing its fields later also affects an Ops()
// result already taken.
struct Recorder {
    std::vector<std::string> resets;
    std::vector<std::string> writes;
    int resetError = 0;
    bool root = false;
    int presentAfter = 0; // checks before the port is back; -1 never
    int checks = 0;

    qm::UsbResetOps Ops()
    {
        qm::UsbResetOps ops;
        ops.resetNode = [this](const std::string& node) {
            resets.push_back(node);
            return resetError;
        };
        ops.writeAttribute = [this](const std::string& a, char v) {
            writes.push_back(a + "=" + v);
            // Attribute writes succeed here, so the sysfs fallback works as soon as root is true.
            return 0;
        };
        ops.mayWriteSysfs = [this] { return root; };
        ops.portPresent = [this](int) {
            ++checks;
            // The count is raised first, so presentAfter 0 reports the port on the first check.
            return presentAfter >= 0 && checks > presentAfter;
        };
        // Short times keep the test in which the port never returns to roughly 300 ms.
        ops.wait = std::chrono::milliseconds(300);
        ops.step = std::chrono::milliseconds(10);
        return ops;
    }
};

// The tty's device link leads to the interface folder 1-2:1.0, which has no busnum; the numbers 1
// and 5 come from its parent.
TEST(UsbReset, CdcAcmTtyResetsItsUsbDevice)
{
    FakeTree tree;
    tree.AddUsb("pci0/usb1/1-2", 1, 5);
    tree.AddTty(1, "ttyACM0", "pci0/usb1/1-2/1-2:1.0");
    Recorder rec;
    const auto out = qm::ResetComPortDevice(1, "", tree.roots, rec.Ops());
    EXPECT_EQ(out.status, qm::UsbResetStatus::Done);
    EXPECT_EQ(rec.resets, std::vector<std::string>{tree.Node("001/005")});
}

// No folder above this tty holds USB numbers, so the result is NotUsb and no reset is asked for.
TEST(UsbReset, BuiltInPortIsNeverTouched)
{
    FakeTree tree;
    tree.AddTty(33, "ttyS0", "pnp0/00:04");
    Recorder rec;
    EXPECT_EQ(qm::ResetComPortDevice(33, "", tree.roots, rec.Ops()).status, qm::UsbResetStatus::NotUsb);
    EXPECT_TRUE(rec.resets.empty());
}

// Here the device link ends in a ttyUSB3 folder below the interface, so the search has to climb
// two levels to reach the USB device.
TEST(UsbReset, UsbSerialTwoLevelsDown)
{
    FakeTree tree;
    tree.AddUsb("pci0/usb2/2-1", 2, 17);
    tree.AddTty(17, "ttyUSB3", "pci0/usb2/2-1/2-1:1.0/ttyUSB3");
    Recorder rec;
    EXPECT_EQ(qm::ResetComPortDevice(17, "", tree.roots, rec.Ops()).status, qm::UsbResetStatus::Done);
    EXPECT_EQ(rec.resets, std::vector<std::string>{tree.Node("002/017")});
}

// The port numbers 5 and 15, the tty names and the device numbers all share endings or beginnings,
// so a lookup by partial match could pick the wrong device.
TEST(UsbReset, Com5BesideCom15ResetsOnlyCom5)
{
    FakeTree tree;
    tree.AddUsb("pci0/usb1/1-5", 1, 5);
    tree.AddUsb("pci0/usb1/1-6", 1, 15);
    tree.AddTty(5, "ttyACM4", "pci0/usb1/1-5/1-5:1.0");
    tree.AddTty(15, "ttyACM14", "pci0/usb1/1-6/1-6:1.0");
    Recorder rec;
    EXPECT_EQ(qm::ResetComPortDevice(5, "", tree.roots, rec.Ops()).status, qm::UsbResetStatus::Done);
    EXPECT_EQ(rec.resets, std::vector<std::string>{tree.Node("001/005")});
}

// The tree is empty: neither COM255 nor COM4 has a link, and both give NotUsb.
TEST(UsbReset, NoPortOrUnmappedPortMatchesNothing)
{
    FakeTree tree;
    Recorder rec;
    EXPECT_EQ(qm::ResetComPortDevice(255, "", tree.roots, rec.Ops()).status, qm::UsbResetStatus::NotUsb);
    EXPECT_EQ(qm::ResetComPortDevice(4, "", tree.roots, rec.Ops()).status, qm::UsbResetStatus::NotUsb);
    EXPECT_TRUE(rec.resets.empty());
}

// The identity reads path|vendor:product|serial. The remembered one differs from the device only
// in the serial, S1 against OTHER, and that alone must prevent the reset. The device's own
// identity then lets it through.
TEST(UsbReset, AnotherIdentityIsLeftAlone)
{
    FakeTree tree;
    tree.AddUsb("pci0/usb1/1-2", 1, 5, "OTHER");
    tree.AddTty(1, "ttyACM0", "pci0/usb1/1-2/1-2:1.0");
    const auto seen = qm::FindComPortUsbDevice(1, tree.roots);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->sysPath, tree.Sys("pci0/usb1/1-2"));
    Recorder rec;
    const std::string remembered = tree.Sys("pci0/usb1/1-2") + "|1a86:7523|S1";
    EXPECT_EQ(qm::ResetComPortDevice(1, remembered, tree.roots, rec.Ops()).status,
              qm::UsbResetStatus::OtherDevice);
    EXPECT_TRUE(rec.resets.empty());
    EXPECT_EQ(qm::ResetComPortDevice(1, seen->Identity(), tree.roots, rec.Ops()).status,
              qm::UsbResetStatus::Done);
}

TEST(UsbReset, PermissionAndOtherFailures)
{
    FakeTree tree;
    tree.AddUsb("pci0/usb1/1-2", 1, 5);
    tree.AddTty(1, "ttyACM0", "pci0/usb1/1-2/1-2:1.0");
    Recorder rec;
    rec.resetError = EACCES;
    auto out = qm::ResetComPortDevice(1, "", tree.roots, rec.Ops());
    EXPECT_EQ(out.status, qm::UsbResetStatus::Denied);
    EXPECT_EQ(out.node, tree.Node("001/005"));
    // root is still false, so the denied reset must not lead to sysfs writes.
    EXPECT_TRUE(rec.writes.empty());

    rec.resetError = EIO;
    EXPECT_EQ(qm::ResetComPortDevice(1, "", tree.roots, rec.Ops()).status, qm::UsbResetStatus::Failed);

    // Root falls back on the authorized attribute: 0, then 1.
    rec.resetError = EACCES;
    // The node reset keeps failing with EACCES, so Done can only come from the fallback. The
    // earlier calls wrote nothing, which leaves exactly two entries to compare.
    rec.root = true;
    out = qm::ResetComPortDevice(1, "", tree.roots, rec.Ops());
    EXPECT_EQ(out.status, qm::UsbResetStatus::Done);
    const std::string attr = tree.Sys("pci0/usb1/1-2") + "/authorized";
    EXPECT_EQ(rec.writes, (std::vector<std::string>{attr + "=0", attr + "=1"}));
}

TEST(UsbReset, WaitsBoundedForThePortToReturn)
{
    FakeTree tree;
    tree.AddUsb("pci0/usb1/1-2", 1, 5);
    tree.AddTty(1, "ttyACM0", "pci0/usb1/1-2/1-2:1.0");
    Recorder rec;
    // Back after about 800 ms of a 3 s wait.
    rec.presentAfter = 80;
    qm::UsbResetOps ops = rec.Ops();
    ops.wait = std::chrono::milliseconds(3000);
    EXPECT_EQ(qm::ResetComPortDevice(1, "", tree.roots, ops).status, qm::UsbResetStatus::Done);
    // Checks 1 to 80 fail and the 81st succeeds, with a 10 ms sleep after each failed one.
    EXPECT_EQ(rec.checks, 81);
    // Never back: the wait ends.
    rec.presentAfter = -1;
    // Ops() is taken afresh below, so this run uses the 300 ms wait again and not the 3 s one.
    rec.checks = 0;
    EXPECT_EQ(qm::ResetComPortDevice(1, "", tree.roots, rec.Ops()).status, qm::UsbResetStatus::NotBack);
}

} // namespace
