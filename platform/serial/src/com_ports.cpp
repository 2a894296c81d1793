/*
 * Turns a COM port number into a device path, either an entry of the folder named by an
 * environment variable or a row of a fixed table, and checks that a character device is there; an
 * empty path means no device.
 */
#include "platform/com_ports.h"

#include <sys/stat.h>

#include <cstdlib>

namespace qm {
namespace {

struct TableRange {
    int first;
    int last;
    const char* prefix;
};

constexpr TableRange kTable[] = {
    {1, 16, "/dev/ttyACM"},
    {17, 32, "/dev/ttyUSB"},
    {33, 64, "/dev/ttyS"},
};

} // namespace

std::string DefaultComPortPath(int port)
{
    for (const TableRange& r : kTable) {
        // Port 18 falls in the second row and gives 18 - 17 = 1, so /dev/ttyUSB1.
        if (port >= r.first && port <= r.last)
            return r.prefix + std::to_string(port - r.first);
    }
    return {};
}

std::string ComPortPath(int port)
{
    if (port < kMinComPort || port > kMaxComPort)
        return {};
    const char* dir = std::getenv(kComDirVariable);
    if (dir != nullptr && *dir != '\0')
        return std::string(dir) + "/COM" + std::to_string(port);
    return DefaultComPortPath(port);
}

bool ComPortPresent(int port)
{
    const std::string path = ComPortPath(port);
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

} // namespace qm
