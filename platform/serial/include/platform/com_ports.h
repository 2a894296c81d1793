// "COM n" on Linux: which device a port number names, and whether it is there.
//
// When the environment variable QUILLMARK_COM_DIR is set (and not empty),
// port n is the entry COM<n> of that folder, normally a link to a terminal
// device. Otherwise a fixed table applies:
//   COM1-16  /dev/ttyACM0-15   (USB CDC-ACM devices, such as the controller)
//   COM17-32 /dev/ttyUSB0-15   (USB serial adapters)
//   COM33-64 /dev/ttyS0-31     (built-in UARTs)
#pragma once

#include <string>

namespace qm {

inline constexpr int kMinComPort = 1;
inline constexpr int kMaxComPort = 1024;
inline constexpr const char* kComDirVariable = "QUILLMARK_COM_DIR";

// The fixed table; empty for a number it does not cover.
std::string DefaultComPortPath(int port);

// The device path of COM<port>; empty outside 1 to 1024 or the table.
std::string ComPortPath(int port);

// True when the port's path exists (links followed) and is a character device.
bool ComPortPresent(int port);

} // namespace qm
