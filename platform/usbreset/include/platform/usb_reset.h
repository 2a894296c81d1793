// Restarting the USB device of a COM port: a bus reset of its node
// (USBDEVFS_RESET), else, when the process may, 0 then 1 into its
// "authorized" attribute; then a bounded wait for the port to come back.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/usb_device.h"

namespace qm {

enum class UsbResetStatus {
    Done,         // reset, and the port is back
    NotUsb,       // no USB device (or port 255): nothing touched
    OtherDevice,  // the port now resolves to another device: nothing touched
    Denied,       // no permission for the node (and not allowed to use sysfs)
    Failed,       // the reset call failed otherwise
    NotBack,      // reset, but the port did not return within the wait
};

struct UsbResetOps {
    // A reset of the node: 0, or the errno of the failure.
    std::function<int(const std::string& node)> resetNode;
    // Writes one character into a sysfs attribute: 0 or errno.
    std::function<int(const std::string& attribute, char value)> writeAttribute;
    // Whether sysfs attributes may be written (running as root).
    std::function<bool()> mayWriteSysfs;
    // Whether the port's path is there.
    std::function<bool(int port)> portPresent;
    std::chrono::milliseconds wait{3000};
    std::chrono::milliseconds step{50};
};

// The calls that reach the real device.
UsbResetOps SystemUsbResetOps();

struct UsbResetOutcome {
    UsbResetStatus status = UsbResetStatus::NotUsb;
    std::string node; // the node acted on (for the permission message)
    int error = 0;
};

// Resets COM<port>'s USB device. When `identity` is not empty the device
// must still have it (see UsbDevice::Identity), else nothing is done.
UsbResetOutcome ResetComPortDevice(int port, const std::string& identity, const DeviceRoots& roots,
                                   const UsbResetOps& ops);

} // namespace qm
