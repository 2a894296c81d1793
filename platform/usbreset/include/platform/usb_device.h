// Which USB device a terminal device belongs to, found through sysfs.
//
// /dev/ttyACM0 -> <sys>/class/tty/ttyACM0/device -> its real path, then up
// to the first folder that holds busnum and devnum: the USB device. A tty
// with no such ancestor (a built-in UART under pnp0) is not USB.
#pragma once

#include <optional>
#include <string>

namespace qm {

// Where sysfs and the device nodes are; tests point both into a folder.
struct DeviceRoots {
    std::string sys = "/sys";
    std::string dev = "/dev";
};

struct UsbDevice {
    std::string sysPath; // real path of the USB device folder
    std::string vendor;  // idVendor, product and serial as sysfs holds them
    std::string product;
    std::string serial;
    int bus = 0;
    int device = 0;
    std::string node;    // <dev>/bus/usb/BBB/DDD

    // What stays the same across a reset: folder, vendor, product, serial.
    std::string Identity() const;
};

// The USB device of a terminal path (links followed); none when not USB.
std::optional<UsbDevice> FindUsbDevice(const std::string& ttyPath, const DeviceRoots& roots);

// The USB device of COM<port>, through the COM-port map.
std::optional<UsbDevice> FindComPortUsbDevice(int port, const DeviceRoots& roots);

} // namespace qm
