/*
 * Adapts the platform's USB reset to the two callbacks of DeviceRestart. The callbacks hold copies
 * of the roots and calls, so they stay usable after the function returns.
 */
#include "machine/device_restart.h"

#include <cstdio>

DeviceRestart UsbDeviceRestart(qm::DeviceRoots roots, qm::UsbResetOps ops)
{
    DeviceRestart restart;
    restart.identify = [roots](int port) {
        const auto usb = qm::FindComPortUsbDevice(port, roots);
        // An empty identity tells the connection that there is no device to restart.
        return usb ? usb->Identity() : std::string();
    };
    restart.restart = [roots, ops](int port, const std::string& identity, std::string& node) {
        const qm::UsbResetOutcome out = qm::ResetComPortDevice(port, identity, roots, ops);
        // The node is passed on for every outcome, though the header promises it a meaning only
        // for Denied.
        node = out.node;
        switch (out.status) {
        case qm::UsbResetStatus::Done:
            return DeviceRestart::Outcome::Done;
        case qm::UsbResetStatus::Denied:
            return DeviceRestart::Outcome::Denied;
        case qm::UsbResetStatus::NotUsb:
        case qm::UsbResetStatus::OtherDevice:
            return DeviceRestart::Outcome::Skipped;
        case qm::UsbResetStatus::Failed:
        // Leaves the switch for the shared failure path below, which logs the port.
        case qm::UsbResetStatus::NotBack:
            break;
        }
        std::fprintf(stderr, "device restart of COM%d failed\n", port);
        return DeviceRestart::Outcome::Failed;
    };
    return restart;
}

DeviceRestart SystemDeviceRestart() { return UsbDeviceRestart(qm::DeviceRoots{}, qm::SystemUsbResetOps()); }
