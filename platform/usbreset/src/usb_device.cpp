/*
 * Follows a terminal path to its sysfs entry and climbs the parent folders until one holds usable
 * bus and device numbers, then reads the identifying attributes there. A missing file reads as
 * empty text, so a folder without the numbers is passed over and an absent serial stays empty. A
 * path that does not resolve gives no device.
 */
#include "platform/usb_device.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/com_ports.h"

namespace fs = std::filesystem;

namespace qm {
namespace {

std::string ReadLine(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

bool ReadNumber(const fs::path& file, int& value)
{
    const std::string text = ReadLine(file);
    // Four characters at most keep the sum far from overflow; the final check admits 1 to 999,
    // which fits the three digits in NodePath.
    if (text.empty() || text.size() > 4)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value > 0 && value < 1000;
}

std::string NodePath(const std::string& dev, int bus, int device)
{
    char tail[32];
    std::snprintf(tail, sizeof tail, "bus/usb/%03d/%03d", bus, device);
    return (fs::path(dev) / tail).string();
}

} // namespace

// The bus and device numbers are left out, because the device number can change when the device is
// enumerated again.
std::string UsbDevice::Identity() const { return sysPath + "|" + vendor + ":" + product + "|" + serial; }

std::optional<UsbDevice> FindUsbDevice(const std::string& ttyPath, const DeviceRoots& roots)
{
    std::error_code ec;
    // A link such as COM1 is resolved first, as class/tty is keyed by the real device name.
    const fs::path tty = fs::canonical(ttyPath, ec);
    if (ec || !tty.has_filename())
        return std::nullopt;
    const fs::path link = fs::path(roots.sys) / "class/tty" / tty.filename() / "device";
    fs::path at = fs::canonical(link, ec);
    if (ec)
        return std::nullopt;
    const fs::path top = fs::path(roots.sys);
    for (; !at.empty() && at != at.root_path() && at != top; at = at.parent_path()) {
        UsbDevice usb;
        if (!ReadNumber(at / "busnum", usb.bus) || !ReadNumber(at / "devnum", usb.device))
            continue;
        usb.sysPath = at.string();
        usb.vendor = ReadLine(at / "idVendor");
        usb.product = ReadLine(at / "idProduct");
        usb.serial = ReadLine(at / "serial");
        usb.node = NodePath(roots.dev, usb.bus, usb.device);
        return usb;
    }
    return std::nullopt;
}

std::optional<UsbDevice> FindComPortUsbDevice(int port, const DeviceRoots& roots)
{
    const std::string path = ComPortPath(port);
    if (path.empty())
        return std::nullopt;
    return FindUsbDevice(path, roots);
}

} // namespace qm
