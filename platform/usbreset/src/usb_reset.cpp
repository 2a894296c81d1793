/*
 * Restarts the USB device behind a COM port and reports the outcome. ResetComPortDevice finds the
 * device, checks it against the identity the caller remembers, resets it through its device node
 * and, if that fails and sysfs may be written, switches it off and on through sysfs instead. It
 * then polls until the port is present again. The reset, the attribute writes and the port check
 * go through UsbResetOps: SystemUsbResetOps fills in the real calls, and a caller may pass others.
 */
#include "platform/usb_reset.h"

#include <fcntl.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/com_ports.h"

namespace qm {
namespace {

int ResetNode(const std::string& node)
{
    const int fd = ::open(node.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int rc = ::ioctl(fd, USBDEVFS_RESET, 0);
    // errno is read before close, which may overwrite it.
    const int error = rc < 0 ? errno : 0;
    ::close(fd);
    return error;
}

int WriteAttribute(const std::string& attribute, char value)
{
    const int fd = ::open(attribute.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const ssize_t n = ::write(fd, &value, 1);
    // A write of 0 bytes sets no errno, so it is reported as EIO.
    const int error = n == 1 ? 0 : (n < 0 ? errno : EIO);
    ::close(fd);
    return error;
}

void Log(int port, const char* what, const std::string& node, int error)
{
    std::fprintf(stderr, "usbreset: COM%d: %s %s: %s\n", port, what, node.c_str(), std::strerror(error));
}

// Disables and enables the device through its authorized attribute.
int CycleAuthorized(const UsbDevice& usb, const UsbResetOps& ops)
{
    const std::string attribute = usb.sysPath + "/authorized";
    int error = ops.writeAttribute(attribute, '0');
    if (error == 0)
        error = ops.writeAttribute(attribute, '1');
    return error;
}

bool WaitForPort(int port, const UsbResetOps& ops)
{
    const auto until = std::chrono::steady_clock::now() + ops.wait;
    for (;;) {
        if (ops.portPresent(port))
            return true;
        // The deadline is tested after the port, so even a zero wait makes one check.
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(ops.step);
    }
}

} // namespace

UsbResetOps SystemUsbResetOps()
{
    UsbResetOps ops;
    ops.resetNode = ResetNode;
    ops.writeAttribute = WriteAttribute;
    ops.mayWriteSysfs = [] { return ::geteuid() == 0; };
    ops.portPresent = ComPortPresent;
    return ops;
}

UsbResetOutcome ResetComPortDevice(int port, const std::string& identity, const DeviceRoots& roots,
                                   const UsbResetOps& ops)
{
    UsbResetOutcome outcome;
    const auto usb = FindComPortUsbDevice(port, roots);
    if (!usb)
        return outcome;
    outcome.node = usb->node;
    // An empty identity skips the comparison and accepts whichever USB device is on the port.
    if (!identity.empty() && usb->Identity() != identity) {
        outcome.status = UsbResetStatus::OtherDevice;
        return outcome;
    }
    int error = ops.resetNode(usb->node);
    // The fallback's result replaces the node's error, so a successful cycle after EACCES counts
    // as success; without the fallback the node's error stands.
    if (error != 0 && ops.mayWriteSysfs())
        error = CycleAuthorized(*usb, ops);
    if (error != 0) {
        Log(port, "cannot reset", usb->node, error);
        outcome.error = error;
        outcome.status = (error == EACCES || error == EPERM) ? UsbResetStatus::Denied : UsbResetStatus::Failed;
        return outcome;
    }
    outcome.status = WaitForPort(port, ops) ? UsbResetStatus::Done : UsbResetStatus::NotBack;
    return outcome;
}

} // namespace qm
