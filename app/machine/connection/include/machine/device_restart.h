// The device restart of the connection over the USB reset of the platform.
#pragma once

#include "machine/controller_connection.h"
#include "platform/usb_reset.h"

// Identity and restart through the given roots and calls.
DeviceRestart UsbDeviceRestart(qm::DeviceRoots roots, qm::UsbResetOps ops);
// The real system: /sys, /dev and the reset calls.
DeviceRestart SystemDeviceRestart();
